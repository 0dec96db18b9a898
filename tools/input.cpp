/*
 * Turns a byte stream of delimited text into checked lines, then into typed input values.
 * LineReader delivers non-blank lines with their numbers. The first of them goes through
 * read_layout, which settles the separator and what each column holds; the Layout it fills must
 * then be handed to read_state for every later line. Both rest on split_line for quoting and
 * trimming. Problems come back as text that names the source and line, and an empty string means
 * success.
 */
#include "input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "message.h"
#include "suggest.h"

namespace hydrix::cli {
namespace {

// Only spaces and tabs count as blank. Once b is found, a last non-blank character must exist too,
// so the second search needs no check of its own.
std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Changes ASCII letters only, independent of the locale; the bytes of UTF-8 sequences are 0x80 or
// above and stay as they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

constexpr std::size_t read_size = 65536;

// The sentence for a text that is not UTF-8 (or not text at all).
std::string not_utf8(const std::string& source, const char* what) {
    return source + " is " + what +
           ": save it as UTF-8 (a spreadsheet's \"CSV UTF-8\"; or iconv -f UTF-16 -t UTF-8)";
}

} // namespace

LineReader::LineReader(std::FILE* in, std::string source)
    : in_(in), source_(std::move(source)), buffer_(read_size) {}

// The next byte, or EOF at the end or on a read error (error_ says which).
int LineReader::get() {
    if (pos_ == end_) {
        if (eof_)
            return EOF;
        // fread returns less than it was asked for only at the end or on an error, so a short
        // block sets eof_ and saves another read. The bytes it did bring are still handed out
        // first.
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
        pos_ = 0;
        if (end_ < buffer_.size()) {
            eof_ = true;
            if (std::ferror(in_))
                error_ = "cannot read " + source_ + ": " + std::strerror(errno);
        }
        // Marks count only at the very start of the stream, so started_ limits this test to the
        // first block. That block is full unless the stream ended or failed, so no mark can be cut
        // in two.
        if (!started_) {
            started_ = true;
            // Byte-order marks: UTF-32 first, whose little-endian mark begins
            // with that of UTF-16.
            const auto at = [this](std::size_t i, unsigned char c) {
                return i < end_ && static_cast<unsigned char>(buffer_[i]) == c;
            };
            if (at(0, 0xFF) && at(1, 0xFE) && at(2, 0) && at(3, 0))
                error_ = not_utf8(source_, "UTF-32 text");
            else if (at(0, 0) && at(1, 0) && at(2, 0xFE) && at(3, 0xFF))
                error_ = not_utf8(source_, "UTF-32 text");
            else if ((at(0, 0xFF) && at(1, 0xFE)) || (at(0, 0xFE) && at(1, 0xFF)))
                error_ = not_utf8(source_, "UTF-16 text");
            else if (at(0, 0xEF) && at(1, 0xBB) && at(2, 0xBF))
                pos_ = 3;
            // Emptying the buffer along with eof_ makes this call and each later one return EOF,
            // so no byte of a refused text gets out.
            if (!error_.empty()) {
                eof_ = true;
                end_ = pos_;
            }
        }
        // Still nothing to give: the stream was empty, ended exactly at a block's edge, held only
        // a UTF-8 mark, or was refused.
        if (pos_ == end_)
            return EOF;
    }
    // Without the cast a byte 0xFF in a signed char would become -1, which is commonly the value
    // of EOF.
    return static_cast<unsigned char>(buffer_[pos_++]);
}

// Gathers bytes from get() up to a line end. An error is final: error_ is tested on entry, so
// later calls keep returning false.
bool LineReader::next(std::string& line, std::size_t& number) {
    for (;;) {
        if (!error_.empty())
            return false;
        line.clear();
        int c = get();
        if (c == EOF)
            return false;
        // Blank lines are counted too, although they are not returned, so the numbers match what
        // an editor shows.
        ++number_;
        while (c != EOF && c != '\n' && c != '\r') {
            if (c == 0) {
                error_ = not_utf8(source_ + " line " + std::to_string(number_),
                                  "not plain text (it holds NUL bytes, as UTF-16 or UTF-32 "
                                  "text does)");
                return false;
            }
            // Tested before the byte is added: a line of exactly max_line_bytes passes and the
            // next byte refuses it. This also bounds the memory a text without line ends can take.
            if (line.size() == max_line_bytes) {
                error_ = source_ + " line " + std::to_string(number_) + " is longer than " +
                         std::to_string(max_line_bytes) + " bytes";
                return false;
            }
            line += static_cast<char>(c);
            c = get();
        }
        if (c == '\r') {
            // CRLF, or a lone CR ending the line: a byte after it that is
            // not LF begins the next line.
            const int d = get();
            // Stepping back is possible even when the CR closed a block: get() has refilled the
            // buffer and moved pos_ from 0 to 1. At EOF pos_ did not move, so there is nothing to
            // undo.
            if (d != '\n' && d != EOF)
                --pos_;
        }
        // A read error can arrive with the last bytes of a block; the line they form may be cut
        // short, so it is dropped.
        if (!error_.empty())
            return false;
        if (trim(line).empty())
            continue;
        number = number_;
        return true;
    }
}

bool split_line(const std::string& line, char sep, std::vector<std::string>& fields) {
    // Starting with one empty field makes n separators give n + 1 fields, and an empty line one
    // field.
    fields.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character; the extra step of i
            // keeps the second from closing the field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            // A quote may open anywhere in a field, not just at its start: a"b,c"d gives the
            // single field ab,cd.
            quoted = true;
        } else if (c == sep) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& f : fields)
        f = trim(f);
    return !quoted;
}

char guess_separator(const std::string& header) {
    char best = ',';
    std::ptrdiff_t most = 0;
    for (const char c : {',', ';', '\t'}) {
        const std::ptrdiff_t n = std::count(header.begin(), header.end(), c);
        // The strict comparison lets the earlier candidate win a tie: a;b,c has one of each and
        // gives the comma.
        if (n > most) {
            best = c;
            most = n;
        }
    }
    return best;
}

void split_header(const std::string& field, std::string& name, std::string& unit) {
    const std::size_t open = field.find('[');
    const std::size_t close = field.rfind(']');
    // Without a bracket pair in the right order the whole field is the name. Otherwise the first [
    // and the last ] bound the unit: in "tc [K]" they stand at 3 and 5, which leaves "K".
    if (open == std::string::npos || close == std::string::npos || close < open) {
        name = trim(field);
        unit.clear();
        return;
    }
    name = trim(field.substr(0, open));
    unit = trim(field.substr(open + 1, close - open - 1));
}

std::string read_layout(const std::string& header, std::size_t number, char sep,
                        const std::string& source, const std::vector<std::string>& names,
                        const std::vector<Quantity>& quantities,
                        const std::vector<std::string>& skipped, Layout& layout) {
    const std::string at = source + " line " + std::to_string(number) + ": ";
    layout = Layout{};
    layout.sep = sep != 0 ? sep : guess_separator(header);
    if (!split_line(header, layout.sep, layout.fields))
        return at + "a quote is not closed";
    // A spreadsheet's trailing separator (p;tc;) leaves empty cells at the end.
    while (layout.fields.size() > 1 && layout.fields.back().empty())
        layout.fields.pop_back();
    // Every column starts as passed through with no unit; the loop below overwrites only those it
    // recognises.
    layout.input.assign(layout.fields.size(), Layout::passed);
    layout.unit.assign(layout.fields.size(), nullptr);
    std::vector<bool> found(names.size(), false);
    std::vector<std::string> others; // the columns passed through, for a suggestion
    for (std::size_t f = 0; f < layout.fields.size(); ++f) {
        std::string name, unit;
        split_header(layout.fields[f], name, unit);
        // Only the header's side is lowered, so `names` and `skipped` must be given in lower case
        // to match.
        const std::string key = lower(name);
        const auto it = std::find(names.begin(), names.end(), key);
        if (it == names.end()) {
            if (std::find(skipped.begin(), skipped.end(), key) != skipped.end())
                layout.input[f] = Layout::skipped;
            else if (!name.empty())
                others.push_back(name);
            continue;
        }
        const std::size_t k = static_cast<std::size_t>(it - names.begin());
        // Each input may have one column, otherwise the later one would silently overwrite the
        // value of the earlier in read_state.
        if (found[k])
            return at + "column " + quote(names[k]) + " appears twice";
        found[k] = true;
        layout.input[f] = k;
        layout.unit[f] = find_unit(quantities[k], unit);
        if (layout.unit[f] == nullptr)
            return at + unknown_unit(quantities[k], unit, layout.fields[f]);
    }
    for (std::size_t k = 0; k < names.size(); ++k)
        if (!found[k]) {
            std::string all;
            for (const std::string& n : names)
                all += (all.empty() ? "" : ", ") + n;
            std::string like;
            // Takes the first passed-through column that nearest() relates to the missing name,
            // spelled as in the header.
            for (const std::string& o : others)
                if (like.empty() && !nearest(o, {names[k]}).empty())
                    like = o;
            return at + "no column " + names[k] + " (the header needs " + all + ")" +
                   (like.empty() ? "" : "; is " + quote(like) + " the column " + names[k] + "?");
        }
    return {};
}

std::string read_state(const Layout& layout, const std::string& line, std::size_t number,
                       const std::string& source, const std::vector<std::string>& names,
                       const std::vector<Quantity>& quantities, std::vector<std::string>& fields,
                       std::vector<Typed>& state) {
    const std::string at = source + " line " + std::to_string(number) + ": ";
    // An empty state together with an empty return value tells the caller that the line holds
    // none, so old values must not linger.
    state.clear();
    if (!split_line(line, layout.sep, fields))
        return at + "a quote is not closed";
    // A line of empty fields (a spreadsheet's trailing rows) holds no state.
    if (std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return f.empty(); }))
        return {};
    // Only empty fields beyond the header's width are dropped: under a 6-column header a line of 8
    // fields whose last two are empty fits, while a ninth filled field would not.
    while (fields.size() > layout.fields.size() && fields.back().empty())
        fields.pop_back();
    if (fields.size() != layout.fields.size())
        return at + std::to_string(fields.size()) + " field" + (fields.size() == 1 ? "" : "s") +
               ", the header has " + std::to_string(layout.fields.size());
    // The layout gives each input exactly one column, so the loop fills every element, whatever
    // the order of the columns.
    state.resize(names.size());
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const std::size_t k = layout.input[f];
        if (k == Layout::passed || k == Layout::skipped)
            continue;
        // Works on a copy, because `fields` must keep the text as written for the columns and
        // cells the caller shows.
        std::string text = fields[f];
        if (layout.sep != ',')
            std::replace(text.begin(), text.end(), ',', '.');
        if (std::string err = parse_typed(text, quantities[k], layout.unit[f], state[k]);
            !err.empty()) {
            // Inputs parsed before the bad one are discarded, so a failed line never leaves a
            // half-filled state.
            state.clear();
            return at + names[k] + ": " + err;
        }
    }
    return {};
}

} // namespace hydrix::cli
