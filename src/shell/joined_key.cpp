/*
 * Joins the parts into one key, each part prefixed by its length.
 */
#include "shell/joined_key.h"

namespace shell {

std::u16string joined_key(std::initializer_list<std::u16string_view> parts) {
    std::u16string out;
    for (std::u16string_view p : parts) {
        // The decimal digits are ASCII, so each one widens unchanged.
        for (char c : std::to_string(p.size())) out += static_cast<char16_t>(c);
        out += u':';
        out += p;
    }
    return out;
}

}  // namespace shell
