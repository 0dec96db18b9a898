// Tables of the command-line program: one row per state, written as it is
// computed (no table sits in memory whole), as aligned text, CSV or JSON.
#ifndef HYDRIX_TOOLS_TABLE_H
#define HYDRIX_TOOLS_TABLE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace hydrix::cli {

enum class Format { text, csv, json };

struct Style {
    Format format = Format::text;
    char sep = ',';             // between CSV fields
    bool ascii = false;         // headers and statuses in ASCII: degC, m3, Pa s
    bool bom = false;           // a UTF-8 byte-order mark first (text and CSV)
    bool decimal_comma = false; // numbers as 45,2 (text and CSV whose separator is not a comma)
};

// A write to the output that failed (a full disk, a closed pipe): errno.
struct WriteFailed {
    int error;
};

// Where a table goes. The first `hold` bytes are kept back, so that a bad
// input found in the first rows of a file leaves nothing on the output; after
// that, the text goes out in pieces of that size. A failed write throws
// WriteFailed, so that nothing more is computed for an output that is gone.
class Sink {
  public:
    explicit Sink(std::FILE* out, std::size_t hold = std::size_t{1} << 20);
    void put(std::string_view s);
    void flush();                             // everything, through to the file
    bool written() const { return written_; } // has anything gone out?
    void discard() { buffer_.clear(); }       // drops what has not

  private:
    void write_out();
    std::FILE* out_;
    std::size_t hold_;
    std::string buffer_;
    bool written_ = false;
};

struct Column {
    std::string name;
    std::string unit; // empty for a column of words (the phase)
};

// One cell of a row: a number, or a word where `text` is set (a phase, or a
// field of an input file passed through as it was). A cell that is
// not shown (its procedure failed or did not write it) prints as "-" in text,
// empty in CSV and null in JSON, never as a number. `status` is that of the
// procedure that made it; `range` which of its row's ranges it belongs to.
struct Cell {
    double value = 0.0;
    bool shown = false;
    std::int32_t status = 0;
    const char* text = nullptr;
    unsigned range = 0;
};

// What the last columns of a row say: the status of its procedures, in words
// ("ok", "extrapolated: above 350 °C", or the meaning of a failure), and in
// JSON the status code, its meaning and the validity ("inside", the reason
// the state lies outside its range, or null where it is not known).
struct RowStatus {
    std::int32_t status = 0;
    std::string text;
    std::string validity;
};

// Writes the header on construction, then one line per row.
class TableWriter {
  public:
    TableWriter(Sink& out, Style style, std::string title, std::vector<Column> columns);
    void row(const std::vector<Cell>& cells, const RowStatus& status);
    void finish();

  private:
    void put(const std::string& s);
    std::string number(double v, bool exact) const;
    Sink& out_;
    Style style_;
    std::vector<Column> columns_;
    std::vector<int> widths_;
    bool first_row_ = true;
};

// `s` with the few non-ASCII signs of units in ASCII (°C -> degC, m³ -> m3).
std::string ascii_text(const std::string& s);

// Header text of a column: "rho [kg/m³]", or the name alone.
std::string header_text(const Column& c);

} // namespace hydrix::cli

#endif
