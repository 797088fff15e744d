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

// The order sortrows gives lower-cased blank-padded rows: a shorter text reads as if blanks
// followed it.
bool padded_less(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;  // most names share a long start
        const char16_t x = rt::lower(a[i]), y = rt::lower(b[i]);
        if (x != y) return x < y;
    }
    for (std::size_t i = n; i < a.size(); ++i)
        if (const char16_t x = rt::lower(a[i]); x != u' ') return x < u' ';
    for (std::size_t i = n; i < b.size(); ++i)
        if (const char16_t y = rt::lower(b[i]); y != u' ') return u' ' < y;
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

// Appends the entry's line; false when the file could not hold one of its fields.
bool append_line(std::string& bytes, const Entry& e) {
    for (const auto& f : e) {
        if (!storable(f)) return false;
        for (char16_t c : f) bytes += static_cast<char>(c);
        bytes += ';';
    }
    bytes += '\n';
    return true;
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
            const std::size_t old = field_.size();
            field_.resize(old + take);
            for (std::size_t i = 0; i < take; ++i)
                field_[old + i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[at + i]));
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
    if (fields_ == 4 || field_.find(u'\r') != std::u16string::npos) fail(TableFault::NotAnEntry);
    if (fault_) return;
    entry_[fields_++] = std::move(field_);
    field_.clear();
    run_ = 0;
    if (fields_ == 4) {
        entry_[3] = table_number(entry_[3]);
        entries_.push_back(std::move(entry_));
        entry_ = {};
    }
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

TableRead TableReader::finish() {
    if (fields_ != 0 && fields_ != 4) fail(TableFault::NotAnEntry);
    if (fault_) return *fault_;
    return std::move(entries_);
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

Arranged arrange(std::vector<Entry> entries) {
    const std::size_t n = entries.size();
    const std::size_t cap = std::max(kLeastColumn, kColumnBudget / std::max<std::size_t>(n, 1));
    std::array<std::size_t, 3> width{};
    for (const Entry& e : entries)
        for (std::size_t f = 0; f < 3; ++f) width[f] = std::max(width[f], e[f].size());
    for (std::size_t& w : width) w = std::min(w, cap) + 2;

    // The names side by side with their places: the sort then reads them in order.
    std::vector<std::pair<std::u16string_view, std::size_t>> names;
    names.reserve(n);
    for (std::size_t k = 0; k < n; ++k) names.emplace_back(entries[k][0], k);
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& x, const auto& y) { return padded_less(x.first, y.first); });
    Arranged a;
    a.order.reserve(n);
    for (const auto& [name, k] : names) a.order.push_back(k);
    names = {};

    a.display.reserve(n);
    a.raw.reserve(n);
    for (std::size_t k : a.order) {
        Entry& e = entries[k];
        std::size_t size = e[3].size();
        for (std::size_t f = 0; f < 3; ++f) size += std::max(width[f], e[f].size() + 2);
        std::u16string row;
        row.reserve(size);
        for (std::size_t f = 0; f < 3; ++f)
            row.append(e[f]).append(std::max(width[f], e[f].size() + 2) - e[f].size(), u' ');
        a.display.push_back(std::move(row.append(e[3])));
        a.raw.push_back(raw_row(e));
        e = {};  // laid out: a long table is not held twice over
    }
    return a;
}

std::u16string raw_row(const Entry& e) {
    std::u16string row;
    row.reserve(e[0].size() + e[1].size() + e[2].size() + e[3].size() + 4);
    for (const auto& f : e) row.append(f).append(1, u';');
    return row;
}

std::optional<Entry> split_raw_row(std::u16string_view row) {
    Entry e;
    std::size_t start = 0;
    for (std::size_t f = 0; f < 4; ++f) {
        const std::size_t semi = row.find(u';', start);
        if (semi == std::u16string_view::npos) return std::nullopt;
        e[f] = std::u16string(row.substr(start, semi - start));
        start = semi + 1;
    }
    if (row.find_first_not_of(u' ', start) != std::u16string_view::npos) return std::nullopt;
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
        if (!append_line(bytes, e) || bytes.size() > kMaxBytes) return std::nullopt;
    return bytes;
}

std::optional<std::string> encode_rows(const std::vector<std::u16string_view>& rows) {
    if (rows.size() > kMaxLines) return std::nullopt;
    std::size_t size = 0;
    for (const auto& row : rows) size += row.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& row : rows) {
        const std::optional<Entry> e = split_raw_row(row);
        if (!e || !append_line(bytes, *e) || bytes.size() > kMaxBytes) return std::nullopt;
    }
    return bytes;
}

}  // namespace tables
