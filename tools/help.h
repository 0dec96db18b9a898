// The program's help: the whole program (also the manual page's source), and
// each group with its inputs, outputs and units, range, formats and an example.
#ifndef HYDRIX_TOOLS_HELP_H
#define HYDRIX_TOOLS_HELP_H

#include <string>
#include <string_view>
#include <vector>

#include "units.h"

namespace hydrix::cli {

std::string program_help();

// Help of a group ("saturation", ..., "call"), its outputs in `units`;
// empty for an unknown name.
std::string group_help(std::string_view group, const UnitChoice& units);

// The groups, and the options every group takes.
const std::vector<std::string>& group_names();
const std::vector<std::string>& common_options();

} // namespace hydrix::cli

#endif
