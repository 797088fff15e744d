/*
 * Builds and drives the editor window that the cut and erase editors share. open_frame checks the
 * rate, makes the figure with its axes and bottom strip of controls, and stores the recording and
 * rate as app data, which held_recording reads back. The buttons run command strings that hide the
 * figure and set UserData to 1 for cancel or 0 for done. wait_for_user waits on Visible and reads
 * that flag. rows_within and take_rows then cut the recording to the XLim the user left.
 */
#include "editor/editor_window.h"

#include <cmath>

#include "evaluation/read_recording.h"
#include "runtime/dispatch/callback.h"
#include "runtime/dispatch/error.h"
#include "runtime/event_loop.h"
#include "runtime/graphics/operations.h"
#include "runtime/graphics/window.h"
#include "runtime/value/eigen.h"
#include "runtime/value/num2str.h"
#include "signal/clf.h"

namespace editor {

namespace {

// App data keys written by open_frame and read by held_recording; the two must match.
constexpr const char* kRecording = "EditorRecording";
constexpr const char* kRate = "EditorRate";

std::u16string u16(const std::string& s) { return rt::Value(s).text16(); }

std::u16string number_text(double x) { return u16(rt::num2str(x)); }

std::u16string row_text(const std::vector<int>& ch) {
    std::vector<double> d(ch.begin(), ch.end());
    return rt::num2str(rt::Value::row(d)).text16();
}

}  // namespace

// Aggregate initialisation: this order must follow the struct's field order.
EditorTexts EditorTexts::of(const shell::Strings& st) {
    return {st.cut_File, st.wav_files, st.get_file, st.save, st.cancel,  st.cut_next,
            st.cut_done, st.titcut,    st.titera,   st.wait, st.wb_sdiag};
}

EditorTexts EditorTexts::of(const rt::Value& st) {
    auto f = [&](const char* name) { return st.field(name).text16(); };
    return {f("cut_File"), f("wav_files"), f("get_file"), f("save"), f("cancel"),  f("cut_next"),
            f("cut_done"), f("titcut"),    f("titera"),   f("wait"), f("wb_sdiag")};
}

// `!(c >= 1)` also rejects NaN, and the 1e6 cap keeps the int cast in range. 0, 1.5 and -1 all
// fail, but repeated channels pass.
std::vector<int> channel_list(const rt::Value& ch) {
    std::vector<int> out;
    for (double c : rt::toVector(ch)) {
        if (!(c >= 1) || std::floor(c) != c || c > 1e6)
            rt::error("Channels must be given as 1, 2 or [1 2].");
        out.push_back(static_cast<int>(c));
    }
    if (out.empty()) rt::error("Channels must be given as 1, 2 or [1 2].");
    return out;
}

FrameCommands frame_commands(EditorKind kind, rt::Handle figure, const std::u16string& wavfile,
                             const std::vector<int>& ch, double L) {
    // The figure handle is written as a number, so the callbacks can name the figure in set(...).
    const std::u16string fig = number_text(figure);
    const std::u16string quoted = rt::quotedArgument(wavfile);
    FrameCommands c;
    // Cancel and done both hide the figure. Only UserData tells them apart: 1 means cancel, 0
    // means done.
    c.cancel = u"set(" + fig + u",'Visible','off','UserData', 1);";
    c.done = u"set(" + fig + u",'Visible','off','UserData', 0);";
    switch (kind) {
        case EditorKind::SpectrogramCut:
            c.save = u"save_wav_cut(" + quoted + u")";
            c.chooser = u"put_wav_filename;";
            break;
        case EditorKind::SpeedCut:
            c.save = u"save_wav_cut(" + quoted + u");";
            c.chooser = u"put_wav_filename;";
            break;
        case EditorKind::Erase:
            // Only the erase window puts the channels (a bracketed num2str row) and L into its
            // strings.
            c.save =
                u"save_wav_era(" + quoted + u",[" + row_text(ch) + u"]," + number_text(L) + u")";
            c.chooser = u"put_wav_filename([" + row_text(ch) + u"]," + number_text(L) + u");";
            break;
    }
    return c;
}

EditorFrame open_frame(const EditorTexts& st, EditorKind kind, const rt::Value& Y, double FS,
                       const std::vector<int>& ch, double L) {
    rt::Graphics& g = rt::graphics();
    const auto main_field = g.withTag(u"wav_file");
    // Without a main-window field tagged wav_file, the file name is empty.
    const std::u16string wavfile =
        main_field.empty() ? std::u16string() : rt::get(main_field.front(), "String").text16();
    // Called by name, an editor may be handed a rate the evaluation refuses; the samples in
    // hand may be a cut of the file, so only the rate is held against it.
    const double unknown = std::nan("");
    // Only the rate and the channel count (Y's columns) are known here; the other two fields are
    // NaN.
    rt::error(evaluation::recording_refusal(rt::utf8(wavfile),
                                            {FS, static_cast<double>(Y.cols()), unknown, unknown},
                                            shell::text_table()));
    // Big enough to read the spectrogram and the controls' texts on today's screens.
    const rt::ScreenInfo screen = g.screen();
    // Centred at 70% of the screen: on 1920×1080 it is placed at (288, 162) with a size of
    // 1344×756.
    const rt::Handle fig = rt::makeFigure(
        {{"NumberTitle", "off"},
         {"Name", st.cut_File},
         {"Units", "pixels"},
         {"Position",
          {0.15 * screen.width, 0.15 * screen.height, 0.7 * screen.width, 0.7 * screen.height}}});
    g.setAppData(fig, kRecording, Y);
    g.setAppData(fig, kRate, rt::Value(FS));

    const FrameCommands cmd = frame_commands(kind, fig, wavfile, ch, L);

    sig::clf();
    // editor_axes finds the axes again by this Tag.
    const rt::Handle ax = rt::makeAxes(fig, {{"Tag", st.cut_File + u"Axes"}});
    rt::hold("on");

    const rt::Prop normalized{"Units", "normalized"};
    rt::makeControl(fig, "frame", {0.03, 0.04, 0.94, 0.07}, {normalized});
    rt::makeControl(fig, "text", {0.035, 0.06, 0.15, 0.03},
                    {normalized, {"HorizontalAlignment", "right"}, {"String", st.wav_files}});
    // The edit field, tagged wav_cut_file, starts with the main window's file name.
    rt::makeControl(fig, "edit", {0.2, 0.05, 0.365, 0.05},
                    {normalized,
                     {"HorizontalAlignment", "right"},
                     {"Tag", "wav_cut_file"},
                     {"String", wavfile}});
    rt::makeControl(fig, "pushbutton", {0.57, 0.05, 0.04, 0.05},
                    {normalized, {"String", st.get_file}, {"Callback", cmd.chooser}});
    rt::makeControl(fig, "pushbutton", {0.62, 0.05, 0.1, 0.05},
                    {normalized, {"String", st.save}, {"Callback", cmd.save}});
    rt::makeControl(fig, "pushbutton", {0.73, 0.05, 0.13, 0.05},
                    {normalized, {"String", st.cancel}, {"Callback", cmd.cancel}});
    // The spectrogram cut labels this button "next", the others "done"; both run the same done
    // command.
    rt::makeControl(fig, "pushbutton", {0.86, 0.05, 0.1, 0.05},
                    {normalized,
                     {"String", kind == EditorKind::SpectrogramCut ? st.cut_next : st.cut_done},
                     {"Callback", cmd.done}});
    if (kind != EditorKind::SpeedCut) rt::setProps(rt::Value(fig), {{"Toolbar", "none"}});
    return {fig, ax};
}

Ended wait_for_user(const EditorTexts& st, rt::Handle figure) {
    // Returns when the figure is hidden; per the header, also when it is gone.
    rt::waitfor(figure, "Visible", rt::Value("off"));
    Ended e;
    const rt::Handle fig = editor_window(st.cut_File);
    // The window is looked up again by Name; if none is found, the outcome stays Closed.
    if (fig == 0) return e;
    if (rt::get(rt::Value(fig), "UserData").isTrue()) {
        e.outcome = Outcome::Cancelled;
        rt::close({rt::Value(fig)});
        return e;
    }
    e.outcome = Outcome::Done;
    // `at` raises an error if XLim has fewer than two entries.
    const auto lim = rt::get(rt::Value(editor_axes(st.cut_File)), "XLim").real();
    e.xlim = {lim.at(0), lim.at(1)};
    return e;
}

void restore_main_window() {
    const auto main = rt::graphics().withTag(u"Main Figure");
    // Every figure tagged Main Figure is reset, and only controls that are inactive are enabled.
    for (rt::Handle m : main) {
        rt::setProps(rt::Value(m), {{"Pointer", "arrow"}});
        rt::setProps(rt::findobj({rt::Value(m), rt::Value("Enable"), rt::Value("inactive")}),
                     {{"Enable", "on"}});
    }
}

rt::Handle editor_window(const std::u16string& cut_File) {
    const rt::Value f = rt::findobj(
        {rt::Value("Type"), rt::Value("figure"), rt::Value("Name"), rt::Value(cut_File)});
    // The first matching figure wins.
    return f.isEmpty() ? 0 : f.at(0);
}

rt::Handle editor_axes(const std::u16string& cut_File) {
    const auto ax = rt::graphics().withTag(cut_File + u"Axes");
    return ax.empty() ? 0 : ax.front();
}

// Scans from row 0. The first row inside the interval sets `first`, and the scan stops at the
// first row past the run. When no row lies inside, or a > b, the result is {0, 0}.
RowSpan rows_within(Eigen::Index n, double FS, double a, double b, bool includeBounds) {
    RowSpan rows;
    for (Eigen::Index i = 0; i < n; ++i) {
        const double T = static_cast<double>(i) / FS;
        if (includeBounds ? (a <= T && T <= b) : (a < T && T < b)) {
            if (rows.count == 0) rows.first = i;
            ++rows.count;
        } else if (rows.count > 0) {
            break;
        }
    }
    return rows;
}

Eigen::MatrixXd take_rows(const Eigen::Ref<const Eigen::MatrixXd>& Y, RowSpan rows) {
    // A span with count 0 yields a matrix of zero rows and all the columns.
    return Y.middleRows(rows.first, rows.count);
}

bool held_recording(rt::Handle figure, HeldRecording& out) {
    rt::Graphics& g = rt::graphics();
    // Fails on a zero handle, a handle that is no longer valid, or a figure without a stored
    // recording.
    if (figure == 0 || !g.isValid(figure) || !g.isAppData(figure, kRecording)) return false;
    out.Y = g.getAppData(figure, kRecording);
    out.FS = g.getAppData(figure, kRate).scalar();
    return true;
}

namespace {

// Plain means a real, non-complex double with two dimensions.
bool plain(const rt::Value& v) { return v.isDouble() && !v.isComplex() && v.ndims() == 2; }

}  // namespace

rt::Value recording_value(const rt::Value& v) {
    return plain(v) ? v : rt::fromMatrix(rt::toMatrix(v));
}

Eigen::Map<const Eigen::MatrixXd> samples_of(const rt::Value& recording) {
    if (!plain(recording)) rt::error("The recording holds no samples.");
    // A column-major view over the value's real data, valid only while `recording` lives.
    return {recording.re().data(), static_cast<Eigen::Index>(recording.rows()),
            static_cast<Eigen::Index>(recording.cols())};
}

}  // namespace editor
