// What the command-line program computes: the four groups of properties, each
// a table built from several procedures, and the fifteen procedures one by
// one for `hydrix call`. Everything goes through the public C API.
#ifndef HYDRIX_TOOLS_GROUPS_H
#define HYDRIX_TOOLS_GROUPS_H

#include <cstdint>
#include <string_view>
#include <vector>

#include "table.h"
#include "units.h"

namespace hydrix::cli {

struct Input {
    const char* name; // also the option of a group: --tc, --p, --wtpct
    const char* unit;
    Quantity quantity;
    const char* fallback; // a group's default list; an optional input of an export; or null
};

struct Output {
    const char* name;
    const char* unit;
};

// A group: its outputs for one state in[] (in the order of `inputs`), each
// cell shown only where the procedure that made it succeeded; `status` the
// row's status (0, or the first failure of its procedures).
struct Group {
    const char* name;
    const char* title;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    void (*row)(const double* in, Cell* out, std::int32_t& status);
};

const Group& saturation_by_temperature();
const Group& saturation_by_pressure();
const Group& liquid_group();
const Group& steam_group();
const Group& brine_group();

// One exported procedure: its inputs in the order of its argument list, its
// outputs, and a call that passes in[] and out[] as its arguments.
struct Export {
    const char* name;
    const char* summary;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    bool has_deriv;
    bool has_status;
    void (*call)(const double* in, double* out, std::int32_t deriv, std::int32_t* ierr);
};

const std::vector<Export>& exports();
const Export* find_export(std::string_view name);

// Calls `e` with every output preset to a sentinel and the status to 0. A
// cell is shown when the procedure wrote it and the status is 0.
void call_export(const Export& e, const double* in, std::int32_t deriv, Cell* out,
                 std::int32_t& status);

} // namespace hydrix::cli

#endif
