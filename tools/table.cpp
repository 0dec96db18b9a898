/*
 * Turns rows of cells into aligned text, CSV or JSON and passes the bytes to a buffered output.
 * TableWriter writes the header when constructed, one record per call of row, and the closing
 * brackets in finish, which only JSON needs. Its text passes through its own put, where units may
 * be turned to ASCII, and then into the Sink, which holds it until enough has gathered. The caller
 * must call flush on the Sink after finish, or the tail of the table stays in the buffer.
 */
#include "table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <utility>

#include "hydrix_ext.h"
#include "message.h"

namespace hydrix::cli {
namespace {

// Text columns hold %.6g of any double ("-1.23457e-05") without widening.
constexpr int min_text_width = 12;

// Columns on a terminal: UTF-8 continuation bytes take no room.
int display_width(const std::string& s) {
    // Counts the bytes that start a character: "°C" is three bytes but two columns, so padding by
    // byte count would shift the columns.
    int w = 0;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U)
            ++w;
    return w;
}

const char* non_finite(double v) {
    if (std::isnan(v))
        return "nan";
    return v > 0 ? "inf" : "-inf";
}

// Six significant digits for reading.
std::string text_number(double v) {
    if (!std::isfinite(v))
        return non_finite(v);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The shortest text that reads back as the same double, for CSV and JSON.
std::string exact_number(double v) {
    if (!std::isfinite(v))
        return non_finite(v);
    char buf[32];
    // The shortest form of a double needs at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer is large enough. to_chars writes no terminating null, hence the string is
    // built from the two pointers.
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, ptr) : std::string("nan");
}

// Quotes a field only when it holds a quote, a line break or the separator, and doubles the quotes
// inside: a"b becomes "a""b". With ';' as separator, a field with a comma stays bare.
std::string csv_field(const std::string& s, char sep) {
    if (s.find_first_of(std::string("\"\n\r") + sep) == std::string::npos)
        return s;
    std::string q = "\"";
    for (const char c : s) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

// A JSON string: control characters escaped, and a byte that is not UTF-8
// (a field of a file saved in Windows-1252) as U+FFFD, so that the document
// stays valid JSON whatever a passed-through field holds.
std::string json_string(const std::string& s) {
    std::string q = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned int>(c));
            q += buf;
            ++i;
        } else if (c < 0x80) {
            q += static_cast<char>(c);
            // A length of 0 is taken to mean that no valid character starts here. Then a single
            // byte is replaced and the scan resumes at the next one, so one bad byte does not
            // swallow the good text after it.
            ++i;
        } else if (const std::size_t n = utf8_length(s, i); n > 0) {
            q.append(s, i, n);
            i += n;
        } else {
            q += "\uFFFD";
            ++i;
        }
    }
    return q + "\"";
}

} // namespace

std::string ascii_text(const std::string& s) {
    static const std::pair<const char*, const char*> signs[] = {
        {"\u00b0", "deg"}, {"\u00b3", "3"}, {"\u00b2", "2"}, {"\u00b7", " "}, {"\u00b5", "u"}};
    std::string r;
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        // Tries each sign at the current byte; near the end of s, compare sees a shorter piece and
        // does not match. A replaced sign advances by its full byte length, so no continuation
        // byte is left behind.
        for (const auto& [from, to] : signs)
            if (s.compare(i, std::char_traits<char>::length(from), from) == 0) {
                r += to;
                i += std::char_traits<char>::length(from);
                replaced = true;
                break;
            }
        if (!replaced)
            r += s[i++];
    }
    return r;
}

std::string header_text(const Column& c) {
    return c.unit.empty() ? c.name : c.name + " [" + c.unit + "]";
}

Sink::Sink(std::FILE* out, std::size_t hold) : out_(out), hold_(hold) {}

// Sends the whole buffer once it reaches hold_, so a piece may be longer than hold_ by part of the
// last text added.
void Sink::put(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= hold_)
        write_out();
}

void Sink::write_out() {
    if (buffer_.empty())
        return;
    errno = 0;
    const std::size_t n = std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    // Set before the count is checked, because a failed write may still have put some bytes out.
    written_ = true;
    if (n != buffer_.size()) {
        // Emptied before the throw, so that a later flush does not send the same text again.
        buffer_.clear();
        throw WriteFailed{errno};
    }
    buffer_.clear();
}

void Sink::flush() {
    write_out();
    errno = 0;
    if (std::fflush(out_) != 0 || std::ferror(out_))
        throw WriteFailed{errno};
}

// Row calls exact_number directly for JSON, so a decimal comma cannot get into a JSON number.
std::string TableWriter::number(double v, bool exact) const {
    std::string s = exact ? exact_number(v) : text_number(v);
    if (style_.decimal_comma)
        std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

void TableWriter::put(const std::string& s) {
    out_.put(style_.ascii ? ascii_text(s) : s);
}

TableWriter::TableWriter(Sink& out, Style style, std::string title, std::vector<Column> columns)
    : out_(out), style_(style), columns_(std::move(columns)) {
    if (style_.bom && style_.format != Format::json)
        put("\xEF\xBB\xBF");
    switch (style_.format) {
    case Format::text:
        for (const Column& c : columns_) {
            const std::string h = header_text(c);
            // Measured after the ASCII conversion, which changes the width: "°C" takes two
            // columns, "degC" four.
            const int w = display_width(style_.ascii ? ascii_text(h) : h);
            widths_.push_back(w > min_text_width ? w : min_text_width);
            put(std::string(static_cast<std::size_t>(widths_.back() - w), ' ') + h + "  ");
        }
        put("status\n");
        break;
    case Format::csv:
        for (const Column& c : columns_)
            put(csv_field(header_text(c), style_.sep) + style_.sep);
        put("status\n");
        break;
    case Format::json:
        put("{\"table\": " + json_string(title) + ", \"columns\": [");
        for (std::size_t i = 0; i < columns_.size(); ++i)
            put(std::string(i ? ", " : "") + "{\"name\": " + json_string(columns_[i].name) +
                ", \"unit\": " + json_string(columns_[i].unit) + "}");
        put("], \"rows\": [");
        break;
    }
}

// Needs at least one cell per column, in column order, since cells are indexed by column without a
// check. The record is built whole and then put once.
void TableWriter::row(const std::vector<Cell>& cells, const RowStatus& status) {
    std::string line;
    switch (style_.format) {
    case Format::text:
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const Cell& c = cells[i];
            // Shown is tested before text, so a hidden cell prints "-" even when it carries a
            // word.
            const std::string s = !c.shown ? "-" : c.text ? c.text : number(c.value, false);
            line += std::string(
                        static_cast<std::size_t>(std::max(0, widths_[i] - display_width(s))), ' ') +
                    s + "  ";
        }
        line += status.text + "\n";
        break;
    case Format::csv:
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const Cell& c = cells[i];
            if (c.shown)
                line += c.text ? csv_field(c.text, style_.sep) : number(c.value, true);
            line += style_.sep;
        }
        line += csv_field(status.text, style_.sep) + "\n";
        break;
    case Format::json:
        // The comma goes before each record but the first, as the writer cannot know whether
        // another row will follow.
        line = first_row_ ? "\n{" : ",\n{";
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const Cell& c = cells[i];
            // JSON has no nan or infinity, so a shown number that is not finite becomes null,
            // although text and CSV print it as a word.
            const bool number = c.shown && !c.text && std::isfinite(c.value);
            line += json_string(columns_[i].name) + ": " +
                    (c.shown && c.text ? json_string(c.text)
                     : number          ? exact_number(c.value)
                                       : std::string("null")) +
                    ", ";
        }
        line += "\"status\": " + std::to_string(status.status) +
                ", \"meaning\": " + json_string(hydrix_status_meaning(status.status)) +
                ", \"validity\": " +
                (status.validity.empty() ? std::string("null") : json_string(status.validity)) +
                "}";
        break;
    }
    put(line);
    first_row_ = false;
}

void TableWriter::finish() {
    if (style_.format == Format::json)
        put("\n]}\n");
}

} // namespace hydrix::cli
