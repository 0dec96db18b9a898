// States from a CSV file (a spreadsheet's column of states): a header naming
// the inputs, each with an optional unit ("p [bar],tc [°C]"), then one state
// per line. The file is read line by line as the table is written, so its
// length costs no memory.
#ifndef HYDRIX_TOOLS_INPUT_H
#define HYDRIX_TOOLS_INPUT_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "units.h"

namespace hydrix::cli {

// The longest line read, in bytes: a spreadsheet's row of states is far
// shorter; a file without line ends (or not text) is refused at this length.
constexpr std::size_t max_line_bytes = 65536;

// The lines of a text stream, one at a time. Lines end at LF, CRLF or a lone
// CR (old spreadsheet exports); a UTF-8 byte-order mark is dropped. Text in
// UTF-16 or UTF-32 (its byte-order mark, or NUL bytes) is refused with what
// it is and how to save it as UTF-8.
class LineReader {
  public:
    LineReader(std::FILE* in, std::string source);
    // The next line into `line` with its number (from 1); false at the end
    // of the text or on an error, which error() then holds.
    bool next(std::string& line, std::size_t& number);
    const std::string& error() const { return error_; }
    const std::string& source() const { return source_; }

  private:
    int get();
    std::FILE* in_;
    std::string source_, error_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, end_ = 0, number_ = 0;
    bool started_ = false, eof_ = false;
};

// Splits one line at `sep` outside quotes ("a,b", "say ""x""") and trims
// each field; false when a quote is left open.
bool split_line(const std::string& line, char sep, std::vector<std::string>& fields);

// The most frequent of , ; and tab in a header line (a comma when none).
char guess_separator(const std::string& header);

// "p [bar]" -> name "p", unit "bar"; "p" -> unit "".
void split_header(const std::string& field, std::string& name, std::string& unit);

// What each column of a file holds: one of the table's inputs (found by its
// name without regard to case, with the unit of its header), a column of the
// program's own output passed over (a table hydrix wrote reads back), or
// anything else (an ID, a name, a note), which passes through to the output
// unchanged and in its place.
struct Layout {
    char sep = ',';
    std::vector<std::string> fields; // the header as written, trailing empty cells dropped
    std::vector<std::size_t> input;  // per field: the input it holds, or `passed` / `skipped`
    std::vector<const Unit*> unit;   // per field holding an input: the header's unit
    static constexpr std::size_t passed = static_cast<std::size_t>(-1);
    static constexpr std::size_t skipped = static_cast<std::size_t>(-2);
};

// The layout of `header` (line `number`), whose separator is `sep` (0: from
// the header). Every input needs a column. Errors name `source` and the line.
std::string read_layout(const std::string& header, std::size_t number, char sep,
                        const std::string& source, const std::vector<std::string>& names,
                        const std::vector<Quantity>& quantities,
                        const std::vector<std::string>& skipped, Layout& layout);

// The fields of one line and the inputs in them (in the order of `names`),
// a bare number in the unit of its header. Where the separator is not a
// comma a comma in a number is its decimal mark (45,2). Returns an empty
// string, or what is wrong with the line.
std::string read_state(const Layout& layout, const std::string& line, std::size_t number,
                       const std::string& source, const std::vector<std::string>& names,
                       const std::vector<Quantity>& quantities, std::vector<std::string>& fields,
                       std::vector<Typed>& state);

} // namespace hydrix::cli

#endif
