// What the command-line program computes: the groups of properties, each a
// table built from one or more library calls, and the fifteen procedures one
// by one for `hydrix call`. Everything goes through the public C API.
#ifndef HYDRIX_TOOLS_GROUPS_H
#define HYDRIX_TOOLS_GROUPS_H

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hydrix_ext.h"
#include "table.h"
#include "units.h"

namespace hydrix::cli {

struct Input {
    const char* name; // also the option of a group: --tc, --p, --wtpct, --h
    Quantity quantity;
    const char* fallback; // a group's default list; an optional input of an export; or null
};

// A column of results: a value of `quantity`, or its slope per `per` (a
// quantity none with per pressure is 1/Pa); a word column (the phase) has
// neither.
struct Output {
    const char* name;
    Quantity quantity;
    Quantity per;
    const char* what;
    bool by_default = true; // among the columns shown without --columns
    bool word = false;
};

// Whether a row's state lies inside the range of its formulation.
struct Validity {
    bool known = false; // the library answered the query
    bool inside = true;
    std::string reason; // the reason in words when outside
};

// A row's states may meet two ranges (the brine vapour pressure and the
// brine density); each cell says which of them it belongs to.
using Validities = std::array<Validity, 2>;

// Asks the library whether the state lies inside `range` (HYDRIX_RANGE_*).
Validity check_range(std::int32_t range, double p, double tc, double wtpct);

// One table: its outputs for one state in[] (in the order of `inputs`), each
// cell with the status of the call that made it and shown only where that
// call succeeded, and the validity of the state.
struct Group {
    const char* name;
    const char* title;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    void (*row)(const double* in, Cell* out, Validities& validity);
};

const Group& saturation_by_temperature();
const Group& saturation_by_pressure();
const Group& liquid_group();
const Group& steam_group();
const Group& brine_group();
const Group& ph_group();
const Group& state_group(); // tools/state.cpp
const Group& ps_group();    // tools/ps.cpp

// A group of the command line (hydrix NAME): its tables, and what its help
// says beside their inputs and outputs. A group has one table, or two that
// share a name (the saturation line by temperature and by pressure, chosen by
// the input given), or none (call, the procedures one by one).
struct GroupEntry {
    const char* name;
    std::vector<const Group*> tables;
    const char* summary;
    const char* range;
    const char* example;
};

// Every group, in the order of the help; a new group is one entry here.
const std::vector<GroupEntry>& groups();
const GroupEntry* find_group(std::string_view name);

// The columns of a density, enthalpy and viscosity with their slopes.
const std::vector<Output>& phase_outputs();

// The unit of an output column in the chosen units ("kJ/(kg·bar)"); empty
// for a word column.
std::string column_unit(const Output& out, const UnitChoice& units);

// An output value from the library's units into the chosen ones.
double column_value(const Output& out, const UnitChoice& units, double value);

// What a status code means, in words.
std::string meaning(std::int32_t status);

// Writes `values` into consecutive cells, all with one status; shown when it is 0.
void fill(Cell* out, std::initializer_list<double> values, std::int32_t status);

// The cells of a whole liquid or steam state (the columns of phase_outputs),
// refused as a whole where the call refused the state or where the
// formulation, carried beyond its range, gives a value no water has: a
// negative density, viscosity or compressibility, or no finite value. Such a
// number is never shown; `validity` then says why (`range`, the state's
// range, with the cause).
void fill_state(Cell* out, const hydrix_properties& s, std::int32_t status, const Validity& range,
                Validity& validity);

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
    std::int32_t range; // HYDRIX_RANGE_* of the state it evaluates
};

const std::vector<Export>& exports();
const Export* find_export(std::string_view name);

// Calls `e` with every output preset to a sentinel and the status to 0. A
// cell is shown when the procedure wrote it and the status is 0.
void call_export(const Export& e, const double* in, std::int32_t deriv, Cell* out,
                 Validities& validity);

} // namespace hydrix::cli

#endif
