// A list of texts held back to back in one string: a long list (a list control's entries)
// costs its characters and one number a row, not a value and its allocations for every row.
// While every character is Latin-1 (as in the system's own files) each takes one byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/value/value.h"

namespace rt {

class TextRows {
public:
    // Room for `rows` rows of `chars` characters in all, so that filling makes no copies.
    void reserve(std::size_t rows, std::size_t chars);
    void push_back(std::u16string_view row);

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::size_t length(std::size_t r) const { return ends_[r] - begin(r); }
    // Row r's characters in place: Latin-1 bytes, or 16-bit units once a row needed them.
    std::variant<std::string_view, std::u16string_view> chars(std::size_t r) const;
    std::u16string row(std::size_t r) const;

    // The rows as the run-time's list of texts: a column cell of one text each.
    Value cell() const;

private:
    std::size_t begin(std::size_t r) const { return r == 0 ? 0 : ends_[r - 1]; }

    std::string latin1_;    // while every row is Latin-1
    std::u16string units_;  // after
    bool wide_ = false;
    std::vector<std::size_t> ends_;  // where each row ends
};

}  // namespace rt
