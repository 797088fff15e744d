/*
 * Reads tire width, aspect ratio and wheel size from three tagged panel fields, computes the
 * tire's rolling circumference, and writes it as text into "wheel_perim". A field that is not one
 * number shows an error dialog with the field's label and text, and leaves wheel_perim unchanged.
 */
#include "tables/calc_wheel.h"

#include <cmath>
#include <numbers>

#include "runtime/host.h"
#include "runtime/value/num2str.h"
#include "runtime/value/str2num.h"
#include "runtime/value/text_ops.h"
#include "shell/panel.h"
#include "shell/strings.h"

namespace tables {

double tire_circumference(double tw, double ar, double ws) {
    const double sidewalls_cm = 2 * tw * ar / 1000;
    // Width 205 mm at ratio 55 adds 22.55 cm of sidewalls to a 16-inch wheel (40.64 cm). The
    // diameter is then 63.19 cm, giving a circumference of about 1.985 m.
    return (ws * 2.54 + sidewalls_cm) * std::numbers::pi / 100;
}

void calc_wheel() {
    const shell::Strings& st = shell::text_table();
    struct Field {
        const char* tag;
        const std::u16string& label;
    };
    const Field fields[] = {
        {"TireWidth", st.Wtirewidth}, {"TireAR", st.Waspectrat}, {"TireWS", st.Wwheelsize}};
    double x[3];
    for (int i = 0; i < 3; ++i) {
        // Commas become points, so a decimal comma reads as a decimal point.
        const std::u16string text = rt::strrep(shell::string_of(fields[i].tag), u",", u".");
        const std::optional<double> v = rt::oneNumber(rt::str2num(text));
        if (!v) {
            rt::errordlg(rt::utf8(st.error_num2s + fields[i].label + u": " + text));
            return;
        }
        x[i] = *v;
    }
    shell::set_tagged("wheel_perim", "String",
                      rt::Value(rt::num2str(tire_circumference(x[0], x[1], x[2]))));
}

void register_calc_wheel(rt::FunctionTable& table) {
    table.add("calc_wheel", 0, 0, [](const rt::Values&, int) {
        calc_wheel();
        return rt::Values{};
    });
}

}  // namespace tables
