/*
 * Writes samples as a 44-byte RIFF WAVE header followed by interleaved samples. The bytes go into
 * a temporary file that rt::saveFileAtomically puts in place of the target. The matrix overload
 * wraps y in a FrameSource. The streaming overload works out the sizes first, then writes the
 * RIFF, WAVE, "fmt " and data headers in file order. write_wavedat then pulls frames a stretch at
 * a time, quantizes them and writes them frame-major. Helpers return an empty string on success,
 * or a message that the caller hands to rt::error. FileGuard closes the file on every exit from
 * the save callback.
 */
#include "signal/wavwrite.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/dispatch/error.h"
#include "runtime/fileio/atomic_file.h"
#include "runtime/fileio/file_io.h"
#include "runtime/value/eigen.h"
#include "runtime/value/value.h"

namespace sig {

namespace {

using rt::Precision;

// The format chunk's fields; `filename` is the name as the caller gave it.
struct Fmt {
    std::string filename;
    double wFormatTag = 1;
    double nChannels = 0;
    double nSamplesPerSec = 0;
    double nAvgBytesPerSec = 0;
    double nBlockAlign = 0;
    double nBitsPerSample = 0;
};

struct Ck {
    int fid;
    std::string filename;
    std::string ID;
    std::optional<double> Size;  // none for "WAVE"
};

// Closes the file whatever leaves the writer.
struct FileGuard {
    int fid;
    ~FileGuard() {
        if (rt::isOpen(fid)) rt::fclose(fid);
    }
};

bool put(int fid, double v, Precision p) { return rt::fwrite(fid, &v, 1, p) == 1; }

std::string waveFileName(std::string name) {
    if (name.find('.') == std::string::npos) name += ".wav";
    return name;
}

// A writer's message with the file and the system's reason for the failed write after it.
std::string failed(const std::string& message, const std::string& filename) {
    // Callers set errno to 0 before their writes, so an earlier call's leftover value is not
    // reported; a short write that set no errno is reported as EIO.
    const int err = errno != 0 ? errno : EIO;
    // "Failed to write PCM data samples." already ends with '.', so only a blank is added; a
    // message without a final period gets ". " before the file part.
    return message + (message.ends_with('.') ? " " : ". ") + "Cannot write \"" +
           waveFileName(filename) + "\": " + std::strerror(err) + ".";
}

// Opens the save's temporary file; the target is replaced only once all is written.
std::pair<int, std::string> OpenWaveWrite(const std::string& temporary) {
    rt::OpenResult r = rt::fopen(temporary, "wb", "l");
    return {r.fid, r.message};
}

std::string write_ckinfo(const Ck& ck) {
    const std::string err = "Failed to write " + ck.ID + " chunk to WAVE file: " + ck.filename;
    std::vector<double> id(ck.ID.begin(), ck.ID.end());
    errno = 0;
    // Each ID character is widened to a double and written as one byte; every ID used here has
    // four characters, so any count but 4 means the write came up short.
    if (rt::fwrite(ck.fid, id, Precision::Char) != 4) return failed(err, ck.filename);
    // "WAVE" is written with no size because it is the RIFF form type, not a chunk header.
    if (ck.Size && !put(ck.fid, *ck.Size, Precision::ULong)) return failed(err, ck.filename);
    return "";
}

std::string write_wavefmt(int fid, const Fmt& fmt) {
    const std::string err = "Failed to write WAVE format chunk to file" + fmt.filename;
    errno = 0;
    // The six fields take 2+2+4+4+2+2 = 16 bytes, matching the size written in the "fmt " header
    // just before.
    if (!put(fid, fmt.wFormatTag, Precision::UShort) ||
        !put(fid, fmt.nChannels, Precision::UShort) ||
        !put(fid, fmt.nSamplesPerSec, Precision::ULong) ||
        !put(fid, fmt.nAvgBytesPerSec, Precision::ULong) ||
        !put(fid, fmt.nBlockAlign, Precision::UShort))
        return failed(err, fmt.filename);
    if (!put(fid, fmt.nBitsPerSample, Precision::UShort)) return failed(err, fmt.filename);
    return "";
}

// Quantizes x in place for 8, 16 or 24 bits (write_wavedat refuses others); `clipped` is set
// when any sample was clipped.
void PCM_Quantize(Eigen::Ref<Eigen::MatrixXd> x, double nbits, bool& clipped) {
    // For 16 bits, m = 32768, so the range is [-32768, 32767] and v = 1.0 rounds to 32768 and is
    // clipped to 32767. For 8 bits, b = 128 shifts the range to [0, 255], so v = -1 gives 0.
    const double b = nbits == 8 ? 128 : 0;  // 8 bits are unsigned
    const double m = std::pow(2.0, nbits - 1);
    const double lo = -m + b, hi = m + b - 1;
    x = x.unaryExpr([&](double v) {
        double q = std::round(m * v + b);
        if (q < lo) {
            clipped = true;
            return lo;
        }
        if (q > hi) {
            clipped = true;
            return hi;
        }
        return q;
    });
}

// Frames are converted and written a stretch at a time, so that a long recording is never
// held again in another form.
constexpr Eigen::Index kStretch = 1 << 15;

std::string write_wavedat(int fid, const Fmt& fmt, Eigen::Index frames, Eigen::Index channels,
                          const FrameSource& source) {
    const double nbits = fmt.nBitsPerSample;
    // Bits are checked here, after the header is written but before any frame is asked of the
    // source.
    if (nbits != 32 && nbits != 8 && nbits != 16 && nbits != 24)
        throw rt::Error("Invalid number of bits specified.");
    const Precision dtype = nbits == 8    ? Precision::UChar
                            : nbits == 16 ? Precision::Short
                            : nbits == 24 ? Precision::Bit24
                                          : Precision::Float;
    Eigen::MatrixXd block;
    // Frame after frame, channel 1 first: the transpose read column by column.
    Eigen::MatrixXd interleaved;
    bool clipped = false;
    errno = 0;
    // With frames = 70000 the stretches hold 32768, 32768 and 4464 frames.
    for (Eigen::Index first = 0; first < frames; first += kStretch) {
        const Eigen::Index n = std::min(kStretch, frames - first);
        block.resize(n, channels);
        source(first, block);
        // 32-bit samples are written as floats with no rounding or clipping.
        if (nbits != 32) PCM_Quantize(block, nbits, clipped);
        // The transpose is stored column-major, so its data runs frame 1 channel 1, frame 1
        // channel 2, frame 2 channel 1, and so on, which is the interleaved order the file needs.
        interleaved = block.transpose();
        const auto count = static_cast<std::size_t>(interleaved.size());
        if (rt::fwrite(fid, interleaved.data(), count, dtype) < count)
            return failed("Failed to write PCM data samples.", fmt.filename);
    }
    // Checked too: a file short of its pad byte is not the file the header describes.
    const auto total = static_cast<std::size_t>(frames * channels);
    // RIFF chunks have even sizes: 3 frames of one 8-bit channel make 3 bytes, so one zero byte
    // follows.
    if (total * rt::precisionBytes(dtype) % 2 == 1 && !put(fid, 0, Precision::UChar))
        return failed("Failed to write PCM data samples.", fmt.filename);
    if (clipped) rt::warning("Data clipped during write to file:" + fmt.filename);
    return "";
}

rt::Values wavwriteByName(const rt::Values& in, int /*nargout*/) {
    if (in.size() < 2) throw rt::Error("Not enough input arguments.");
    double Fs = 8000, nbits = 16;
    // The name is always the last input. With 2 inputs in[1] is the name; with 3, in[1] is Fs;
    // with 4, in[2] is nbits as well.
    const rt::Value* name = &in.back();
    if (in.size() >= 3) Fs = in[1].scalar();
    if (in.size() >= 4) nbits = in[2].scalar();
    if (in[0].ndims() > 2) throw rt::Error("Data array cannot be an N-D array.");
    if (!name->isChar()) throw rt::Error("Wave file name must be a string.");
    wavwrite(rt::toMatrix(in[0]), Fs, nbits, name->text());
    return {};
}

}  // namespace

void wavwrite(const Eigen::MatrixXd& y, double Fs, double nbits, const std::string& wavefile) {
    // A row is one channel.
    const bool row = y.rows() == 1;
    const Eigen::Index frames = row ? y.cols() : y.rows();
    const Eigen::Index channels = row ? 1 : y.cols();
    wavwrite(
        frames, channels,
        [&](Eigen::Index first, Eigen::Ref<Eigen::MatrixXd> block) {
            if (row)
                block = y.middleCols(first, block.rows()).transpose();
            else
                block = y.middleRows(first, block.rows());
        },
        Fs, nbits, wavefile);
}

void wavwrite(Eigen::Index frames, Eigen::Index channels, const FrameSource& source, double Fs,
              double nbits, const std::string& wavefile) {
    const double samples = static_cast<double>(frames);
    const double channel_count = static_cast<double>(channels);
    // 24 bits give 3 bytes per sample. Widths other than 8, 16, 24 and 32 are refused only in
    // write_wavedat.
    const double bytes_per_sample = std::ceil(nbits / 8);
    const double total_bytes = samples * channel_count * bytes_per_sample;
    const double data_pad = std::fmod(total_bytes, 2);
    // 36 = 4 ("WAVE") + 8 ("fmt " header) + 16 (format) + 8 (data header). For example, 1000
    // stereo 16-bit frames give 4000 data bytes, no pad, and a RIFF size of 4036.
    const double riff_cksize = 36 + total_bytes + data_pad;

    rt::requireFileName(wavefile);  // before the ".wav" rule makes "sub/" a hidden "sub/.wav"
    const std::string name = waveFileName(wavefile);
    rt::saveFileAtomically(name, [&](int, const std::string& temporary) {
        auto [fid, err] = OpenWaveWrite(temporary);
        rt::error(err);
        // The guard is built only after the open's error check, so it holds the fid that fopen
        // returned.
        FileGuard guard{fid};
        // Chunks carry the name as given; failed() adds ".wav" when it names the file.
        rt::error(write_ckinfo({fid, wavefile, "RIFF", riff_cksize}));
        rt::error(write_ckinfo({fid, wavefile, "WAVE", std::nullopt}));
        rt::error(write_ckinfo({fid, wavefile, "fmt ", 16}));
        Fmt fmt;
        fmt.filename = wavefile;
        // Tag 3 marks IEEE float samples, tag 1 integer PCM.
        fmt.wFormatTag = nbits == 32 ? 3 : 1;
        fmt.nChannels = channel_count;
        fmt.nSamplesPerSec = Fs;
        fmt.nAvgBytesPerSec = channel_count * bytes_per_sample * Fs;
        fmt.nBlockAlign = channel_count * bytes_per_sample;
        fmt.nBitsPerSample = nbits;
        rt::error(write_wavefmt(fid, fmt));
        rt::error(write_ckinfo({fid, wavefile, "data", total_bytes}));
        rt::error(write_wavedat(fid, fmt, frames, channels, source));
    });
}

void register_wavwrite(rt::FunctionTable& t) { t.add("wavwrite", 4, 0, wavwriteByName); }

}  // namespace sig
