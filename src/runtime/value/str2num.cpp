/*
 * Parses text of numbers written like a bracketed matrix literal into a column-major matrix of
 * doubles, or an empty Value when the text is no such thing. Parser is a recursive descent: body
 * reads rows and elements, expr handles + and -, term handles * and /, unary handles leading
 * signs, power handles ^, and primary reads parentheses, nested brackets, names and numbers. A
 * failure sets failed_ and every level returns at once, so nothing unwinds by exception. A shared
 * depth count bounds the recursion, and multiply caps the size of its products.
 */
#include "runtime/value/str2num.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace rt {

namespace {

// Limits that keep a hostile text from exhausting the stack or the memory.
constexpr std::size_t kMaxLength = 1 << 20;
constexpr int kMaxDepth = 200;
// Only multiply checks this, against the product's r times c, before it allocates.
constexpr std::size_t kMaxElements = 10'000'000;

struct Mat {
    std::size_t r = 0, c = 0;
    std::vector<double> d;  // column-major
    static Mat scalar(double x) { return {1, 1, {x}}; }
    // An empty Mat has no elements. Concatenation drops it, so an empty row or "[]" inside a list
    // adds nothing.
    bool empty() const { return d.empty(); }
    bool isScalar() const { return d.size() == 1; }
};

// A failed parse is no exception: its cost must not grow with the depth it failed at, since
// callers read many texts that are no numbers (a table's every row).
std::optional<Mat> elementwise(const Mat& a, const Mat& b, double (*op)(double, double)) {
    // A scalar on either side is broadcast. For example, [1 2]+10 gives [11 12]. Two scalars take
    // b's shape, which is 1x1 either way.
    if (a.isScalar() || b.isScalar() || (a.r == b.r && a.c == b.c)) {
        const Mat& shape = a.isScalar() ? b : a;
        Mat out{shape.r, shape.c, std::vector<double>(shape.d.size())};
        for (std::size_t i = 0; i < out.d.size(); ++i)
            out.d[i] = op(a.isScalar() ? a.d[0] : a.d[i], b.isScalar() ? b.d[0] : b.d[i]);
        return out;
    }
    return std::nullopt;
}

std::optional<Mat> multiply(const Mat& a, const Mat& b) {
    if (a.isScalar() || b.isScalar())
        return elementwise(a, b, [](double x, double y) { return x * y; });
    // For example, [1 2]*[3;4] is 1x2 times 2x1: j=0, k=0 adds 1*3 and k=1 adds 2*4, giving the
    // 1x1 result 11.
    if (a.c != b.r || a.r * b.c > kMaxElements) return std::nullopt;
    Mat out{a.r, b.c, std::vector<double>(a.r * b.c, 0.0)};
    for (std::size_t j = 0; j < b.c; ++j)
        for (std::size_t k = 0; k < a.c; ++k) {
            const double y = b.d[j * b.r + k];
            for (std::size_t i = 0; i < a.r; ++i) out.d[j * a.r + i] += a.d[k * a.r + i] * y;
        }
    return out;
}

// Holds a reference to the text, which must outlive the parser.
class Parser {
public:
    explicit Parser(const std::u16string& s) : s_(s) {}

    // nullopt when the text is no number or list of numbers.
    std::optional<Mat> parseAll() {
        Mat m = body(u'\0');
        // Text left over after the top-level body, such as "1]", makes the whole parse fail.
        if (failed_ || i_ != s_.size()) return std::nullopt;
        return m;
    }

private:
    const std::u16string& s_;
    std::size_t i_ = 0;
    int depth_ = 0;
    int parens_ = 0;  // parentheses open inside the innermost brackets
    bool failed_ = false;

    // Ends the parse: every caller returns at once.
    Mat fail() {
        failed_ = true;
        return {};
    }
    Mat checked(std::optional<Mat> m) { return m ? std::move(*m) : fail(); }

    // Past the end this returns NUL, which body takes as the end marker.
    char16_t peek(std::size_t k = 0) const { return i_ + k < s_.size() ? s_[i_ + k] : u'\0'; }
    static bool blank(char16_t c) { return c == u' ' || c == u'\t'; }
    static bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool letter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    bool skipBlanks() {
        const std::size_t start = i_;
        while (blank(peek())) ++i_;
        return i_ != start;
    }
    bool startsOperand(char16_t c) const {
        return digit(c) || c == u'.' || letter(c) || c == u'(' || c == u'[' || c == u'+' ||
               c == u'-';
    }

    // Counts nesting across body, expr, term, unary and primary. The destructor gives the level
    // back on every return path.
    struct Guard {
        explicit Guard(int& d) : d_(d) { ++d_; }
        ~Guard() { --d_; }
        bool tooDeep() const { return d_ > kMaxDepth; }
        int& d_;
    };

    // Rows of elements up to `close` (']' or the end of the text).
    Mat body(char16_t close) {
        Guard g(depth_);
        if (g.tooDeep()) return fail();
        // Inside new brackets the blank-before-sign split applies again, even within parentheses:
        // "([1 -2])" holds two elements.
        const int savedParens = parens_;
        parens_ = 0;
        std::vector<Mat> rows;
        std::vector<Mat> row;
        auto endRow = [&] {
            rows.push_back(checked(hcat(row)));
            row.clear();
        };
        for (;;) {
            skipBlanks();
            const char16_t c = peek();
            // A NUL inside the text is not taken as its end. It then fails as a non-operand.
            if (c == close && (close != u'\0' || i_ == s_.size())) break;
            // A semicolon, a newline or a carriage return ends a row. Empty rows vanish in vcat,
            // so "1;;2" is 2x1.
            if (c == u';' || c == u'\n' || c == u'\r') {
                ++i_;
                endRow();
                if (failed_) return {};
                continue;
            }
            if (c == u',') {
                if (row.empty()) return fail();  // ",1" has no first element
                ++i_;
                skipBlanks();
                if (!startsOperand(peek())) return fail();
                continue;
            }
            if (!startsOperand(c)) return fail();
            row.push_back(expr());
            if (failed_) return {};
            // The next element needs a separator: a comma, a row end or blanks.
            const bool spaced = skipBlanks();
            const char16_t n = peek();
            // Rejects elements that touch, such as "2pi" or "1(2)". A sign can only be seen here
            // after blanks, because expr consumes it otherwise.
            if (!spaced && startsOperand(n) && n != u'+' && n != u'-') return fail();
        }
        endRow();
        if (failed_) return {};
        parens_ = savedParens;
        return checked(vcat(rows));
    }

    // Storage is column-major, so appending a part's data appends its columns. Every nonempty part
    // must have the same row count.
    static std::optional<Mat> hcat(const std::vector<Mat>& parts) {
        Mat out;
        for (const Mat& p : parts) {
            if (p.empty()) continue;
            if (out.empty()) {
                out = p;
                continue;
            }
            if (p.r != out.r) return std::nullopt;
            out.c += p.c;
            out.d.insert(out.d.end(), p.d.begin(), p.d.end());
        }
        return out;
    }

    // Interleaves the parts column by column. For example, rows {1,2} and {3,4} give d =
    // {1,3,2,4}, the matrix [1 2;3 4].
    static std::optional<Mat> vcat(const std::vector<Mat>& parts) {
        std::vector<const Mat*> used;
        for (const Mat& p : parts)
            if (!p.empty()) used.push_back(&p);
        if (used.empty()) return Mat{};
        const std::size_t c = used[0]->c;
        std::size_t r = 0;
        for (const Mat* p : used) {
            if (p->c != c) return std::nullopt;
            r += p->r;
        }
        Mat out{r, c, {}};
        out.d.reserve(r * c);
        for (std::size_t j = 0; j < c; ++j)
            for (const Mat* p : used)
                for (std::size_t i = 0; i < p->r; ++i) out.d.push_back(p->d[j * p->r + i]);
        return out;
    }

    // In a list, "1 -2" holds two elements while "1 - 2" and "1-2" hold one.
    bool elementBoundary() const {
        if (parens_ > 0) return false;
        std::size_t k = i_;
        if (k == 0 || !blank(s_[k - 1])) return false;
        return k + 1 < s_.size() && !blank(s_[k + 1]);
    }

    Mat expr() {
        Guard g(depth_);
        if (g.tooDeep()) return fail();
        Mat a = term();
        for (;;) {
            if (failed_) return {};
            const std::size_t save = i_;
            skipBlanks();
            const char16_t c = peek();
            if ((c != u'+' && c != u'-') || elementBoundary()) {
                // Giving the blanks back lets body see them as the separator before the next
                // element.
                i_ = save;
                return a;
            }
            ++i_;
            skipBlanks();
            const Mat b = term();
            if (failed_) return {};
            a = checked(c == u'+' ? elementwise(a, b, [](double x, double y) { return x + y; })
                                  : elementwise(a, b, [](double x, double y) { return x - y; }));
        }
    }

    Mat term() {
        Guard g(depth_);
        if (g.tooDeep()) return fail();
        Mat a = unary();
        for (;;) {
            if (failed_) return {};
            const std::size_t save = i_;
            skipBlanks();
            const char16_t c = peek();
            if (c != u'*' && c != u'/') {
                i_ = save;
                return a;
            }
            ++i_;
            skipBlanks();
            const Mat b = unary();
            if (failed_) return {};
            if (c == u'*') {
                a = checked(multiply(a, b));
            } else {
                // The divisor must be a scalar. Matrix divided by matrix fails.
                if (!b.isScalar()) return fail();
                a = checked(elementwise(a, b, [](double x, double y) { return x / y; }));
            }
        }
    }

    // A sign applies to the whole power, so "-2^2" is -4. Repeated signs recurse, so "--3" is 3.
    Mat unary() {
        Guard g(depth_);
        if (g.tooDeep()) return fail();
        const char16_t c = peek();
        if (c == u'+' || c == u'-') {
            ++i_;
            skipBlanks();
            Mat a = unary();
            if (c == u'-')
                for (double& x : a.d) x = -x;
            return a;
        }
        return power();
    }

    // "^" binds tighter than a leading sign and runs left to right; its exponent may
    // carry a sign ("2^-1").
    Mat power() {
        Mat a = primary();
        for (;;) {
            if (failed_) return {};
            const std::size_t save = i_;
            skipBlanks();
            if (peek() != u'^') {
                i_ = save;
                return a;
            }
            ++i_;
            skipBlanks();
            double sign = 1;
            // Signs on the exponent are folded together, so "2^--1" is 2 and "2^-1" is 0.5.
            while (peek() == u'+' || peek() == u'-') {
                if (peek() == u'-') sign = -sign;
                ++i_;
                skipBlanks();
            }
            const Mat b = primary();
            if (failed_ || !a.isScalar() || !b.isScalar()) return fail();
            // Powers run left to right: "2^3^2" is (2^3)^2, which is 64.
            a = Mat::scalar(std::pow(a.d[0], sign * b.d[0]));
        }
    }

    Mat primary() {
        Guard g(depth_);
        if (g.tooDeep()) return fail();
        const char16_t c = peek();
        if (c == u'(') {
            ++i_;
            // While this count is positive, a blank before a sign does not start a new element.
            ++parens_;
            skipBlanks();
            Mat a = expr();
            if (failed_) return {};
            skipBlanks();
            if (peek() != u')') return fail();
            ++i_;
            --parens_;
            return a;
        }
        if (c == u'[') {
            ++i_;
            Mat a = body(u']');
            // If body stopped at the end of the text, peek returns NUL here and the unclosed
            // bracket fails.
            if (failed_ || peek() != u']') return fail();
            ++i_;
            return a;
        }
        if (letter(c)) {
            std::size_t k = i_;
            while (k < s_.size() && (letter(s_[k]) || digit(s_[k]) || s_[k] == u'_')) ++k;
            const std::u16string name = s_.substr(i_, k - i_);
            i_ = k;
            // A word is letters, digits and underscores. Only these names are accepted, and any
            // other word fails.
            if (name == u"pi") return Mat::scalar(3.141592653589793);
            if (name == u"Inf" || name == u"inf") return Mat::scalar(INFINITY);
            if (name == u"NaN" || name == u"nan") return Mat::scalar(NAN);
            return fail();
        }
        return number();
    }

    Mat number() {
        std::string t;
        auto digits = [&] {
            std::size_t n = 0;
            while (digit(peek())) {
                t.push_back(static_cast<char>(peek()));
                ++i_;
                ++n;
            }
            return n;
        };
        // At least one digit is needed before or after the point: ".5" and "5." parse, "." fails.
        // An exponent written with d or D is rewritten as 'e' for strtod.
        std::size_t n = digits();
        if (peek() == u'.') {
            t.push_back('.');
            ++i_;
            n += digits();
        }
        if (n == 0) return fail();
        if (peek() == u'e' || peek() == u'E' || peek() == u'd' || peek() == u'D') {
            t.push_back('e');
            ++i_;
            if (peek() == u'+' || peek() == u'-') {
                t.push_back(static_cast<char>(peek()));
                ++i_;
            }
            if (digits() == 0) return fail();
        }
        // The buffer holds only digits, a point, 'e' and a sign, so strtod reads all of it. An
        // exponent too large gives HUGE_VAL, which is infinity.
        return Mat::scalar(std::strtod(t.c_str(), nullptr));
    }
};

}  // namespace

Value str2num(const std::u16string& text) {
    // Texts longer than kMaxLength are rejected before any parsing.
    if (text.size() > kMaxLength) return Value();
    try {
        Parser p(text);
        std::optional<Mat> m = p.parseAll();
        // A text whose result is empty, such as "" or "[]", gives an empty Value, just as a failed
        // parse does.
        if (!m || m->empty()) return Value();
        return Value::matrix(m->r, m->c, std::move(m->d));
    } catch (const std::bad_alloc&) {
        return Value();
    }
}

Value str2num(const std::string& utf8Text) { return str2num(utf16(utf8Text)); }

Value str2num(const char* utf8Text) { return str2num(std::string(utf8Text ? utf8Text : "")); }

Value str2num(const Value& text) {
    if (!text.isChar()) return Value();
    if (text.rows() <= 1) return str2num(text.charData());
    // A char matrix is read row by row, as separate rows of the result.
    std::u16string joined;
    // Each row ends with a newline, so the last one leaves an empty row that vcat drops. Rows with
    // different element counts fail in vcat.
    for (const auto& r : text.rowTexts()) joined += r + u"\n";
    return str2num(joined);
}

// Accepts only one real, finite number, either numeric or logical. NaN, Inf, complex values and
// other sizes give nullopt.
std::optional<double> oneNumber(const Value& v) {
    if (!(v.isNumeric() || v.isLogical()) || v.numel() != 1 || v.isComplex()) return std::nullopt;
    const double x = v.scalar();
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

}  // namespace rt
