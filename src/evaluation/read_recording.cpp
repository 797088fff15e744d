/*
 * Checks a WAV recording's shape and turns read failures into refusals that name the file, in the
 * user's language. The read runs inside while_reading, which turns a sig::WavUnreadable into an
 * rt::Error. The reader also gets the check made by refusing, which raises recording_refusal's
 * text. Afterwards, accept runs the same test on the shape actually read and warns when the data
 * chunk is cut short.
 */
#include "evaluation/read_recording.h"

#include "runtime/dispatch/error.h"
#include "runtime/host.h"
#include "runtime/value/num2str.h"
#include "runtime/value/value.h"
#include "shell/file_reasons.h"

namespace evaluation {

namespace {

std::string quoted(const std::string& file) { return "\"" + file + "\""; }

std::string refusal(const std::string& file, const std::string& why, const shell::Strings& st) {
    return quoted(file) + " " + rt::utf8(st.rec_refused) + " " + why;
}

// The check holds references to file and st, so it is valid only while the caller's arguments
// live.
sig::WavShapeCheck refusing(const std::string& file, const shell::Strings& st) {
    return
        [&file, &st](const sig::WavShape& shape) { rt::error(recording_refusal(file, shape, st)); };
}

// After the walk: a format chunk after the data may have changed the rate the samples are
// taken at; a data chunk the file cuts short is told.
void accept(const std::string& file, const sig::WavShape& shape, const shell::Strings& st) {
    rt::error(recording_refusal(file, shape, st));
    if (shape.cut_short())
        rt::warndlg(quoted(file) + " " + rt::utf8(st.rec_cut_short) + "\n" +
                    rt::utf8(st.rec_frames) + " " + rt::num2str(shape.expected) + " / " +
                    rt::num2str(shape.frames));
}

// A decoded recording's shape at the rate it is taken at.
sig::WavShape decoded(const sig::Recording& rec) {
    // Channels are the decoded matrix's columns and frames its rows; the expected frame count is
    // the one the file's header gave.
    return {rec.Fs, static_cast<double>(rec.y.cols()), static_cast<double>(rec.y.rows()),
            rec.shape.expected};
}

}  // namespace

std::string recording_refusal(const std::string& file, const sig::WavShape& shape,
                              const shell::Strings& st) {
    std::string why;
    // The negated range test refuses a NaN rate too. Only the first failing reason is given, so a
    // 500 Hz file with no frames is refused for its rate alone.
    if (!(shape.Fs >= kLowestRate && shape.Fs <= kHighestRate))
        why = rt::utf8(st.rec_rate) + " " + rt::num2str(shape.Fs) + " Hz.";
    else if (shape.channels == 0)
        why = rt::utf8(st.rec_no_channels);
    else if (shape.frames == 0)
        why = rt::utf8(st.rec_no_frames);
    if (why.empty()) return why;
    return refusal(file, why, st);
}

void while_reading(const std::string& file, const shell::Strings& st,
                   const std::function<void()>& read) {
    try {
        read();
    } catch (const sig::WavUnreadable& e) {
        // Only sig::WavUnreadable is turned into a refusal; any other exception from read passes
        // through unchanged.
        std::u16string why = st.rec_read_failed;
        // A file that cannot be opened and carries no system error code is reported as not a file.
        if (e.cause() == sig::WavUnreadable::Cause::CannotOpen)
            why = e.systemError() ? shell::system_reason(st, e.systemError()) : st.save_not_a_file;
        throw rt::Error(refusal(file, rt::utf8(why), st));
    }
}

sig::Recording read_recording(const std::string& file, const shell::Strings& st) {
    sig::Recording rec;
    while_reading(file, st, [&] { rec = sig::wavread_recording(file, refusing(file, st)); });
    accept(file, decoded(rec), st);
    return rec;
}

std::variant<sig::WavSource, sig::Recording> open_recording(const std::string& file,
                                                            const shell::Strings& st) {
    std::variant<sig::WavSource, sig::Recording> r;
    while_reading(file, st, [&] { r = sig::WavSource::open(file, refusing(file, st)); });
    // A source gives its shape without decoding; the rate checked is the source's own Fs.
    if (const auto* source = std::get_if<sig::WavSource>(&r))
        accept(file,
               {source->Fs, source->shape.channels, source->shape.frames, source->shape.expected},
               st);
    else
        accept(file, decoded(std::get<sig::Recording>(r)), st);
    return r;
}

}  // namespace evaluation
