/*
 * Keeps the run-time's open files in a map from file id to a C stream, its name and an end-of-file
 * flag, and converts little-endian bytes to doubles and back. fopen checks the permission and
 * machine format, then opens a descriptor through openForWriting or openRegularFile. It wraps the
 * descriptor with fdopen and gives it the lowest free id from 3 up. Every later call finds the
 * entry through get, which throws for an unknown id. Typed reads run fread, readValues, readBytes,
 * then decodeFrames, so the read observer sees each block, and a short block sets the flag that
 * feof reports until fseek clears it.
 */
#include "runtime/fileio/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <type_traits>
#include <utility>

#include "runtime/dispatch/error.h"
#include "runtime/fileio/regular_file.h"

namespace rt {

namespace {

// One open stream. fp is owned here and closed by fclose; eof is set only by a short read in
// readBytes and cleared only by a successful fseek.
struct OpenFile {
    std::FILE* fp = nullptr;
    std::string name;
    bool eof = false;
};

// Built on first use and shared by every function here: fopen inserts, fclose erases, and the keys
// are the file ids.
std::map<int, OpenFile>& table() {
    static std::map<int, OpenFile> files;
    return files;
}

// Holds the current read observer; an empty std::function means none, so readBytes tests it before
// calling.
ReadObserver& observer() {
    static ReadObserver o;
    return o;
}

// Reads through the C library's buffer and tells the observer what came back.
std::size_t readBytes(int fid, OpenFile& f, void* out, std::size_t count) {
    // Any shortfall, end of file or read error alike, sets eof, and the observer is told the byte
    // count even when it is 0.
    const std::size_t got = std::fread(out, 1, count, f.fp);
    if (got < count) f.eof = true;
    if (observer()) observer()(fid, got);
    return got;
}

// The one lookup every public call goes through, so an id that was never opened, or is already
// closed, throws before any stream is touched.
OpenFile& get(int fid) {
    auto it = table().find(fid);
    if (it == table().end())
        throw Error("Invalid file identifier. Use fopen to generate a valid file identifier.");
    return it->second;
}

// Bytes from the position to the end, or -1 when the file has no size (a pipe).
std::int64_t remainingBytes(OpenFile& f) {
    // A FIFO, a device or a failing fstat yields -1, and fread then sizes its buffer a block at a
    // time. For example, size 100 at position 10 gives 90, and a position past the end gives 0
    // rather than a negative count.
    struct stat st {};
    if (fstat(fileno(f.fp), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    std::int64_t pos = ftello(f.fp);
    if (pos < 0) return -1;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(st.st_size) - pos);
}

// The byte-by-byte decoder, used for bit24 and on hosts that are not little-endian. Bytes are
// assembled low byte first, so the file's order holds on any host; Char and UChar both read as
// 0..255.
double decode(const unsigned char* b, Precision p) {
    switch (p) {
        case Precision::Char:
        case Precision::UChar:
            return b[0];
        case Precision::UShort:
            return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        case Precision::Short:
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
        case Precision::ULong:
            return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                   (static_cast<std::uint32_t>(b[2]) << 16) |
                   (static_cast<std::uint32_t>(b[3]) << 24);
        case Precision::Bit24: {
            // Sign-extends 24 bits by hand. Bytes FF FF FF give 16777215, which is at least
            // 0x800000, so the result is 16777215 - 16777216 = -1.
            std::int32_t v = b[0] | (b[1] << 8) | (b[2] << 16);
            return v >= 0x800000 ? v - 0x1000000 : v;
        }
        case Precision::Float: {
            // The float's bits are rebuilt as a 32-bit integer and copied into a float, so the
            // value is reproduced bit for bit, -0 included.
            std::uint32_t u =
                static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
            float x;
            std::memcpy(&x, &u, sizeof x);
            return x;
        }
    }
    return 0;
}

// Compile-time twin of precisionBytes, so decoders can fix their stride as a constant. readValues
// sizes with precisionBytes and decodes with this, so the two must agree for every precision.
constexpr std::size_t widthOf(Precision p) {
    return p == Precision::Char || p == Precision::UChar     ? 1
           : p == Precision::UShort || p == Precision::Short ? 2
           : p == Precision::Bit24                           ? 3
                                                             : 4;
}

// Types whose bytes a little-endian host can copy into a native value as they stand.
template <Precision P>
constexpr bool kNativeLayout = std::endian::native == std::endian::little&& P != Precision::Bit24;

template <Precision P>
double decodeOne(const unsigned char* b) {
    // On a little-endian host the bytes are copied straight into the matching native type, a plain
    // load the compiler can vectorise. Char maps to uint8_t, matching decode's 0..255.
    if constexpr (kNativeLayout<P>) {
        using T = std::conditional_t<
            P == Precision::Char, std::uint8_t,
            std::conditional_t<
                P == Precision::UChar, std::uint8_t,
                std::conditional_t<P == Precision::UShort, std::uint16_t,
                                   std::conditional_t<P == Precision::Short, std::int16_t,
                                                      std::conditional_t<P == Precision::ULong,
                                                                         std::uint32_t, float>>>>>;
        T v;
        std::memcpy(&v, b, sizeof v);
        return static_cast<double>(v);
    } else {
        return decode(b, P);
    }
}

}  // namespace

// Recordings are decoded here, tens of millions of values per evaluation: one pass over whole
// frames, with the type, the channel count and the scaling fixed at compile time, lets the
// compiler vectorise the common one- and two-channel cases.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("tree-vectorize")
#endif

namespace {

// Unscaled values are stored as read (-0 stays -0).
template <Precision P, bool Scaled>
double valueAt(const unsigned char* at, double scale, double offset) {
    // The offset is added before scaling: a stored 10 with offset 5 and scale 0.5 gives (10 + 5) *
    // 0.5 = 7.5.
    if constexpr (Scaled)
        return (decodeOne<P>(at) + offset) * scale;
    else
        return decodeOne<P>(at);
}

// C: the channel count when it is fixed at compile time (1 or 2, so that the loops
// vectorise), else 0.
template <Precision P, std::size_t C, bool Scaled>
void decodeFramesAs(const unsigned char* __restrict b, std::size_t n, std::size_t channels,
                    double* __restrict out, std::size_t column, double scale, double offset) {
    constexpr std::size_t w = widthOf(P);
    // For example, two channels of short (w 2) give a stride of 4 bytes, and channel 2's values
    // start at byte 2 and land at out + column.
    const std::size_t count = C ? C : channels, stride = count * w;
    // The loops run channel by channel, so each output column is written contiguously while the
    // input is read at a fixed stride.
    for (std::size_t c = 0; c < count; ++c) {
        double* __restrict o = out + c * column;
        const unsigned char* __restrict bc = b + c * w;
        for (std::size_t i = 0; i < n; ++i)
            o[i] = valueAt<P, Scaled>(bc + i * stride, scale, offset);
    }
}

// One channel of interleaved frames, or with `which` 0 the mean of two.
template <Precision P, std::size_t C, bool Scaled>
void decodeChannelAs(const unsigned char* __restrict b, std::size_t n, std::size_t channels,
                     std::size_t which, double* __restrict out, double scale, double offset) {
    constexpr std::size_t w = widthOf(P);
    const std::size_t stride = (C ? C : channels) * w;
    const auto value = [&](const unsigned char* at) {
        return valueAt<P, Scaled>(at, scale, offset);
    };
    // Reads the first two values of each frame; decodeChannel has already required exactly two
    // channels, so w bytes past a frame's start is always the second one. Each side is scaled
    // before the two are averaged.
    if (which == 0) {
        for (std::size_t i = 0; i < n; ++i)
            out[i] = (value(b + i * stride) + value(b + i * stride + w)) / 2;
        return;
    }
    // which is 1-based, so channel 3 of a frame starts 2 * w bytes in.
    const unsigned char* bc = b + (which - 1) * w;
    for (std::size_t i = 0; i < n; ++i) out[i] = value(bc + i * stride);
}

template <Precision P>
using PrecisionConstant = std::integral_constant<Precision, P>;
template <std::size_t C>
using ChannelsConstant = std::integral_constant<std::size_t, C>;

// Calls f(P, C, Scaled) with the precision, the channel count (as C above) and the scaling as
// compile-time constants, so that each decoder is made for them.
template <class F>
void withDecoder(Precision p, std::size_t channels, double scale, double offset, F&& f) {
    // Only an exact 1 and 0 select the unscaled path, which stores values with no arithmetic.
    const bool scaled = !(scale == 1 && offset == 0);
    const auto withChannels = [&](auto P) {
        const auto withScaling = [&](auto C) {
            if (scaled)
                f(P, C, std::true_type{});
            else
                f(P, C, std::false_type{});
        };
        // Counts 1 and 2 get their own instances, and any other count uses C = 0, which takes the
        // count at run time. With seven precisions and two scaling cases this makes 42 instances
        // per caller.
        if (channels == 1) return withScaling(ChannelsConstant<1>{});
        if (channels == 2) return withScaling(ChannelsConstant<2>{});
        withScaling(ChannelsConstant<0>{});
    };
    switch (p) {
        case Precision::Char:
            return withChannels(PrecisionConstant<Precision::Char>{});
        case Precision::UChar:
            return withChannels(PrecisionConstant<Precision::UChar>{});
        case Precision::UShort:
            return withChannels(PrecisionConstant<Precision::UShort>{});
        case Precision::ULong:
            return withChannels(PrecisionConstant<Precision::ULong>{});
        case Precision::Short:
            return withChannels(PrecisionConstant<Precision::Short>{});
        case Precision::Bit24:
            return withChannels(PrecisionConstant<Precision::Bit24>{});
        case Precision::Float:
            return withChannels(PrecisionConstant<Precision::Float>{});
    }
}

}  // namespace

// Every decoder inlined into one function cloned for AVX2: a channel read for the evaluation
// goes through here sample by sample. Clang (the fuzzing build) refuses flatten on a cloned
// function, and the programs are built with g++.
#if defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#else
__attribute__((target_clones("avx2", "default"), flatten))
#endif
void decodeChannel(
    const unsigned char* b, std::size_t frames, std::size_t channels, Precision p,
    std::size_t which, double* out, double scale, double offset) {
    // Rejects a channel past the frame width, or a mean of anything but two channels, before any
    // byte is read.
    if (which > channels || (which == 0 && channels != 2))
        rt::error("decodeChannel: no such channel.");
    // Each generic lambda parameter is an integral_constant, so .value turns it back into a
    // template argument.
    withDecoder(p, channels, scale, offset, [&](auto P, auto C, auto Scaled) {
        decodeChannelAs<P.value, C.value, Scaled.value>(b, frames, channels, which, out, scale,
                                                        offset);
    });
}

void decodeFrames(const unsigned char* b, std::size_t frames, std::size_t channels, Precision p,
                  double* out, std::size_t column, double scale, double offset) {
    withDecoder(p, channels, scale, offset, [&](auto P, auto C, auto Scaled) {
        decodeFramesAs<P.value, C.value, Scaled.value>(b, frames, channels, out, column, scale,
                                                       offset);
    });
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif

namespace {

// Integer types round half away from zero and saturate; NaN gives 0.
std::int64_t toInteger(double x, double lo, double hi) {
    // For example, 2.5 becomes 3, -2.5 becomes -3, and 300 clamps to hi. NaN is caught first
    // because every comparison with it is false, so the clamps below could not catch it.
    if (std::isnan(x)) return 0;
    x = std::round(x);
    if (x < lo) x = lo;
    if (x > hi) x = hi;
    return static_cast<std::int64_t>(x);
}

// u gathers the encoded bits, and the loop at the end writes its low precisionBytes bytes, low
// byte first; the 1-byte types return early.
void encode(double x, Precision p, unsigned char* b) {
    std::uint32_t u = 0;
    switch (p) {
        case Precision::Char:
        case Precision::UChar:
            b[0] = static_cast<unsigned char>(toInteger(x, 0, 255));
            return;
        case Precision::UShort:
            u = static_cast<std::uint32_t>(toInteger(x, 0, 65535));
            break;
        case Precision::Short:
            u = static_cast<std::uint32_t>(toInteger(x, -32768, 32767));
            break;
        case Precision::ULong:
            u = static_cast<std::uint32_t>(toInteger(x, 0, 4294967295.0));
            break;
        case Precision::Bit24:
            // A negative value wraps into u as two's complement, so -1 gives 0xFFFFFFFF and the
            // loop keeps FF FF FF.
            u = static_cast<std::uint32_t>(toInteger(x, -8388608, 8388607));
            break;
        case Precision::Float: {
            float f = static_cast<float>(x);
            std::memcpy(&u, &f, sizeof u);
            break;
        }
    }
    for (std::size_t i = 0; i < precisionBytes(p); ++i)
        b[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Reads up to count values in blocks; a short read sets the end-of-file flag.
std::size_t readValues(int fid, OpenFile& f, double* out, std::size_t count, Precision p) {
    // Works in blocks of 65536 values, so the byte buffer stays bounded however large count is.
    // Bytes of a trailing partial value are consumed but not decoded: with 6 bytes left, a float
    // read yields 1 value.
    const std::size_t w = precisionBytes(p);
    constexpr std::size_t block = 1 << 16;
    std::vector<unsigned char> buf(std::min(count, block) * w);
    std::size_t done = 0;
    while (done < count) {
        std::size_t want = std::min(count - done, block);
        std::size_t got = readBytes(fid, f, buf.data(), want * w);
        std::size_t values = got / w;
        // Decodes a single channel, so the column distance of 0 is never used as an offset.
        decodeFrames(buf.data(), values, 1, p, out + done, 0);
        done += values;
        // A short block ends the read; readBytes has already set eof.
        if (got < want * w) break;
    }
    return done;
}

// Opens without blocking on a FIFO that has no reader; a folder is refused.
int openForWriting(const std::string& name, char kind, bool plus, std::string& why, int* error) {
    // kind 'r' reaches here only with '+', so it opens read-write without creating or truncating.
    // 'w' and 'a' create with mode 0666 as filtered by the umask.
    int flags = (plus ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (kind == 'r') flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (kind == 'w') flags |= O_CREAT | O_TRUNC;
    if (kind == 'a') flags |= O_CREAT | O_APPEND;
    const int fd = ::open(name.c_str(), flags, 0666);
    struct stat st {};
    int err = fd < 0 ? errno : 0;
    // A folder that opened at all is reported as EISDIR and closed below.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
    const int fl = fd >= 0 && err == 0 ? ::fcntl(fd, F_GETFL) : -1;
    // Blocking mode is restored only once the descriptor is known to be good, so later writes wait
    // normally; if either fcntl call fails, the descriptor is closed.
    if (err == 0 && (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)) err = errno;
    if (err == 0) return fd;
    if (fd >= 0) ::close(fd);
    why = std::strerror(err);
    *error = err;
    return -1;
}

}  // namespace

// Names match exactly, case included.
Precision precisionFromName(const std::string& name) {
    static const std::map<std::string, Precision> names{
        {"char", Precision::Char},   {"uchar", Precision::UChar}, {"ushort", Precision::UShort},
        {"ulong", Precision::ULong}, {"short", Precision::Short}, {"bit24", Precision::Bit24},
        {"float", Precision::Float}};
    auto it = names.find(name);
    if (it == names.end()) throw Error("Invalid precision \"" + name + "\".");
    return it->second;
}

std::size_t precisionBytes(Precision p) {
    switch (p) {
        case Precision::Char:
        case Precision::UChar:
            return 1;
        case Precision::UShort:
        case Precision::Short:
            return 2;
        case Precision::Bit24:
            return 3;
        case Precision::ULong:
        case Precision::Float:
            return 4;
    }
    return 1;
}

OpenResult fopen(const std::string& name, const std::string& permission,
                 const std::string& machineFormat) {
    // Every failure returns r with fid -1 and a message rather than throwing.
    OpenResult r;
    if (machineFormat != "l" && machineFormat != "ieee-le" && machineFormat != "n" &&
        machineFormat != "native") {
        r.message = "Invalid machine format \"" + machineFormat + "\".";
        return r;
    }
    std::string mode;
    bool plus = false, writes = false;
    // The first character picks the kind, followed by any mix of 'b' and 't' and at most one '+'.
    // For example, "rb+" gives mode "r+b" with writes true, and "r++" is refused.
    if (!permission.empty()) {
        char kind = permission[0];
        bool ok = kind == 'r' || kind == 'w' || kind == 'a';
        for (std::size_t i = 1; i < permission.size() && ok; ++i) {
            char c = permission[i];
            if (c == '+' && !plus)
                plus = true;
            else if (c != 'b' && c != 't')
                ok = false;
        }
        if (ok) {
            mode = std::string(1, kind) + (plus ? "+b" : "b");
            // Only a plain "r" (with b or t) takes the read-only path through openRegularFile.
            writes = kind != 'r' || plus;
        }
    }
    if (mode.empty()) {
        r.message = "Invalid permission \"" + permission + "\".";
        return r;
    }
    std::string why;
    const int fd = writes ? openForWriting(name, permission[0], plus, why, &r.error)
                          : openRegularFile(name, why, &r.error);
    // fdopen takes over the descriptor on success; when it fails the descriptor is still open, so
    // it is closed here.
    std::FILE* fp = fd >= 0 ? ::fdopen(fd, mode.c_str()) : nullptr;
    if (fd >= 0 && !fp) {
        r.error = errno;
        why = std::strerror(errno);
        ::close(fd);
    }
    if (!fp) {
        r.message = "Cannot open \"" + name + "\": " + why;
        return r;
    }
    // Unbuffered writes let fwrite report what really reached the file (a full disk).
    if (writes) std::setvbuf(fp, nullptr, _IONBF, 0);
    // Takes the lowest free id from 3 up, so closed ids are reused: with 3 and 5 open, the next
    // file gets 4.
    int fid = 3;
    while (table().count(fid)) ++fid;
    table()[fid] = OpenFile{fp, name, false};
    r.fid = fid;
    return r;
}

// The entry is erased even when std::fclose reports an error, since the stream cannot be used
// afterwards, and the id becomes free for fopen.
int fclose(int fid) {
    OpenFile& f = get(fid);
    int rc = std::fclose(f.fp);
    table().erase(fid);
    return rc == 0 ? 0 : -1;
}

bool isOpen(int fid) { return table().count(fid) != 0; }

std::string filename(int fid) { return get(fid).name; }

std::size_t freadInto(int fid, double* out, std::size_t count, Precision p) {
    return readValues(fid, get(fid), out, count, p);
}

std::size_t freadBytes(int fid, void* out, std::size_t count) {
    return readBytes(fid, get(fid), out, count);
}

// Swaps in the new observer and returns the old one, so a caller can put it back when done.
ReadObserver setReadObserver(ReadObserver o) { return std::exchange(observer(), std::move(o)); }

std::vector<double> fread(int fid, std::size_t count, Precision p) {
    OpenFile& f = get(fid);
    const std::size_t w = precisionBytes(p);
    // Size the buffer by what the file holds, so a huge count never allocates more.
    std::int64_t rem = remainingBytes(f);
    // A file with no size starts with one block, and a regular file starts with exactly what it
    // can hold. For example, 90 bytes left read as float give a hint of 22 values.
    std::size_t hint = rem < 0 ? std::min<std::size_t>(count, 1 << 16)
                               : std::min<std::size_t>(count, static_cast<std::size_t>(rem) / w);
    std::vector<double> out(hint);
    std::size_t done = readValues(fid, f, out.data(), hint, p);
    // Loops only while the last read filled the buffer, the caller wants more and no short read
    // happened; a hint of 0 enters the loop at once. In the 90-byte example, the next block reads
    // the last 2 bytes, decodes nothing, sets eof and stops at 22.
    while (done == out.size() && done < count && !f.eof) {
        // Past the size we knew of: read on in blocks until the end shows.
        std::size_t step = std::min<std::size_t>(count - done, 1 << 16);
        out.resize(done + step);
        done += readValues(fid, f, out.data() + done, step, p);
    }
    out.resize(done);
    return out;
}

Eigen::MatrixXd freadMatrix(int fid, std::size_t rows, std::size_t cols, Precision p,
                            std::size_t* countRead) {
    get(fid);
    if (rows == 0 || cols == 0) {
        if (countRead) *countRead = 0;
        return Eigen::MatrixXd(rows, cols);
    }
    // rows * cols would overflow when cols > all / rows, so that case reads to the end instead.
    std::size_t count = cols > all / rows ? all : rows * cols;
    std::vector<double> v = fread(fid, count, p);
    if (countRead) *countRead = v.size();
    // For example, a 3 x 4 request that reads 7 values gives ceil(7 / 3) = 3 columns. The copy
    // fills them in Eigen's default column order, and the two cells after the seventh stay 0.
    std::size_t outCols = v.size() == count ? cols : (v.size() + rows - 1) / rows;
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(rows, outCols);
    std::copy(v.begin(), v.end(), m.data());
    return m;
}

std::size_t fwrite(int fid, const double* values, std::size_t count, Precision p) {
    OpenFile& f = get(fid);
    const std::size_t w = precisionBytes(p);
    constexpr std::size_t block = 1 << 16;
    // Values are encoded one block at a time into a single reused buffer.
    std::vector<unsigned char> buf(std::min(count, block) * w);
    std::size_t done = 0;
    while (done < count) {
        std::size_t n = std::min(count - done, block);
        for (std::size_t i = 0; i < n; ++i) encode(values[done + i], p, buf.data() + i * w);
        std::size_t put = std::fwrite(buf.data(), 1, n * w, f.fp);
        // Only whole values count: if 6 of the 8 bytes of two floats reach the file, the count is
        // 1. Writes are unbuffered, so put reflects what reached the file.
        done += put / w;
        if (put < n * w) break;
    }
    return done;
}

std::size_t fwrite(int fid, const std::vector<double>& values, Precision p) {
    return fwrite(fid, values.data(), values.size(), p);
}

int fseek(int fid, std::int64_t offset, SeekOrigin origin) {
    OpenFile& f = get(fid);
    struct stat st {};
    // The size comes from fstat on each call, so a target may be exactly the end but never past
    // it.
    if (fstat(fileno(f.fp), &st) != 0) return -1;
    const std::int64_t size = st.st_size;
    std::int64_t base = 0;
    if (origin == SeekOrigin::Current)
        base = ftello(f.fp);
    else if (origin == SeekOrigin::End)
        base = size;
    // A failing ftello gives a negative base and fails the seek.
    if (base < 0) return -1;
    // Overflow-safe: a target outside [0, size] fails and leaves the position alone.
    if (offset < -base || offset > size - base) return -1;
    // Every origin becomes an absolute SEEK_SET target. For example, with size 100 and position
    // 40, Current with -50 fails because -50 < -40, while End with 0 moves to 100.
    if (fseeko(f.fp, static_cast<off_t>(base + offset), SEEK_SET) != 0) return -1;
    // eof is cleared only after the move succeeds, so a failed seek leaves the flag as it was.
    f.eof = false;
    return 0;
}

std::int64_t ftell(int fid) {
    OpenFile& f = get(fid);
    return ftello(f.fp);
}

bool feof(int fid) { return get(fid).eof; }

}  // namespace rt
