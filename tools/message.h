// Text of the one line a bad input gets on standard error: what the person
// typed, shown so that it can neither break the line nor flood the terminal.
#ifndef HYDRIX_TOOLS_MESSAGE_H
#define HYDRIX_TOOLS_MESSAGE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace hydrix::cli {

// The length of the valid UTF-8 sequence that begins at s[i] (1 to 4), or 0
// where none does (overlong forms, surrogates and code points above
// U+10FFFF are not valid). i < s.size().
std::size_t utf8_length(std::string_view s, std::size_t i);

// `s` with every control character and every byte that is not part of valid
// UTF-8 written as an escape (\n, \t, \r, \0, \xNN); the rest unchanged.
std::string escaped(std::string_view s);

// A value as typed, in quotes, escaped, and cut to its first 40 characters
// followed by "..." when it is longer: 'abc', '20\nxx', '1111111...'.
std::string quote(std::string_view s);

} // namespace hydrix::cli

#endif
