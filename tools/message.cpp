/*
 * Makes typed text fit for a one-line message. quote() picks how much to show, escaped() rewrites
 * what could disturb the line, and both use utf8_length to step over whole characters.
 */
#include "message.h"

#include <cstdio>

namespace hydrix::cli {
namespace {

void escape_byte(std::string& out, unsigned char c) {
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\0':
        out += "\\0";
        return;
    default:
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned int>(c));
        out += buf;
    }
}

// Characters (not bytes) of `s` shown before the ellipsis.
constexpr std::size_t shown_characters = 40;

} // namespace

// A byte below 0x80 gives 0 here, so escaped and quote deal with ASCII before they call.
std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto byte = [&s](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n = 0;
    unsigned int low = 0x80, high = 0xBF; // the allowed range of the second byte
    // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // After 0xE0 a second byte below 0xA0 would be overlong, and after 0xED one above 0x9F
        // would be a surrogate.
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // The same for four bytes: 0xF0 needs 0x90 or more, and 0xF4 above 0x8F would pass
        // U+10FFFF.
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first so that no byte past the end is read.
    if (i + n > s.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < n; ++k)
        if ((byte(i + k) & 0xC0U) != 0x80U)
            return 0;
    return n;
}

std::string escaped(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F)
                escape_byte(out, c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t n = utf8_length(s, i);
        // Only the one bad byte is escaped and decoding resumes at the next, so readable text
        // after it is kept.
        if (n == 0) {
            escape_byte(out, c);
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string quote(std::string_view s) {
    // Cut by characters of the text as typed, so that no escape or UTF-8
    // sequence is split.
    std::size_t end = 0, characters = 0;
    // An invalid byte counts as one character. The limit applies before escaping, so the result
    // can be longer: 40 newlines become 80 characters. Exactly 40 characters get no ellipsis.
    while (end < s.size() && characters < shown_characters) {
        const std::size_t n = static_cast<unsigned char>(s[end]) < 0x80 ? 1 : utf8_length(s, end);
        end += n == 0 ? 1 : n;
        ++characters;
    }
    return "'" + escaped(s.substr(0, end)) + (end < s.size() ? "...'" : "'");
}

} // namespace hydrix::cli
