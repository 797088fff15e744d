/*
 * Shows a recording's pulse channels as a speed curve in km/h, lets the user zoom to the span to
 * keep, and cuts the recording to that span. cut_file_digi builds the shared editor frame, plots
 * the speed that dig2v finds, and blocks in wait_for_user. It then either restores the main window
 * and returns the shown channels, or takes from all channels the rows strictly inside the final
 * XLim and closes the window. register_cut_file_digi makes it callable by name.
 */
#include "editor/cut_file_digi.h"

#include "editor/spectrogram_display.h"
#include "evaluation/dig2v.h"
#include "runtime/dispatch/error.h"
#include "runtime/graphics/operations.h"
#include "runtime/graphics/window.h"
#include "runtime/graphics/zoom.h"
#include "runtime/value/eigen.h"
#include "shell/strings.h"
#include "signal/xlabel.h"
#include "signal/ylabel.h"

namespace editor {

CutResult cut_file_digi(const rt::Value& Y, double FS, double u, double W, const EditorTexts& st,
                        const std::vector<int>& ch) {
    const auto y = samples_of(Y);
    Eigen::MatrixXd storage;
    // `shown` refers either into `y` or into `storage`, so `storage` must outlive it.
    const Eigen::Ref<const Eigen::MatrixXd> shown = channels_of(y, ch, storage);
    const EditorFrame frame = open_frame(st, EditorKind::SpeedCut, Y, FS);
    const evaluation::PulseSeries speed =
        evaluation::dig2v(shown, FS, u, W, {st.wait, st.wb_sdiag});
    // Converts m/s to km/h: 10 m/s becomes 36.
    const Eigen::VectorXd kmh = speed.v * 3.6;
    rt::plot({rt::fromMatrix(speed.t), rt::fromMatrix(kmh), rt::Value("k"), rt::Value("Parent"),
              rt::Value(frame.axes)});
    // With no speed values, 0 stands in so that the limit below stays finite.
    const double top = kmh.size() > 0 ? kmh.maxCoeff() : 0;
    // XLim runs from the first to the last time, so at least two times are needed.
    if (speed.t.size() < 2) rt::error(rt::utf8(shell::text_table().no_speed_to_cut));
    // The upper limit leaves headroom above the peak: with a top of 50 km/h, YLim is [-5 65].
    rt::setProps(rt::Value(frame.axes), {{"YDir", "normal"},
                                         {"XLim", {speed.t(0), speed.t(speed.t.size() - 1)}},
                                         {"YLim", {-5, 1.3 * top}},
                                         {"Position", {0.13, 0.22, 0.775, 0.705}},
                                         {"Box", "on"},
                                         {"XGrid", "on"},
                                         {"YGrid", "on"}});
    sig::xlabel(rt::Value("[s]"));
    sig::ylabel(rt::Value("[km/h]"));
    // Zooming is how the user picks the span, because the XLim in force at Done decides the cut.
    rt::zoom({rt::Value(frame.figure), rt::Value("on")});
    const Ended ended = wait_for_user(st, frame.figure);
    if (ended.outcome != Outcome::Done) {
        restore_main_window();
        // Copies the channels out of `y` or `storage`, because both die with this call.
        return {Eigen::MatrixXd(shown), false};
    }
    // The bounds are strict: at FS 100 and XLim [0.5 1.0], rows 51..99 are kept (49 rows). The
    // rows come from `y`, so every channel is kept, not only `ch`.
    CutResult r{take_rows(y, rows_within(y.rows(), FS, ended.xlim[0], ended.xlim[1], false)), true};
    rt::close({rt::Value(frame.figure)});
    return r;
}

void register_cut_file_digi(rt::FunctionTable& table) {
    table.add("cut_file_digi", 6, 2, [](const rt::Values& in, int) {
        if (in.size() < 5) rt::error("Not enough input arguments.");
        // With no sixth argument, channels 1 and 2 are shown.
        const std::vector<int> ch = in.size() > 5 ? channel_list(in[5]) : std::vector<int>{1, 2};
        CutResult r = cut_file_digi(recording_value(in[0]), in[1].scalar(), in[2].scalar(),
                                    in[3].scalar(), EditorTexts::of(in[4]), ch);
        return rt::Values{rt::fromMatrix(r.Y), rt::Value(r.ok ? 1.0 : 0.0)};
    });
}

}  // namespace editor
