// States from a CSV file (a spreadsheet column of states): a header naming
// the inputs, each with an optional unit ("p [bar],tc [°C]"), then one state
// per line.
#ifndef HYDRIX_TOOLS_INPUT_H
#define HYDRIX_TOOLS_INPUT_H

#include <cstddef>
#include <string>
#include <vector>

#include "units.h"

namespace hydrix::cli {

// The lines of a CSV text split into fields: the header first, then each
// line that is not blank, with its line number. A UTF-8 byte-order mark and
// carriage returns are dropped; fields may be quoted ("a,b", "say ""x""").
// `sep` 0 takes the most frequent of , ; and tab in the header.
struct CsvLine {
    std::size_t number;
    std::vector<std::string> fields;
};
std::string split_csv(const std::string& text, char sep, std::vector<CsvLine>& lines);

// "p [bar]" -> name "p", unit "bar"; "p" -> unit "".
void split_header(const std::string& field, std::string& name, std::string& unit);

// One column of states per input, from the lines of split_csv. The header
// names every input once; columns named in `skipped` (the outputs and the
// status of a table this program wrote) are passed over. A bare number takes
// the unit of its header. Errors name `source` and the line.
std::string read_states(const std::vector<CsvLine>& lines, const std::string& source,
                        const std::vector<std::string>& names,
                        const std::vector<Quantity>& quantities,
                        const std::vector<std::string>& skipped, std::size_t max_rows,
                        std::vector<std::vector<Typed>>& columns);

} // namespace hydrix::cli

#endif
