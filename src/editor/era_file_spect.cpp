/*
 * Opens the erase editor on a recording, shows its spectrogram with the peak trace, and waits for
 * the user to finish. Done rebuilds the chosen channels as a tone that follows the trace, crops
 * the result to the shown interval and closes the window. Cancel hands back the analysis data
 * unchanged. The registered entry converts seven script arguments into that call and turns its
 * four results back into values.
 */
#include "editor/era_file_spect.h"

#include "editor/fm_resynthesis.h"
#include "editor/spectrogram_display.h"
#include "editor/togeraser.h"
#include "runtime/dispatch/error.h"
#include "runtime/graphics/operations.h"
#include "runtime/value/eigen.h"

namespace editor {

EraseResult era_file_spect(const rt::Value& Y, double FS, const std::vector<int>& ch, double L,
                           const EditorTexts& st, double mr, double Mr) {
    const EditorFrame frame = open_frame(st, EditorKind::Erase, Y, FS, ch, L);
    const auto y = samples_of(Y);
    ShownSpectrogram shown = show_spectrogram(frame.axes, st, true, y, FS, ch, L, mr, Mr);
    togeraser();
    const Ended ended = wait_for_user(st, frame.figure);
    EraseResult r;
    // Any ending but Done, closing the window included, restores the main window and hands back
    // the analysis grids as rows, with ok left false.
    if (ended.outcome != Outcome::Done) {
        restore_main_window();
        r.Y = std::move(shown.signal);
        r.f = shown.F.transpose();
        r.t = shown.t.transpose();
        return r;
    }
    const auto trace = rt::graphics().withTag(u"SpectrumP");
    // The drawn trace line is read when it still exists, because the eraser edits that line;
    // without it the peaks computed from the spectrogram are used.
    const Eigen::VectorXd rpm =
        trace.empty()
            ? shown.peakRpm
            : Eigen::VectorXd(rt::toMatrix(rt::get(rt::Value(trace.front()), "YData")).reshaped());
    // The tone is built over every sample of the recording, not only the kept rows, so its phase
    // sum starts at sample 0, as in save_wav_era.
    ToneResynthesis tone(shown.t, rpm, y.rows(), FS, L);
    const RowSpan rows = rows_within(y.rows(), FS, ended.xlim[0], ended.xlim[1], false);
    r.Y = rebuild_channels(y, rows, ch, tone);
    r.ok = true;
    r.f.resize(y.rows());
    tone.frequency(0, Eigen::Map<Eigen::VectorXd>(r.f.data(), r.f.size()));
    // The evaluation joins this track with channels of the returned recording, whose first
    // sample is the first kept one.
    const double start = rows.count == 0 ? 0 : static_cast<double>(rows.first) / FS;
    r.t = Eigen::RowVectorXd::LinSpaced(y.rows(), 0, static_cast<double>(y.rows() - 1)) / FS;
    // For FS 1000 and rows.first 250, start is 0.25: sample 0 gets -0.25 s and sample 250, the
    // first kept one, gets 0 s.
    r.t.array() -= start;
    rt::close({rt::Value(frame.figure)});
    return r;
}

void register_era_file_spect(rt::FunctionTable& table) {
    table.add("era_file_spect", 7, 4, [](const rt::Values& in, int) {
        // The count check guards the direct indexing of in[0] to in[6]; ok goes out as 1 or 0.
        if (in.size() < 7) rt::error("Not enough input arguments.");
        EraseResult r =
            era_file_spect(recording_value(in[0]), in[1].scalar(), channel_list(in[2]),
                           in[3].scalar(), EditorTexts::of(in[4]), in[5].scalar(), in[6].scalar());
        return rt::Values{rt::fromMatrix(r.Y), rt::Value(r.ok ? 1.0 : 0.0), rt::fromMatrix(r.f),
                          rt::fromMatrix(r.t)};
    });
}

}  // namespace editor
