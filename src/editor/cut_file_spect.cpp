#include "editor/cut_file_spect.h"

#include "editor/spectrogram_display.h"
#include "runtime/dispatch/error.h"
#include "runtime/graphics/operations.h"
#include "runtime/graphics/zoom.h"
#include "runtime/value/eigen.h"

namespace editor {

// Shows the recording as a spectrogram, lets the user zoom to the span to keep, and returns the
// samples inside the final XLim. The frame, the wait and the row selection are those that
// editor_window provides. register_cut_file_spect makes the function callable by name.
CutResult cut_file_spect(const rt::Value& Y, double FS, const std::vector<int>& ch, double L,
                         const EditorTexts& st, double mr, double Mr) {
    // `ch` and `L` are handed over, but frame_commands uses them only for the erase window.
    const EditorFrame frame = open_frame(st, EditorKind::SpectrogramCut, Y, FS, ch, L);
    const auto y = samples_of(Y);
    ShownSpectrogram shown = show_spectrogram(frame.axes, st, false, y, FS, ch, L, mr, Mr);
    rt::zoom({rt::Value(frame.figure), rt::Value("on")});
    const Ended ended = wait_for_user(st, frame.figure);
    if (ended.outcome != Outcome::Done) {
        restore_main_window();
        // Hands back the spectrogram's working signal instead of the recording.
        return {std::move(shown.signal), false};
    }
    // The bounds are included: at FS 100 and XLim [0.5 1.0], rows 50..100 are kept (51 rows).
    CutResult r{take_rows(y, rows_within(y.rows(), FS, ended.xlim[0], ended.xlim[1], true)), true};
    rt::close({rt::Value(frame.figure)});
    return r;
}

void register_cut_file_spect(rt::FunctionTable& table) {
    table.add("cut_file_spect", 7, 2, [](const rt::Values& in, int) {
        // Unlike cut_file_digi, every argument is required.
        if (in.size() < 7) rt::error("Not enough input arguments.");
        CutResult r =
            cut_file_spect(recording_value(in[0]), in[1].scalar(), channel_list(in[2]),
                           in[3].scalar(), EditorTexts::of(in[4]), in[5].scalar(), in[6].scalar());
        return rt::Values{rt::fromMatrix(r.Y), rt::Value(r.ok ? 1.0 : 0.0)};
    });
}

}  // namespace editor
