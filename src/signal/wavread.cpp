/*
 * Reads RIFF WAVE files by walking their chunks in file order: the fmt, fact, disp and LIST
 * readers fill the optional-chunk record, and the data reader decodes PCM or IEEE-float samples.
 * Each reader returns a message string, empty on success, which the walk hands to rt::error. A
 * SampleStore decides where decoded samples land: in an Eigen matrix, in a flat element vector for
 * a by-name call, or nowhere when only the data layout is recorded. WavSource::open walks the file
 * once and keeps it open, and WavSource::pass then reads the data region again in stretches,
 * decoding each requested channel straight into a StretchSink. FileGuard closes the file on every
 * exit.
 */
#include "signal/wavread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "runtime/dispatch/error.h"
#include "runtime/fileio/file_io.h"
#include "runtime/value/eigen.h"
#include "runtime/value/num2str.h"
#include "runtime/value/value.h"

namespace sig {

namespace {

using rt::Precision;
using rt::SeekOrigin;

// Messages shared by several chunk readers, which return them instead of throwing so that walk
// reports them in one place.
const char* const kTruncated = "Truncated chunk header found - possibly not a WAV file.";
const char* const kFmtError = "Error reading <wave-fmt> chunk.";
const char* const kPcmFmtError = "Error reading PCM <wave-fmt> chunk.";
const char* const kPcmDataError = "Error reading PCM file format.";
const char* const kIndexError = "Index exceeds matrix dimensions.";

// Compared with wFormatTag, which like every header field is held as a double because rt::fread
// returns doubles.
constexpr double kExtensibleTag = 65534;

// One chunk header (`ck`); `eof` marks the clean end of the file ("end of file").
struct Chunk {
    // Trailing blanks and NULs are removed, so the four-byte id "fmt " compares equal to "fmt" in
    // walk.
    std::string ID;
    // The declared byte count of the chunk's data, without the pad byte that follows an odd size.
    double Size = 0;
    bool eof = false;
};

// Closes the file whatever leaves the reader.
struct FileGuard {
    explicit FileGuard(int f) : fid(f) {}
    // Not copyable, so the file is closed by exactly one guard.
    FileGuard(const FileGuard&) = delete;
    FileGuard& operator=(const FileGuard&) = delete;
    ~FileGuard() {
        if (rt::isOpen(fid)) rt::fclose(fid);
    }
    int fid;
};

// Lowers ASCII letters only and leaves every other byte as it is; chunk, form and list types are
// compared through it, so the comparisons ignore case.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Trailing blanks, other white space and NULs go (RIFF texts are often NUL-padded).
std::string deblank(std::string s) {
    // Stops at the first byte that is kept: "ab\0 \0" becomes "ab", and "a b" stays "a b".
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        if (c == 0 || c == ' ' || (c >= '\t' && c <= '\r'))
            s.pop_back();
        else
            break;
    }
    return s;
}

// Each byte value from 0 to 255 becomes one char; near the end of the file the string is shorter
// than count, which callers check.
std::string readChars(int fid, double count) {
    std::vector<double> v = rt::fread(fid, static_cast<std::size_t>(count), Precision::Char);
    std::string s(v.size(), '\0');
    for (std::size_t i = 0; i < v.size(); ++i)
        s[i] = static_cast<char>(static_cast<unsigned char>(v[i]));
    return s;
}

// Empty when the file holds no complete value of that precision.
std::optional<double> readOne(int fid, Precision p) {
    std::vector<double> v = rt::fread(fid, 1, p);
    if (v.empty()) return std::nullopt;
    return v[0];
}

// RIFF chunks occupy an even number of bytes: a size of 5 gives 6, and a size of 6 stays 6.
double padded(double size) { return size + std::fmod(size, 2); }

// Seeks forward over what is left of a chunk whose data began at origPos.
bool skipRest(int fid, double paddedSize, std::int64_t origPos) {
    // Compares what the chunk's reader consumed with the padded size: a 16-byte fmt chunk whose 16
    // bytes were all read gives 0 and no seek.
    double rbytes = paddedSize - static_cast<double>(rt::ftell(fid) - origPos);
    if (rbytes == 0) return true;
    return rt::fseek(fid, static_cast<std::int64_t>(rbytes), SeekOrigin::Current) == 0;
}

// Field names of the records come from the file; they must be usable names.
void checkFieldName(const std::string& name) {
    // A usable name has 1 to 63 characters, starts with an ASCII letter and continues with
    // letters, digits or underscores; LIST ids such as "ISFT" pass, while ids holding a space
    // throw.
    bool ok = !name.empty() && name.size() <= 63 &&
              ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
    for (char c : name)
        ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_');
    if (!ok) throw rt::Error("Invalid field name \"" + name + "\".");
}

// A repeated name replaces the earlier text but keeps the earlier position; a new name is
// appended.
void setField(WavFields& fields, const std::string& name, std::string text) {
    checkFieldName(name);
    for (auto& f : fields)
        if (f.first == name) {
            f.second = std::move(text);
            return;
        }
    fields.emplace_back(name, std::move(text));
}

// The tag the samples are read by: 1 and 3 as they are, the extensible tag as the PCM or
// IEEE-float sub-format it names; anything else is compressed.
double dataTag(const WavFormat& fmt) {
    if (fmt.wFormatTag != kExtensibleTag || !fmt.SubFormat) return fmt.wFormatTag;
    // Compared with the whole sub-format text that read_fmt_extensible builds; the two accepted
    // sub-formats differ only in their first group.
    static const std::string tail = "-0000-0010-8000-00aa00389b71";
    if (*fmt.SubFormat == "00000001" + tail) return 1;
    if (*fmt.SubFormat == "00000003" + tail) return 3;
    return fmt.wFormatTag;
}

// Opens the file; one that cannot be opened throws WavUnreadable "Cannot open file.".
int open_wav(std::string file) {
    // Appends ".wav" only when the last path component has no dot: "dir.v2/take" becomes
    // "dir.v2/take.wav", while "take.wav" stays as it is.
    std::size_t slash = file.rfind('/');
    std::size_t dot = file.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) file += ".wav";
    rt::OpenResult r = rt::fopen(file, "rb", "l");
    if (r.fid < 0)
        throw WavUnreadable(WavUnreadable::Cause::CannotOpen, "Cannot open file.", r.error);
    return r.fid;
}

// The samples are no longer where the walk found them: the file was cut short or replaced.
[[noreturn]] void cutShort() {
    // Called wherever a seek or read inside the data region fails after the walk has already
    // measured that region.
    throw WavUnreadable(WavUnreadable::Cause::ReadFailed, kPcmDataError);
}

// A chunk header is a four-byte id followed by a four-byte unsigned size. Fewer than four id bytes
// at the end of the file is the clean end of the walk; anywhere else, and a missing size, give the
// truncation message.
std::pair<Chunk, std::string> read_ckinfo(int fid) {
    Chunk ck;
    std::string id = readChars(fid, 4);
    if (id.size() < 4) {
        if (rt::feof(fid)) {
            ck.ID = "end of file";
            ck.eof = true;
            return {ck, ""};
        }
        return {ck, kTruncated};
    }
    ck.ID = deblank(id);
    std::optional<double> size = readOne(fid, Precision::ULong);
    if (!size) return {ck, kTruncated};
    ck.Size = *size;
    return {ck, ""};
}

// With ftype given, the chunk must also carry that id, compared case-insensitively, and the end of
// the file counts as a mismatch.
std::pair<Chunk, std::string> find_cktype(int fid, const std::string& ftype = "") {
    auto [ck, msg] = read_ckinfo(fid);
    if (msg.empty() && !ftype.empty() && (ck.eof || lower(ck.ID) != lower(ftype)))
        msg = "<" + ftype + "-ck> did not appear as expected";
    return {ck, msg};
}

// Reads the four-byte form type that follows the RIFF header's size.
std::string check_rifftype(int fid, const std::string& ftype) {
    std::string type = readChars(fid, 4);
    if (type.size() < 4) return "Not a WAVE file.";
    if (lower(type) != lower(ftype))
        return "File does not contain required '" + ftype + "' data chunk.";
    return "";
}

std::string read_fmt_pcm(int fid, const Chunk& ck, WavFormat& fmt) {
    // The 14 common bytes have already been read, so a PCM fmt chunk needs at least 16. Sizes from
    // 18 up also carry cbSize, and anything past that is skipped: a size of 20 seeks 2 bytes,
    // while a size of 17 seeks 2 past the 16 bytes read, onto the pad.
    if (ck.Size < 16) return kPcmFmtError;
    std::optional<double> bits = readOne(fid, Precision::UShort);
    if (!bits) return kPcmFmtError;
    fmt.nBitsPerSample = *bits;
    if (ck.Size > 16) {
        double nbytes = 16;
        if (ck.Size >= 18) {
            std::optional<double> cb = readOne(fid, Precision::UShort);
            if (!cb) return kPcmFmtError;
            fmt.cbSize = *cb;
            nbytes = 18;
        }
        double rbytes = padded(ck.Size) - nbytes;
        if (rbytes != 0 &&
            rt::fseek(fid, static_cast<std::int64_t>(rbytes), SeekOrigin::Current) != 0)
            return kPcmFmtError;
    }
    return "";
}

// The extension of tag 65534: container bits, cbSize, valid bits, channel mask and the
// sub-format GUID that says what the samples really are.
std::string read_fmt_extensible(int fid, const Chunk& ck, WavFormat& fmt) {
    // A shorter extensible chunk leaves the extension fields unset; read_wavefmt's skipRest still
    // passes over its bytes.
    if (ck.Size < 40) return "";
    std::optional<double> bits = readOne(fid, Precision::UShort);
    std::optional<double> cb = readOne(fid, Precision::UShort);
    std::optional<double> valid = readOne(fid, Precision::UShort);
    std::optional<double> mask = readOne(fid, Precision::ULong);
    std::vector<double> g = rt::fread(fid, 16, Precision::UChar);
    if (!bits || !cb || !valid || !mask || g.size() < 16) return kFmtError;
    fmt.nBitsPerSample = *bits;
    fmt.cbSize = *cb;
    fmt.wValidBitsPerSample = *valid;
    fmt.dwChannelMask = *mask;
    // The first three groups of the GUID are printed with their bytes reversed and the last eight
    // bytes in stored order, giving 8-4-4-4-12 lower-case hex text.
    auto b = [&](int i) { return static_cast<unsigned>(g[static_cast<std::size_t>(i)]); };
    char text[40];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b(3),
                  b(2), b(1), b(0), b(5), b(4), b(7), b(6), b(8), b(9), b(10), b(11), b(12), b(13),
                  b(14), b(15));
    fmt.SubFormat = text;
    return "";
}

std::string read_wavefmt(int fid, const Chunk& ck, WavOptCk& opt_ck) {
    // The common part is 14 bytes: tag, channel count, rate, average byte rate and block
    // alignment.
    if (ck.Size < 14) return kFmtError;
    std::int64_t origPos = rt::ftell(fid);
    std::optional<double> tag = readOne(fid, Precision::UShort);
    std::optional<double> nch = readOne(fid, Precision::UShort);
    std::optional<double> rate = readOne(fid, Precision::ULong);
    std::optional<double> avg = readOne(fid, Precision::ULong);
    std::optional<double> align = readOne(fid, Precision::UShort);
    if (!tag || !nch || !rate || !avg || !align) return kFmtError;
    // Starts from an earlier fmt chunk's values, so fields that this chunk does not carry, such as
    // nBitsPerSample, survive a second fmt chunk.
    WavFormat fmt = opt_ck.fmt.value_or(WavFormat{});
    fmt.wFormatTag = *tag;
    fmt.nChannels = *nch;
    fmt.nSamplesPerSec = *rate;
    fmt.nAvgBytesPerSec = *avg;
    fmt.nBlockAlign = *align;
    std::string msg;
    // Other tags read nothing beyond the common part; skipRest passes over the rest of the chunk.
    if (*tag == 1)
        msg = read_fmt_pcm(fid, ck, fmt);
    else if (*tag == kExtensibleTag)
        msg = read_fmt_extensible(fid, ck, fmt);
    // A failed skip replaces any message from the sub-readers, and the format is stored even when
    // a message follows.
    if (!skipRest(fid, padded(ck.Size), origPos)) msg = kFmtError;
    opt_ck.fmt = fmt;
    return msg;
}

std::string read_factck(int fid, const Chunk& ck, WavOptCk& opt_ck) {
    const char* const err = "Error reading <fact-ck> chunk.";
    if (ck.Size < 4) return err;
    std::int64_t origPos = rt::ftell(fid);
    // The chunk's bytes are kept whole, as text.
    opt_ck.fact = readChars(fid, ck.Size);
    return skipRest(fid, padded(ck.Size), origPos) ? "" : err;
}

std::string read_dispck(int fid, const Chunk& ck, WavOptCk& opt_ck) {
    const char* const err = "Error reading <disp-ck> chunk.";
    if (ck.Size < 4) return err;
    std::int64_t origPos = rt::ftell(fid);
    // word() assembles a little-endian 32-bit value from four bytes at the given offset.
    std::string bytes = readChars(fid, ck.Size);
    auto word = [&](std::size_t at) {
        std::uint32_t w = 0;
        for (std::size_t i = 0; i < 4; ++i)
            w |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        return w;
    };
    // Fewer than eight bytes cannot hold a picture's header: such a chunk is text.
    bool picture = bytes.size() >= 8 && word(0) == 8 && word(4) == 40;
    // A chunk whose first two words are 8 and 40 is not kept; any other chunk keeps its bytes
    // after the four-byte type, deblanked, as its text.
    if (!picture) opt_ck.dispText = deblank(bytes.size() > 4 ? bytes.substr(4) : std::string());
    return skipRest(fid, padded(ck.Size), origPos) ? "" : err;
}

// Trims the end and then drops each CR that directly precedes LF: "a\r\nb\r\n" becomes "a\r\nb"
// and then "a\nb".
std::string info_text(std::string text) {
    text = deblank(std::move(text));
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// A LIST chunk is a four-byte list type followed by its data. For "info" the data is a run of
// sub-chunks, each a four-byte id, a four-byte little-endian length and that many text bytes,
// padded to an even count.
std::string read_listck(int fid, const Chunk& ck, WavOptCk& opt_ck) {
    const char* const err = "Error reading <list-ck> chunk.";
    if (ck.Size < 4) return err;
    std::int64_t origPos = rt::ftell(fid);
    std::string bytes = readChars(fid, ck.Size);
    if (bytes.size() < 4) throw rt::Error(kIndexError);
    std::string type = lower(bytes.substr(0, 4));
    std::string data = bytes.substr(4);
    if (type == "info") {
        std::size_t at = 0;
        while (at < data.size()) {
            // An identifier, length or text that runs past the list is an indexing failure.
            if (data.size() - at < 8) throw rt::Error(kIndexError);
            std::string id = data.substr(at, 4);
            double len = 0;
            // Builds the length from its high byte down, so the bytes 05 00 00 00 give 5.
            for (int i = 3; i >= 0; --i)
                len = len * 256 +
                      static_cast<unsigned char>(data[at + 4 + static_cast<std::size_t>(i)]);
            // Only lengths that fit within the bytes left after this sub-chunk's header are
            // accepted.
            if (len > static_cast<double>(data.size() - at - 8)) throw rt::Error(kIndexError);
            std::size_t n = static_cast<std::size_t>(len);
            if (!opt_ck.info) opt_ck.info = WavFields{};
            // The lower-cased id is the field name, so ids differing only in case land in the same
            // field.
            setField(*opt_ck.info, lower(id), info_text(data.substr(at + 8, n)));
            // Steps over the header, the text and the pad byte of an odd length: a length of 5
            // advances 14 bytes.
            at += 8 + n + n % 2;
        }
    } else {
        if (!opt_ck.list) opt_ck.list = WavFields{};
        // Lists of any other type are kept whole, keyed by their lower-cased type.
        setField(*opt_ck.list, type, data);
    }
    return skipRest(fid, padded(ck.Size), origPos) ? "" : err;
}

// Known tags are named from the table; any other tag is reported as "Format #" followed by its
// number.
std::string compression_name(double tag) {
    static const std::pair<double, const char*> names[] = {{2, "Microsoft ADPCM"},
                                                           {6, "CCITT a-law"},
                                                           {7, "CCITT mu-law"},
                                                           {17, "IMA ADPCM"},
                                                           {34, "DSP Group TrueSpeech TM"},
                                                           {49, "GSM 6.10"},
                                                           {50, "MSN Audio"},
                                                           {257, "IBM Mu-law"},
                                                           {258, "IBM A-law"},
                                                           {259, "IBM AVC Adaptive Differential"}};
    for (const auto& [t, name] : names)
        if (t == tag) return name;
    return "Format #" + rt::num2str(tag);
}

// Bytes from the position to the end of the file.
std::int64_t bytesLeft(int fid) {
    // Measures by seeking to the end and returns to the starting position before answering.
    std::int64_t pos = rt::ftell(fid);
    rt::fseek(fid, 0, SeekOrigin::End);
    std::int64_t end = rt::ftell(fid);
    rt::fseek(fid, pos, SeekOrigin::Begin);
    return end - pos;
}

// Four-byte integers: 32-bit PCM, or 24-bit values in a 32-bit container. The standard
// layout puts the valid bits at the top (v / 2^31 is right); some writers keep 24-bit
// values sign-extended at the bottom, recognised by a non-zero low byte while every value
// fits in 24 bits.
double int32Divisor(const double* raw, std::size_t n, const WavFormat& fmt) {
    // The valid bit count falls back to the container size and then to 32. For example, a signed
    // value of 1193046 has a non-zero low byte and fits in 24 bits, so the divisor is 2^23 and the
    // sample is about 0.1422; the same value stored at the top reads 305419776, whose low byte is
    // zero, and divided by 2^31 it gives the same 0.1422.
    double valid = fmt.wValidBitsPerSample.value_or(fmt.nBitsPerSample.value_or(32));
    if (valid != 24) return 2147483648.0;
    bool lowBits = false, fits24 = true;
    for (std::size_t i = 0; i < n; ++i) {
        double v = raw[i];
        // A single value with a non-zero low byte is enough to set lowBits, while fits24 needs
        // every value to fit.
        if (std::fmod(v, 256) != 0) lowBits = true;
        if (v < -8388608 || v > 8388607) fits24 = false;
    }
    return lowBits && fits24 ? 8388608.0 : 2147483648.0;
}

// Decoded samples, column by column: in the matrix the typed reader returns, or in the
// elements of a value, so that a call by name hands them over without a copy.
struct SampleStore {
    // Selects the flat element vector, column-major like the matrix, which a by-name call moves
    // into a Value.
    bool forValue = false;
    // Only where the samples lie and how they are read (WavSource); nothing is decoded
    // unless they cannot be read in parts.
    WavLayout* locate = nullptr;
    Eigen::MatrixXd matrix;
    std::vector<double> elements;
    Eigen::Index rows = 0, cols = 0;

    // Records the shape and returns column-major storage for r * c samples.
    double* allocate(Eigen::Index r, Eigen::Index c) {
        rows = r;
        cols = c;
        if (!forValue) {
            matrix.resize(r, c);
            return matrix.data();
        }
        elements.resize(static_cast<std::size_t>(r * c));
        return elements.data();
    }
    // Only the first r rows were filled.
    void keepRows(Eigen::Index r) {
        if (!forValue) {
            matrix.conservativeResize(r, cols);
        } else {
            // Moves each column down to its packed place; column 0 is already in place, and since
            // r <= rows each destination lies at or before its source, so a forward copy is
            // enough. With rows 4, r 2 and 2 columns, elements 4 and 5 move to 2 and 3.
            for (Eigen::Index c = 1; c < cols; ++c)
                std::copy_n(elements.begin() + c * rows, r, elements.begin() + c * r);
            elements.resize(static_cast<std::size_t>(r * cols));
        }
        rows = r;
    }
};

// Reads into `out` (absent samples leave it untouched); returns the message, empty on success.
std::string read_dat_pcm(int fid, const Chunk& datack, const WavFormat& fmt, double tag,
                         const WavExtent& ext, const WavShapeCheck& check,
                         std::optional<WavShape>& shape, SampleStore& out) {
    // Bytes per sample per channel, rounded up: a block alignment of 6 with 2 channels gives 3.
    const double bps = std::ceil(fmt.nBlockAlign / fmt.nChannels);
    const bool usable = bps == 1 || bps == 2 || bps == 3 || bps == 4;
    const double frameBytes = bps * fmt.nChannels;
    // Whole frames only, and only those the file really holds: a size that is not a whole
    // number of frames, or a chunk the file cuts short, gives the frames present.
    const std::int64_t left = bytesLeft(fid);
    // A declared size of 1000 bytes with only 600 left in the file, at 4 bytes per frame, gives
    // 150 frames present against 250 expected.
    const double present = std::min(datack.Size, static_cast<double>(left));
    const double nan = std::nan("");
    shape =
        WavShape{fmt.nSamplesPerSec, fmt.nChannels, usable ? std::floor(present / frameBytes) : nan,
                 usable ? std::floor(datack.Size / frameBytes) : nan};
    // Runs before any sample is read.
    if (check) check(*shape);
    if (!usable) return "Cannot read PCM file formats with more than 32 bits per sample.";
    // Only integer PCM with four bytes takes the 32-bit path; four-byte samples under tag 3 are
    // read as floats.
    const bool int32 = bps == 4 && tag == 1;
    const Precision dtype = bps == 1   ? Precision::UChar
                            : bps == 2 ? Precision::Short
                            : bps == 3 ? Precision::Bit24
                            : int32    ? Precision::ULong
                                       : Precision::Float;
    // Integer samples scale to [-1, 1); 32-bit integers once their layout is known.
    const double scale = bps == 1   ? 1.0 / 128
                         : bps == 2 ? 1.0 / 32768
                         : bps == 3 ? 1.0 / 8388608
                                    : 1;
    // 8-bit samples are unsigned, so they are shifted down by 128 to centre them on zero.
    const double offset = bps == 1 ? -128 : 0;
    const auto nch = static_cast<std::size_t>(fmt.nChannels);
    const double frames = shape->frames;
    if (shape->cut_short())
        rt::warning("The data chunk of '" + rt::filename(fid) +
                    "' is cut short: " + rt::num2str(shape->expected) + " frames expected, " +
                    rt::num2str(frames) + " read.");
    // The start of the samples, taken before any seek to the first frame of a range; skipToEnd and
    // the layout measure from here.
    const std::int64_t dataStart = rt::ftell(fid);
    // The end of the chunk and its pad byte, never past the end of the file; a file that
    // has become shorter than that meanwhile is cut short.
    auto skipToEnd = [&] {
        // Measured against the bytes present and not the declared size, so a truncated chunk is
        // never skipped past the end of the file; the pad byte follows only an odd declared size.
        double rest = present - static_cast<double>(rt::ftell(fid) - dataStart);
        if (rest > 0 && rt::fseek(fid, static_cast<std::int64_t>(rest), SeekOrigin::Current) != 0)
            cutShort();
        if (std::fmod(datack.Size, 2) == 1) rt::fseek(fid, 1, SeekOrigin::Current);
    };

    // Records where and how the samples are stored. Only float-decodable data with one or two
    // channels is read in parts, and then nothing is decoded here; the walk just moves on past the
    // chunk.
    if (out.locate) {
        *out.locate = WavLayout{dataStart, static_cast<Eigen::Index>(frames),
                                nch,       static_cast<std::size_t>(bps),
                                dtype,     scale,
                                offset,    !int32 && nch >= 1 && nch <= 2};
        if (out.locate->inParts) {
            out.matrix.resize(0, 0);  // of an earlier data chunk decoded whole
            skipToEnd();
            return "";
        }
    }
    // A size request yields one row holding the frame and channel counts, and no samples are read.
    if (ext.kind == WavExtent::Kind::Size) {
        double* size = out.allocate(1, 2);
        size[0] = frames;
        size[1] = fmt.nChannels;
        skipToEnd();
        return "";
    }
    // Ranges are 1-based and inclusive: first 3 and last 5 seek over 2 frames and read 3.
    double first = 1, last = frames;
    if (ext.kind == WavExtent::Kind::Range) {
        first = ext.first;
        last = ext.last;
        // Limits must be whole numbers between 1 and the frame count, so with zero frames every
        // range fails.
        auto inRange = [&](double x) { return x >= 1 && x <= frames && x == std::floor(x); };
        if (!inRange(first) || !inRange(last)) return "Sample limits out of range.";
        if (first > last) return "Sample limits must be given in ascending order.";
    }
    if (first > 1 && rt::fseek(fid, static_cast<std::int64_t>((first - 1) * frameBytes),
                               SeekOrigin::Current) != 0)
        cutShort();
    // An empty chunk reads as no frames.
    const auto n = static_cast<Eigen::Index>(std::max(0.0, last - first + 1));
    double* y = out.allocate(n, static_cast<Eigen::Index>(nch));
    // Frames come channel 1 first; blocks of raw bytes are decoded straight into the columns.
    const auto fb = static_cast<std::size_t>(frameBytes);
    // Frames per read, chosen so that a block is about 2^18 bytes and holds at least one frame:
    // 4-byte frames give 65536 frames.
    const auto block = static_cast<Eigen::Index>(std::max<std::size_t>(1, (1 << 18) / fb));
    // Sized for the largest block actually needed, so short reads allocate no more than their
    // frames.
    std::vector<unsigned char> raw(static_cast<std::size_t>(std::min(block, n)) * fb);
    Eigen::Index done = 0;
    while (done < n) {
        const Eigen::Index want = std::min(block, n - done);
        const std::size_t got =
            rt::freadBytes(fid, raw.data(), static_cast<std::size_t>(want) * fb);
        const auto whole = static_cast<Eigen::Index>(got / fb);
        // Each block is written from row done onward, with n passed as the length of every column.
        rt::decodeFrames(raw.data(), static_cast<std::size_t>(whole), nch, dtype, y + done,
                         static_cast<std::size_t>(n), scale, offset);
        done += whole;
        // A short read ends decoding; bytes of a partial trailing frame are dropped.
        if (whole < want) break;
    }
    if (done < n) out.keepRows(done);
    skipToEnd();
    // The 32-bit samples were read as unsigned, so values from 2^31 up are wrapped to negative
    // (4294967295 becomes -1) before the divisor is chosen from the whole set. y is fetched again
    // because keepRows may have moved the matrix.
    if (int32) {
        const std::size_t count = static_cast<std::size_t>(out.rows * out.cols);
        y = out.forValue ? out.elements.data() : out.matrix.data();
        for (std::size_t i = 0; i < count; ++i)
            if (y[i] >= 2147483648.0) y[i] -= 4294967296.0;
        const double divisor = int32Divisor(y, count, fmt);
        for (std::size_t i = 0; i < count; ++i) y[i] /= divisor;
    }
    return "";
}

std::string read_wavedat(int fid, const Chunk& datack, const WavFormat& fmt, const WavExtent& ext,
                         const WavShapeCheck& check, std::optional<WavShape>& shape,
                         SampleStore& out) {
    double tag = dataTag(fmt);
    if (tag == 1 || tag == 3) return read_dat_pcm(fid, datack, fmt, tag, ext, check, shape, out);
    // The message names the tag as stored, not the one dataTag derived.
    return "Data compression format (" + compression_name(fmt.wFormatTag) + ") is not supported.";
}

// The chunk walk; the caller's guard closes the file.
void walk(int fid, const WavExtent& ext, const WavShapeCheck& check, WavReadResult& out,
          SampleStore& samples, bool& haveSamples) {
    // The RIFF header's size is read but not used; the walk runs until the end of the file.
    if (!find_cktype(fid, "RIFF").second.empty()) throw rt::Error("Not a WAVE file.");
    rt::error(check_rifftype(fid, "WAVE"));
    WavOptCk& opt_ck = out.opt_ck;
    for (;;) {
        auto [ck, msg] = find_cktype(fid);
        rt::error(msg);
        // A file with no data chunk ends the walk with haveSamples still false.
        if (ck.eof) break;
        const std::string id = lower(ck.ID);
        if (id == "fmt") {
            msg = read_wavefmt(fid, ck, opt_ck);
        } else if (id == "data") {
            // Samples can be decoded only once the format is known, so fmt must come first.
            if (!opt_ck.fmt)
                throw rt::Error("Corrupt WAV file: found audio data before format information.");
            // A later data chunk is read again into the same store and replaces the earlier
            // samples.
            rt::error(read_wavedat(fid, ck, *opt_ck.fmt, ext, check, out.shape, samples));
            haveSamples = true;
        } else if (id == "fact") {
            msg = read_factck(fid, ck, opt_ck);
        } else if (id == "disp") {
            msg = read_dispck(fid, ck, opt_ck);
        } else if (id == "list") {
            msg = read_listck(fid, ck, opt_ck);
        } else if (rt::fseek(fid, static_cast<std::int64_t>(padded(ck.Size)),
                             SeekOrigin::Current) != 0) {
            msg = "Incorrect chunk size information in WAV file.";
        }
        rt::error(msg);
    }
}

// Each byte becomes one UTF-16 code unit with the same value.
rt::Value latin1(const std::string& bytes) {
    std::u16string s(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) s[i] = static_cast<unsigned char>(bytes[i]);
    return rt::Value(s);
}

// Fields are set in the order in which the chunks supplied them.
rt::Value fieldsValue(const WavFields& fields) {
    rt::Value v = rt::Value::structure();
    for (const auto& [name, text] : fields) v.setField(name, latin1(text));
    return v;
}

rt::Value optCkValue(const WavOptCk& o) {
    rt::Value v;
    if (o.fmt) {
        const WavFormat& f = *o.fmt;
        rt::Value fmt = rt::Value::structure();
        fmt.setField("wFormatTag", f.wFormatTag);
        fmt.setField("nChannels", f.nChannels);
        fmt.setField("nSamplesPerSec", f.nSamplesPerSec);
        fmt.setField("nAvgBytesPerSec", f.nAvgBytesPerSec);
        fmt.setField("nBlockAlign", f.nBlockAlign);
        // Optional format fields appear only when the chunk supplied them.
        if (f.nBitsPerSample) fmt.setField("nBitsPerSample", *f.nBitsPerSample);
        if (f.cbSize) fmt.setField("cbSize", *f.cbSize);
        if (f.wValidBitsPerSample) fmt.setField("wValidBitsPerSample", *f.wValidBitsPerSample);
        if (f.dwChannelMask) fmt.setField("dwChannelMask", *f.dwChannelMask);
        if (f.SubFormat) fmt.setField("SubFormat", rt::Value(*f.SubFormat));
        v.setField("fmt", fmt);
    }
    if (o.fact) v.setField("fact", latin1(*o.fact));
    if (o.dispText) {
        rt::Value disp = rt::Value::structure();
        disp.setField("name", rt::Value("DisplayName"));
        disp.setField("text", latin1(*o.dispText));
        v.setField("disp", disp);
    }
    if (o.info) v.setField("info", fieldsValue(*o.info));
    if (o.list) v.setField("list", fieldsValue(*o.list));
    return v;
}

// The second input: empty, "size" (or a leading part of it), or 0, N, [N1 N2].
WavExtent extentOf(const rt::Value& ext) {
    // Empty means every sample. Text matches any leading part of "size" in any case, so "s", "Siz"
    // and "SIZE" ask for the size, while numbers go to wavExtent.
    if (ext.isEmpty()) return {};
    if (ext.isChar()) {
        std::string t = lower(ext.text());
        if (t.size() <= 4 && std::string("size").compare(0, t.size(), t) == 0)
            return {WavExtent::Kind::Size, 1, 0};
        throw rt::Error("Index range must be specified as a scalar or 2-element vector.");
    }
    return wavExtent(rt::toVector(ext));
}

// The reader behind every entry, on the file `fid` opened by open_wav: the samples go to
// `samples`; `have` tells whether the file held a data chunk.
WavReadResult readOpen(int fid, const WavExtent& ext, const WavShapeCheck& check,
                       SampleStore& samples, bool& have) {
    // bits is derived from the block alignment, not from nBitsPerSample: a block alignment of 4
    // with 2 channels gives 16, and it is set only for PCM and float data.
    WavReadResult out;
    walk(fid, ext, check, out, samples, have);
    if (!out.opt_ck.fmt) throw rt::Error("Attempt to reference field of non-structure array.");
    const WavFormat& fmt = *out.opt_ck.fmt;
    out.Fs = fmt.nSamplesPerSec;
    double tag = dataTag(fmt);
    if (tag == 1 || tag == 3) out.bits = fmt.nBlockAlign / fmt.nChannels * 8;
    return out;
}

WavReadResult readWav(const std::string& file, const WavExtent& ext, const WavShapeCheck& check,
                      SampleStore& samples, bool& have) {
    // The guard closes the file whether readOpen returns or throws.
    const FileGuard guard(open_wav(file));
    return readOpen(guard.fid, ext, check, samples, have);
}

rt::Values wavreadByName(const rt::Values& in, int nargout) {
    if (in.empty()) throw rt::Error("Not enough input arguments.");
    // The extent is parsed before the file name is checked, so a bad extent is reported first.
    WavExtent ext = in.size() > 1 ? extentOf(in[1]) : WavExtent{};
    if (!in[0].isChar()) throw rt::Error("Cannot open file.");
    SampleStore samples;
    // Decoded samples land in the element vector, which is moved into the output Value without a
    // copy.
    samples.forValue = true;
    bool have = false;
    const WavReadResult r = readWav(in[0].text(), ext, {}, samples, have);
    // Without a data chunk the call yields no outputs at all.
    if (!have) return {};
    rt::Values out;
    out.reserve(4);
    out.push_back(rt::Value::matrix(static_cast<std::size_t>(samples.rows),
                                    static_cast<std::size_t>(samples.cols),
                                    std::move(samples.elements)));
    out.push_back(rt::Value(r.Fs));
    if (nargout > 2) out.push_back(r.bits ? rt::Value(*r.bits) : rt::Value());
    if (nargout > 3) out.push_back(optCkValue(r.opt_ck));
    // At least y is returned even when nargout is 0, and nargout 1 drops Fs.
    out.resize(static_cast<std::size_t>(std::clamp(nargout, 1, 4)));
    return out;
}

}  // namespace

// An empty vector means every sample, 0 or [0 0] asks for the size, N means frames 1 to N, and two
// values give the range. [0 5] is not all zero, so it becomes the range 0 to 5, which read_dat_pcm
// rejects as out of range.
WavExtent wavExtent(const std::vector<double>& ext) {
    if (ext.empty()) return {};
    if (ext.size() > 2)
        throw rt::Error("Index range must be specified as a scalar or 2-element vector.");
    if (std::all_of(ext.begin(), ext.end(), [](double x) { return x == 0; }))
        return {WavExtent::Kind::Size, 1, 0};
    if (ext.size() == 1) return {WavExtent::Kind::Range, 1, ext[0]};
    return {WavExtent::Kind::Range, ext[0], ext[1]};
}

// y is set only when the file held a data chunk.
WavReadResult wavread(const std::string& file, const WavExtent& ext, const WavShapeCheck& check) {
    SampleStore samples;
    bool have = false;
    WavReadResult out = readWav(file, ext, check, samples, have);
    if (have) out.y = std::move(samples.matrix);
    return out;
}

// Requires samples, so a file without a data chunk throws.
Recording wavread_recording(const std::string& file, const WavShapeCheck& check) {
    WavReadResult r = wavread(file, {}, check);
    if (!r.y)
        throw rt::Error("One or more output arguments not assigned during call to 'wavread'.");
    return {std::move(*r.y), r.Fs, *r.shape};
}

// Shared by every copy of a WavSource, so the file stays open as long as any copy exists.
struct WavSource::File {
    explicit File(int fid) : guard(fid) {}
    FileGuard guard;
    // The stretch of frames read last.
    std::unique_ptr<unsigned char[]> raw;
};

// Returns the decoded Recording when the data cannot be read in parts, and otherwise a source that
// keeps the same open file for later passes.
std::variant<WavSource, Recording> WavSource::open(const std::string& file,
                                                   const WavShapeCheck& check) {
    // The file walked is the file read: another one put under the name meanwhile is not.
    auto f = std::make_shared<File>(open_wav(file));
    WavLayout layout;
    SampleStore samples;
    // With locate set, read_dat_pcm records the layout and decodes only data that cannot be read
    // in parts.
    samples.locate = &layout;
    bool have = false;
    const WavReadResult r = readOpen(f->guard.fid, {}, check, samples, have);
    if (!have)
        throw rt::Error("One or more output arguments not assigned during call to 'wavread'.");
    if (!layout.inParts) return Recording{std::move(samples.matrix), r.Fs, *r.shape};
    WavSource s;
    s.Fs = r.Fs;
    s.shape = *r.shape;
    s.layout_ = layout;
    s.file_ = std::move(f);
    return s;
}

// Each pass reads the whole data region from its start, kStretch frames at a time. Every take
// receives its channel of each stretch in order, and a one-channel file hands channel 1 to every
// take whatever it asks for; a short read throws through cutShort.
void WavSource::pass(const std::vector<Take>& takes) const {
    const int fid = file_->guard.fid;
    if (rt::fseek(fid, layout_.dataStart, SeekOrigin::Begin) != 0) cutShort();
    const std::size_t nch = layout_.channels, frameBytes = nch * layout_.bytes;
    // Allocated on the first pass and reused afterwards; the layout never changes, so the size
    // stays right.
    if (!file_->raw) file_->raw.reset(new unsigned char[std::size_t(kStretch) * frameBytes]);
    unsigned char* raw = file_->raw.get();
    for (Eigen::Index first = 0; first < layout_.frames; first += kStretch) {
        const Eigen::Index n = std::min(kStretch, layout_.frames - first);
        if (rt::freadBytes(fid, raw, std::size_t(n) * frameBytes) != std::size_t(n) * frameBytes)
            cutShort();
        // Each taker's channel is decoded straight into its room while the bytes are at hand.
        for (const Take& t : takes) {
            rt::decodeChannel(raw, std::size_t(n), nch, layout_.dtype,
                              nch == 1 ? 1 : std::size_t(t.channel), t.sink->room(n), layout_.scale,
                              layout_.offset);
            // took follows room for the same count, as the StretchSink contract requires.
            t.sink->took(n);
        }
    }
}

// Makes wavreadByName callable by the name "wavread".
void register_wavread(rt::FunctionTable& t) { t.add("wavread", 2, 4, wavreadByName); }

}  // namespace sig
