/*
 * Saves and loads named variables in a binary format, all little-endian. It holds magic bytes, a
 * 32-bit version and variable count, then each variable as name length, name, class code, rows,
 * columns and elements, then a CRC-32 of everything before it. encodeVariables validates every
 * variable before writing a byte, and save hands the whole buffer to saveFileAtomically. load
 * opens through openRegularFile, checks the magic before reading the rest, and decodeVariables
 * walks the bytes with a bounds-checked Reader. Structural problems are thrown as Damaged and
 * turned into a LoadError with a reason at a single catch.
 */
#include "runtime/fileio/varfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <set>

#include "runtime/dispatch/error.h"
#include "runtime/fileio/atomic_file.h"
#include "runtime/fileio/regular_file.h"

namespace rt {
namespace {

constexpr std::array<std::uint8_t, 8> kMagic{0x89, 'R', 'V', 'F', '\r', '\n', 0x1A, '\n'};
// A file of any other version is refused as LaterVersion before its variables are read.
constexpr std::uint32_t kVersion = 1;
// Keeps a name's length within the single length byte that precedes it.
constexpr std::size_t kMaxName = 63;
// Rows and columns a variable may have, empty or not: far more than a parameter file needs,
// and few enough that the rows of any loaded text, even an empty one, can be listed.
constexpr std::size_t kMaxExtent = Value::kMaxListedRows;

// Class codes as stored in the file; elementSize maps them to bytes per element, complex holding a
// real and an imaginary double.
enum Kind : std::uint8_t { kReal = 1, kComplex = 2, kChar = 3, kLogical = 4 };

}  // namespace

// The common reflected CRC-32: a 256-entry table built once on the first call, with an initial
// value and final XOR of all ones.
std::uint32_t variableFileChecksum(const std::uint8_t* p, std::size_t n) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

namespace {

// A letter, then letters, digits and underscores, 1 to 63 characters in all; the same rule guards
// both writing and reading.
bool validName(const std::string& s) {
    if (s.empty() || s.size() > kMaxName) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(s[0])) return false;
    for (char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// ---- writing --------------------------------------------------------------------------

class Writer {
public:
    // Every multi-byte value is emitted low byte first whatever the host's order, and f64 writes
    // the double's raw bits.
    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) { uint(v, 2); }
    void u32(std::uint32_t v) { uint(v, 4); }
    void f64(double d) {
        std::uint64_t bits;
        std::memcpy(&bits, &d, 8);
        uint(bits, 8);
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out_.insert(out_.end(), b, b + n);
    }
    std::vector<std::uint8_t>& data() { return out_; }

private:
    void uint(std::uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> out_;
};

// Throws for anything the format cannot hold. encodeVariables calls it once per variable to
// validate before writing, then again to pick the code.
Kind kindOf(const NamedValue& nv) {
    const Value& v = nv.value;
    if (v.ndims() != 2)
        error("save: variable " + inQuotes(nv.name) + " has more than two dimensions.");
    if (v.rows() > kMaxExtent || v.cols() > kMaxExtent)
        error("save: variable " + inQuotes(nv.name) + " is too large.");
    switch (v.classId()) {
        case ClassId::Double:
            return v.isComplex() ? kComplex : kReal;
        case ClassId::Char:
            return kChar;
        case ClassId::Logical:
            return kLogical;
        default:
            error("save: variable " + inQuotes(nv.name) + " of class " + v.className() +
                  " cannot be saved.");
    }
    return kReal;
}

// ---- reading --------------------------------------------------------------------------

using Reason = LoadError::Reason;

// Thrown only inside decodeVariables' try, where it becomes a LoadError naming the file; the
// reason defaults to BadContent.
struct Damaged {
    explicit Damaged(std::string w, Reason r = Reason::BadContent) : why(std::move(w)), reason(r) {}
    std::string why;
    Reason reason;
};

class Reader {
public:
    Reader(const std::uint8_t* p, std::size_t n) : p_(p), left_(n) {}
    std::size_t left() const { return left_; }
    // Every read goes through take, so no access runs past the n bytes given; running out throws
    // CutShort naming the part being read.
    const std::uint8_t* take(std::size_t n, const char* what) {
        if (n > left_) throw Damaged(std::string("cut short in ") + what, Reason::CutShort);
        const std::uint8_t* at = p_;
        p_ += n;
        left_ -= n;
        return at;
    }
    std::uint8_t u8(const char* what) { return *take(1, what); }
    std::uint32_t u32(const char* what) {
        return static_cast<std::uint32_t>(uint(take(4, what), 4));
    }
    // Assembles n bytes low byte first, so bytes 01 02 give 0x0201.
    static std::uint64_t uint(const std::uint8_t* b, int n) {
        std::uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[i];
        return v;
    }
    static double f64(const std::uint8_t* b) {
        const std::uint64_t bits = uint(b, 8);
        double d;
        std::memcpy(&d, &bits, 8);
        return d;
    }

private:
    const std::uint8_t* p_;
    std::size_t left_;
};

// An unknown code throws here, before rows and columns are used to size anything.
std::size_t elementSize(std::uint8_t kind) {
    switch (kind) {
        case kReal:
            return 8;
        case kComplex:
            return 16;
        case kChar:
            return 2;
        case kLogical:
            return 1;
        default:
            throw Damaged("unknown class code " + std::to_string(kind));
    }
}

NamedValue readVariable(Reader& in) {
    NamedValue nv;
    // A zero length takes no bytes and then fails validName.
    const std::uint8_t len = in.u8("a name");
    const std::uint8_t* name = in.take(len, "a name");
    nv.name.assign(reinterpret_cast<const char*>(name), len);
    if (!validName(nv.name)) throw Damaged("invalid variable name");
    const std::uint8_t kind = in.u8("a class");
    const std::size_t size = elementSize(kind);
    const std::size_t rows = in.u32("a size"), cols = in.u32("a size");
    // Check the element count against the bytes present before allocating anything.
    const std::size_t n = rows * cols;  // at most 2^64 - 2^33 + 1: no overflow
    // Dividing the bytes left, rather than multiplying, keeps this check from overflowing and
    // guarantees that n * size below fits. For example, a 2 x 3 real matrix needs 48 bytes, so
    // with 40 left it is cut short.
    if (n > in.left() / size)
        throw Damaged("variable " + inQuotes(nv.name) + " cut short", Reason::CutShort);
    if (rows > kMaxExtent || cols > kMaxExtent)
        throw Damaged("variable " + inQuotes(nv.name) + " of " + std::to_string(rows) + " x " +
                      std::to_string(cols) + " is larger than " + std::to_string(kMaxExtent) +
                      " in a dimension");
    const std::uint8_t* p = in.take(n * size, "data");

    switch (kind) {
        case kReal:
        case kComplex: {
            // Complex data holds all the real parts first, then all the imaginary parts.
            std::vector<double> re(n), im(kind == kComplex ? n : 0);
            for (std::size_t i = 0; i < n; ++i) re[i] = Reader::f64(p + 8 * i);
            for (std::size_t i = 0; i < im.size(); ++i) im[i] = Reader::f64(p + 8 * (n + i));
            // With no elements the value stays empty but keeps its shape, such as 0 x 3.
            nv.value = (n == 0) ? Value::empty(rows, cols)
                                : Value::matrix(rows, cols, std::move(re), std::move(im));
            break;
        }
        case kChar: {
            std::u16string s(n, u'\0');
            for (std::size_t i = 0; i < n; ++i)
                s[i] = static_cast<char16_t>(Reader::uint(p + 2 * i, 2));
            nv.value = Value::chars(rows, cols, std::move(s));
            break;
        }
        case kLogical: {
            std::vector<double> b(n);
            for (std::size_t i = 0; i < n; ++i) {
                // Any byte above 1 marks damage, since the writer only emits 0 or 1.
                if (p[i] > 1) throw Damaged("logical value other than 0 or 1");
                b[i] = p[i];
            }
            nv.value = Value::logical(rows, cols, std::move(b));
            break;
        }
    }
    return nv;
}

// ---- the file system ------------------------------------------------------------------

[[noreturn]] void refuse(const std::string& path, Reason reason, const std::string& message,
                         int err = 0) {
    throw LoadError(message, path, reason, err);
}

// 0 when all n bytes were read, else the system's error number, or -1 at the file's end.
int readAll(int fd, std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        if (r == 0) return -1;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return 0;
}

}  // namespace

LoadError::LoadError(const std::string& message, std::string path, Reason reason, int systemError)
    : Error(message), path_(std::move(path)), reason_(reason), systemError_(systemError) {}

// Duplicate and invalid names are refused before any byte of the buffer is built.
std::vector<std::uint8_t> encodeVariables(const std::vector<NamedValue>& variables) {
    std::set<std::string> seen;
    for (const NamedValue& nv : variables) {
        if (!validName(nv.name))
            error("save: " + inQuotes(nv.name) + " is not a valid variable name.");
        if (!seen.insert(nv.name).second)
            error("save: variable " + inQuotes(nv.name) + " given twice.");
        kindOf(nv);
    }
    if (variables.size() > std::numeric_limits<std::uint32_t>::max())
        error("save: too many variables.");

    Writer w;
    w.bytes(kMagic.data(), kMagic.size());
    w.u32(kVersion);
    w.u32(static_cast<std::uint32_t>(variables.size()));
    for (const NamedValue& nv : variables) {
        const Value& v = nv.value;
        const Kind kind = kindOf(nv);
        // validName caps names at 63 characters, so the length fits one byte.
        w.u8(static_cast<std::uint8_t>(nv.name.size()));
        w.bytes(nv.name.data(), nv.name.size());
        w.u8(kind);
        w.u32(static_cast<std::uint32_t>(v.rows()));
        w.u32(static_cast<std::uint32_t>(v.cols()));
        switch (kind) {
            case kReal:
                for (double d : v.re()) w.f64(d);
                break;
            case kComplex:
                for (double d : v.re()) w.f64(d);
                for (double d : v.im()) w.f64(d);
                break;
            case kChar:
                for (char16_t c : v.charData()) w.u16(static_cast<std::uint16_t>(c));
                break;
            case kLogical:
                // Any nonzero value, NaN included, is stored as 1.
                for (double d : v.re()) w.u8(d != 0.0 ? 1 : 0);
                break;
        }
    }
    // The checksum covers the magic and everything after it, and is appended last.
    w.u32(variableFileChecksum(w.data().data(), w.data().size()));
    return std::move(w.data());
}

std::vector<NamedValue> decodeVariables(const std::uint8_t* data, std::size_t size,
                                        const std::string& label) {
    const std::string file = "load: " + inQuotes(label);
    // The magic is checked outside the try, so a foreign file is reported as NotAVariableFile
    // rather than as damaged.
    if (size < kMagic.size() || std::memcmp(data, kMagic.data(), kMagic.size()) != 0)
        refuse(label, Reason::NotAVariableFile, file + " is not a variable file.");
    std::vector<NamedValue> out;
    try {
        Reader in(data + kMagic.size(), size - kMagic.size());
        const std::uint32_t version = in.u32("the header");
        if (version != kVersion)
            refuse(label, Reason::LaterVersion,
                   file + " is a variable file of version " + std::to_string(version) +
                       ", which this program cannot read.");
        const std::uint32_t count = in.u32("the header");
        std::set<std::string> seen;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Every variable takes at least 11 bytes, so a forged count ends here quickly.
            out.push_back(readVariable(in));
            if (!seen.insert(out.back().name).second)
                throw Damaged("variable " + inQuotes(out.back().name) + " appears twice");
        }
        // The checksum bytes are taken first, so a file missing them is CutShort and any bytes
        // after them are refused.
        in.take(4, "the checksum");
        if (in.left() != 0) throw Damaged("bytes after the end");
        // Checked last so that a damaged file reports what is wrong with its structure first.
        if (variableFileChecksum(data, size - 4) !=
            static_cast<std::uint32_t>(Reader::uint(data + size - 4, 4)))
            throw Damaged("checksum mismatch", Reason::BadChecksum);
    } catch (const Damaged& d) {
        // The LoadError that refuse throws for a later version is not a Damaged, so it passes
        // through this handler unchanged.
        refuse(label, d.reason, file + " is a damaged variable file (" + d.why + ").");
    }
    return out;
}

void save(const std::string& path, const std::vector<NamedValue>& variables) {
    // Encoding comes first, so an invalid variable throws before the path is touched.
    const std::vector<std::uint8_t> bytes = encodeVariables(variables);
    try {
        saveFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const SaveError& e) {
        // Rethrows what withMessage returns for the message prefixed with "save: ".
        throw e.withMessage(std::string("save: ") + e.what());
    }
}

std::vector<NamedValue> load(const std::string& path) {
    std::string why;
    int err = 0;
    const int fd = openRegularFile(path, why, &err);
    const std::string cannot = "load: cannot read " + inQuotes(path) + ": ";
    // err 0 means something that is not a regular file, such as a FIFO. That case and a folder are
    // NotAFile, and any other system error is CannotRead.
    if (fd < 0)
        refuse(path, err == 0 || err == EISDIR ? Reason::NotAFile : Reason::CannotRead,
               cannot + why + ".", err);
    // Closes the descriptor on every exit, each refuse included.
    struct FdGuard {
        int fd;
        ~FdGuard() { ::close(fd); }
    } guard{fd};

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        refuse(path, Reason::CannotRead, cannot + std::strerror(errno) + ".", errno);
    const std::string notOurs = "load: " + inQuotes(path) + " is not a variable file.";
    // Reads exactly the size fstat reported, so bytes added later are not read.
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    // The magic first, so a large foreign file is never read whole.
    std::vector<std::uint8_t> bytes(std::min(size, kMagic.size()));
    int read = readAll(fd, bytes.data(), bytes.size());
    if (read > 0) refuse(path, Reason::CannotRead, cannot + std::strerror(read) + ".", read);
    // A file shorter than the magic, or one whose first bytes differ, is refused before the rest
    // is read.
    if (read < 0 || bytes.size() < kMagic.size() ||
        std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
        refuse(path, Reason::NotAVariableFile, notOurs);
    // Keeps the magic already read in place and fills the remaining bytes after it.
    bytes.resize(size);
    read = readAll(fd, bytes.data() + kMagic.size(), size - kMagic.size());
    if (read > 0) refuse(path, Reason::CannotRead, cannot + std::strerror(read) + ".", read);
    // The file shrank while it was read.
    if (read < 0)
        refuse(path, Reason::CutShort,
               "load: " + inQuotes(path) + " could not be read to its end.");
    return decodeVariables(bytes.data(), bytes.size(), path);
}

}  // namespace rt
