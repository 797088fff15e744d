#include "tables/table_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>

#include "runtime/value/num2str.h"
#include "runtime/value/str2num.h"
#include "runtime/value/text_ops.h"
#include "runtime/value/value.h"

namespace tables {

namespace {

// A Latin-1 character as a 16-bit one.
char16_t unit(char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); }

std::u16string widened(std::string_view latin1) {
    std::u16string out(latin1.size(), u' ');
    std::transform(latin1.begin(), latin1.end(), out.begin(), [](char c) { return unit(c); });
    return out;
}

// The order sortrows gives lower-cased blank-padded rows: a shorter text reads as if blanks
// followed it.
bool padded_less(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;  // most names share a long start
        const char16_t x = rt::lower(unit(a[i])), y = rt::lower(unit(b[i]));
        if (x != y) return x < y;
    }
    for (std::size_t i = n; i < a.size(); ++i)
        if (const char16_t x = rt::lower(unit(a[i])); x != u' ') return x < u' ';
    for (std::size_t i = n; i < b.size(); ++i)
        if (const char16_t y = rt::lower(unit(b[i])); y != u' ') return u' ' < y;
    return false;
}

// Every list row carries its columns' padding, so a long list pads a column no wider than its
// share of this many characters; a longer entry then pushes only the rest of its own row to
// the right, instead of widening every row (and the list's memory and layout time with it).
constexpr std::size_t kColumnBudget = 1'000'000;
constexpr std::size_t kLeastColumn = 40;

// The number of a field such as "-12.5", ".5" or "3.": what almost every table holds, read
// without the expression reader (it gives the same double: both round correctly); nullopt
// for anything else, which that reader decides.
std::optional<double> plain_decimal(std::u16string_view field) {
    char text[64];
    if (field.empty() || field.size() >= sizeof text) return std::nullopt;
    std::size_t digits = 0, points = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char16_t c = field[i];
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.')
            ++points;
        else if (c != u'-' || i != 0)
            return std::nullopt;
        text[i] = static_cast<char>(c);
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double x = 0;
    const auto [end, error] = std::from_chars(text, text + field.size(), x);
    if (error != std::errc() || end != text + field.size()) return std::nullopt;
    return x;
}

// A raw row's four fields, within it: 16-bit as a list keeps them, Latin-1 as a file holds them.
template <class Char>
using Fields = std::array<std::basic_string_view<Char>, 4>;

// The fields of a raw row; nullopt unless it is four fields each ended by ";" (blanks may
// follow the last).
template <class Char>
std::optional<Fields<Char>> raw_fields(std::basic_string_view<Char> row) {
    Fields<Char> fields;
    std::size_t start = 0;
    for (auto& field : fields) {
        const std::size_t semi = row.find(Char(';'), start);
        if (semi == row.npos) return std::nullopt;
        field = row.substr(start, semi - start);
        start = semi + 1;
    }
    if (row.find_first_not_of(Char(' '), start) != row.npos) return std::nullopt;
    return fields;
}

// Appends the entry's line; false when the file could not hold one of its fields.
bool append_line(std::string& bytes, const Fields<char16_t>& e) {
    for (const auto& f : e) {
        if (!storable(f)) return false;
        for (char16_t c : f) bytes += static_cast<char>(c);
        bytes += ';';
    }
    bytes += '\n';
    return true;
}

// Appends the line of a raw row; false when it is no entry or the file could not hold it.
bool append_row(std::string& bytes, std::u16string_view row) {
    const auto fields = raw_fields(row);
    return fields && append_line(bytes, *fields) && bytes.size() <= kMaxBytes;
}

// The entries as read.
TableText table_text(const std::vector<Entry>& entries) {
    TableText t;
    for (const Entry& e : entries) {
        t.starts.push_back(static_cast<std::uint32_t>(t.text.size()));
        for (const auto& f : e) {
            for (char16_t c : f) t.text += static_cast<char>(c);
            t.text += ';';
        }
        t.text += '\n';
    }
    return t;
}

}  // namespace

bool TableReader::read(std::string_view bytes) {
    // Past the bound, no byte is looked at: the fault is the first past it, unless an
    // earlier one.
    const bool over = bytes.size() > kMaxBytes - bytes_;
    if (over) bytes = bytes.substr(0, kMaxBytes - bytes_);
    bytes_ += bytes.size();
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (fault_) return false;
        if (line_ > kMaxLines) {
            fail(TableFault::TooManyLines);
            return false;
        }
        if (bytes[at] == '\n') {
            end_line();
            ++at;
            continue;
        }
        if (bytes[at] == ';') {
            end_field();
            ++at;
            continue;
        }
        // The field's characters up to the next ";" or line end, as far as a field may hold.
        std::size_t end = at;
        while (end < bytes.size() && bytes[end] != ';' && bytes[end] != '\n') ++end;
        const std::size_t take = std::min(end - at, kMaxFieldLength - run_);
        if (fields_ < 4) {
            field_.append(bytes.substr(at, take));
        } else if (take > 0 && !unless_last_) {
            unless_last_ = TableFault{TableFault::NotAnEntry, line_};
        }
        run_ += take;
        at += take;
        if (at < end) fail(TableFault::LongField);
    }
    if (over) fail(line_ > kMaxLines ? TableFault::TooManyLines : TableFault::TooLarge);
    return !fault_;
}

void TableReader::end_field() {
    if (unless_last_) fault_ = unless_last_;
    if (fields_ == 4 || field_.find('\r') != std::string::npos) fail(TableFault::NotAnEntry);
    if (fault_) return;
    // An entry cut short is refused at its line's end or the file's: only whole ones stay.
    if (fields_ == 0) table_.starts.push_back(static_cast<std::uint32_t>(table_.text.size()));
    if (++fields_ < 4) {
        table_.text.append(field_).append(1, ';');
    } else {
        // A number's text is ASCII, anything else stays as it stood.
        for (char16_t c : table_number(widened(field_))) table_.text += static_cast<char>(c);
        table_.text.append(";\n");
    }
    field_.clear();
    run_ = 0;
}

void TableReader::end_line() {
    // Fewer than four fields: one of them would hold the line break.
    if (fields_ != 0 && fields_ != 4) return fail(TableFault::NotAnEntry);
    if (fields_ == 0 && !unless_last_) unless_last_ = TableFault{TableFault::NotAnEntry, line_};
    ++line_;
    fields_ = 0;
    field_.clear();
    run_ = 0;
}

TableTextRead TableReader::finish_text() {
    if (fields_ != 0 && fields_ != 4) fail(TableFault::NotAnEntry);
    if (fault_) return *fault_;
    return std::move(table_);
}

TableRead TableReader::finish() {
    TableTextRead read = finish_text();
    if (const auto* fault = std::get_if<TableFault>(&read)) return *fault;
    const TableText& t = std::get<TableText>(read);
    std::vector<Entry> entries;
    entries.reserve(t.size());
    for (std::size_t k = 0; k < t.size(); ++k) {
        const Fields<char> f = *raw_fields(t.row(k));
        entries.push_back({widened(f[0]), widened(f[1]), widened(f[2]), widened(f[3])});
    }
    return entries;
}

std::string_view TableText::row(std::size_t k) const {
    const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
    return std::string_view(text).substr(starts[k], end - 1 - starts[k]);
}

TableRead parse_table(std::string_view bytes) {
    TableReader r;
    r.read(bytes);
    return r.finish();
}

std::u16string format_number(std::u16string_view field) {
    if (const std::optional<double> x = plain_decimal(field)) {
        // What num2str gives with "%0.3f": both round the exact value.
        char buf[400];
        const auto end = std::to_chars(buf, buf + sizeof buf, *x, std::chars_format::fixed, 3);
        return std::u16string(buf, end.ptr);
    }
    const rt::Value x = rt::str2num(std::u16string(field));
    if (x.numel() != 1 || x.isComplex()) return u"";
    return rt::utf16(rt::num2str(x.scalar(), "%0.3f"));
}

std::u16string table_number(std::u16string_view field) {
    std::u16string n = format_number(field);
    return n.empty() ? std::u16string(field) : n;
}

ArrangedText arrange_text(TableText table) {
    const std::size_t n = table.size();
    const std::size_t cap = std::max(kLeastColumn, kColumnBudget / std::max<std::size_t>(n, 1));
    const auto fields = [](auto row) {
        return raw_fields(row).value_or(Fields<typename decltype(row)::value_type>{});
    };
    // The columns' widths, and the names' lengths for the sort (a field's fits in 16 bits).
    std::array<std::size_t, 3> width{};
    std::vector<std::uint16_t> name_length(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Fields<char> f = fields(table.row(k));
        for (std::size_t i = 0; i < 3; ++i) width[i] = std::max(width[i], f[i].size());
        name_length[k] = static_cast<std::uint16_t>(f[0].size());
    }
    for (std::size_t& w : width) w = std::min(w, cap) + 2;
    const auto display_size = [&](const auto& f) {
        std::size_t size = f[3].size();
        for (std::size_t i = 0; i < 3; ++i) size += std::max(width[i], f[i].size() + 2);
        return size;
    };

    ArrangedText a;
    a.order.resize(n);
    std::iota(a.order.begin(), a.order.end(), std::size_t{0});
    const auto name = [&](std::size_t k) {
        return std::string_view(table.text).substr(table.starts[k], name_length[k]);
    };
    std::stable_sort(a.order.begin(), a.order.end(),
                     [&](std::size_t x, std::size_t y) { return padded_less(name(x), name(y)); });
    name_length = {};

    // The raw rows in that order, where each starts, and the display's size.
    a.raw.resize(table.text.size());
    std::vector<std::uint32_t> starts;
    starts.reserve(n);
    std::size_t chars = 0;
    auto out = a.raw.begin();
    for (std::size_t k : a.order) {
        const std::string_view row = table.row(k);
        starts.push_back(static_cast<std::uint32_t>(out - a.raw.begin()));
        chars += display_size(fields(row));
        out = std::transform(row.begin(), row.end(), out, unit);
        *out++ = u'\n';
    }
    // Sorted: a long table is not held three times over. (Assigning an empty text would keep
    // the old one's storage.)
    { const TableText gone = std::move(table); }

    // The display rows, each at its final size and all in one piece.
    a.display.reserve(n, chars);
    std::u16string row;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t end = k + 1 < n ? starts[k + 1] : a.raw.size();
        const Fields<char16_t> f =
            fields(std::u16string_view(a.raw).substr(starts[k], end - 1 - starts[k]));
        row.clear();
        for (std::size_t i = 0; i < 3; ++i)
            row.append(f[i]).append(std::max(width[i], f[i].size() + 2) - f[i].size(), u' ');
        a.display.push_back(row.append(f[3]));
    }
    return a;
}

Arranged arrange(const std::vector<Entry>& entries) {
    ArrangedText packed = arrange_text(table_text(entries));
    Arranged a;
    a.order = std::move(packed.order);
    std::u16string_view rest = packed.raw;
    for (std::size_t k = 0; k < packed.display.size(); ++k) {
        a.display.push_back(packed.display.row(k));
        a.raw.emplace_back(next_row(rest));
    }
    return a;
}

std::u16string raw_row(const Entry& e) {
    std::u16string row;
    row.reserve(e[0].size() + e[1].size() + e[2].size() + e[3].size() + 4);
    for (const auto& f : e) row.append(f).append(1, u';');
    return row;
}

std::u16string_view next_row(std::u16string_view& text) {
    const std::size_t end = std::min(text.find(u'\n'), text.size());
    const std::u16string_view row = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    return row;
}

std::size_t row_count(std::u16string_view text) {
    const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), u'\n'));
    return feeds + (text.empty() || text.back() == u'\n' ? 0 : 1);
}

std::u16string_view nth_row(std::u16string_view text, std::size_t k) {
    for (; k > 0; --k) text.remove_prefix(text.find(u'\n') + 1);
    return next_row(text);
}

std::optional<Entry> split_raw_row(std::u16string_view row) {
    const auto fields = raw_fields(row);
    if (!fields) return std::nullopt;
    Entry e;
    std::copy(fields->begin(), fields->end(), e.begin());
    return e;
}

bool storable(std::u16string_view field) {
    return field.size() <= kMaxFieldLength &&
           std::none_of(field.begin(), field.end(), [](char16_t c) {
               return c == u';' || c == u'\n' || c == u'\r' || c > 0xFF;
           });
}

std::optional<std::string> encode_table(const std::vector<Entry>& entries) {
    if (entries.size() > kMaxLines) return std::nullopt;
    std::string bytes;
    for (const Entry& e : entries)
        if (!append_line(bytes, {e[0], e[1], e[2], e[3]}) || bytes.size() > kMaxBytes)
            return std::nullopt;
    return bytes;
}

std::optional<std::string> encode_text(std::initializer_list<std::u16string_view> texts) {
    std::size_t size = 0, rows = 0;
    for (const auto& text : texts) size += text.size() + 1;
    std::string bytes;
    bytes.reserve(std::min(size, kMaxBytes + 1));
    for (std::u16string_view text : texts)
        while (!text.empty())
            if (++rows > kMaxLines || !append_row(bytes, next_row(text))) return std::nullopt;
    return bytes;
}

}  // namespace tables
