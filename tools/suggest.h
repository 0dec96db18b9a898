// The nearest of a set of names to a misspelt one, for error messages.
#ifndef HYDRIX_TOOLS_SUGGEST_H
#define HYDRIX_TOOLS_SUGGEST_H

#include <string>
#include <string_view>
#include <vector>

namespace hydrix::cli {

// The name in `names` that `word` most likely meant, compared without their
// leading dashes and without regard to case: the name a word people use
// stands for (T, temp, temperature -> tc; pressure -> p; density -> rho;
// enthalpy -> h; viscosity -> mu; salinity -> wtpct), else the name with the
// fewest edits (insertions, deletions, substitutions, swaps of two
// neighbours), of those the one that begins most like it, then the first.
// Empty when no name is that close (more than a third of the letters
// changed) or `names` is empty.
std::string nearest(std::string_view word, const std::vector<std::string>& names);

// " (did you mean NAME?)", or empty when there is no such name.
std::string nearest_suffix(std::string_view word, const std::vector<std::string>& names);

} // namespace hydrix::cli

#endif
