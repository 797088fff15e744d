// One text from several, for keys that findobj matches exactly (the result cache's lines, a
// diagram's runs).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace shell {

// Each part as its length in UTF-16 code units, ":" and the part itself ("3:1.3" "2:25"), so
// that two different lists of parts never give the same text, whatever characters the parts
// hold. Stable within a program run; nothing reads it back but an equal key.
std::u16string joined_key(std::initializer_list<std::u16string_view> parts);

}  // namespace shell
