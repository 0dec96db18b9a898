// Tables of the command-line program: one row per state, written as it is
// computed (a million rows never sit in memory), as aligned text, CSV or JSON.
#ifndef HYDRIX_TOOLS_TABLE_H
#define HYDRIX_TOOLS_TABLE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace hydrix::cli {

enum class Format { text, csv, json };

struct Style {
    Format format = Format::text;
    char sep = ',';     // between CSV fields
    bool ascii = false; // headers and statuses in ASCII: degC, m3, Pa s
    bool bom = false;   // a UTF-8 byte-order mark first (text and CSV)
};

struct Column {
    std::string name;
    std::string unit; // empty for a column of words (the phase)
};

// One cell of a row: a number, or a word where `text` is set. A cell that is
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
    TableWriter(std::FILE* out, Style style, std::string title, std::vector<Column> columns);
    void row(const std::vector<Cell>& cells, const RowStatus& status);
    void finish();

  private:
    void put(const std::string& s);
    std::FILE* out_;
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
