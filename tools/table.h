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

struct Column {
    std::string name;
    std::string unit;
};

// One number of a row. A cell that is not shown (its procedure failed or did
// not write it) prints as "-" in text, empty in CSV and null in JSON, never as
// a number.
struct Cell {
    double value = 0.0;
    bool shown = false;
};

// Writes the header on construction, then one line per row. The last column
// of every table is the status of the row: "ok" or its meaning.
class TableWriter {
  public:
    TableWriter(std::FILE* out, Format format, std::string title, std::vector<Column> columns);
    void row(const std::vector<Cell>& cells, std::int32_t status);
    void finish();

  private:
    std::FILE* out_;
    Format format_;
    std::string title_;
    std::vector<Column> columns_;
    std::vector<int> widths_;
    bool first_row_ = true;
};

} // namespace hydrix::cli

#endif
