/*
 * Keeps a list of texts in one buffer plus a vector of end offsets, where row r runs from the
 * previous row's end to its own. The buffer is a byte string while every pushed code fits in
 * Latin-1. The first row with a larger code copies all stored bytes into a 16-bit string, and the
 * list stays wide from then on. Every reader switches on the same flag, and cell() turns the rows
 * into a column cell of texts.
 */
#include "runtime/value/text_rows.h"

#include <algorithm>

namespace rt {

void TextRows::reserve(std::size_t rows, std::size_t chars) {
    ends_.reserve(rows);
    if (wide_)
        units_.reserve(chars);
    else
        latin1_.reserve(chars);
}

void TextRows::push_back(std::u16string_view row) {
    const bool latin1 = std::all_of(row.begin(), row.end(), [](char16_t c) { return c <= 0xFF; });
    // Widening happens before the new row is stored, and each byte becomes exactly one 16-bit
    // unit, so the offsets already in ends_ stay valid.
    if (!wide_ && !latin1) {
        units_.reserve(latin1_.capacity() + row.size());
        for (char c : latin1_) units_ += static_cast<char16_t>(static_cast<unsigned char>(c));
        std::string().swap(latin1_);
        wide_ = true;
    }
    if (wide_) {
        units_.append(row);
    } else {
        const std::size_t at = latin1_.size();
        latin1_.resize(at + row.size());
        std::transform(row.begin(), row.end(), latin1_.begin() + static_cast<std::ptrdiff_t>(at),
                       [](char16_t c) { return static_cast<char>(c); });
    }
    ends_.push_back(wide_ ? units_.size() : latin1_.size());
}

std::variant<std::string_view, std::u16string_view> TextRows::chars(std::size_t r) const {
    if (wide_) return std::u16string_view(units_).substr(begin(r), length(r));
    return std::string_view(latin1_).substr(begin(r), length(r));
}

std::u16string TextRows::row(std::size_t r) const {
    if (wide_) return units_.substr(begin(r), length(r));
    const std::string_view bytes = std::string_view(latin1_).substr(begin(r), length(r));
    std::u16string out(bytes.size(), u' ');
    std::transform(bytes.begin(), bytes.end(), out.begin(),
                   [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return out;
}

Value TextRows::cell() const {
    Values items;
    items.reserve(size());
    for (std::size_t r = 0; r < size(); ++r) {
        const std::size_t n = length(r);
        items.push_back(n == 0 ? Value(std::u16string()) : Value::chars(1, n, row(r)));
    }
    return Value::cell(size(), 1, std::move(items));
}

}  // namespace rt
