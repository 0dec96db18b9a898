// The nearest of a set of names to a misspelt one, for error messages.
#ifndef HYDRIX_TOOLS_SUGGEST_H
#define HYDRIX_TOOLS_SUGGEST_H

#include <string>
#include <string_view>
#include <vector>

namespace hydrix::cli {

// The name with the fewest edits (insertions, deletions, substitutions, and
// swaps of two neighbours) from `word`; of those, the one that begins most
// like it, then the first in `names`. Empty when `names` is.
std::string nearest(std::string_view word, const std::vector<std::string>& names);

// " (did you mean NAME?)", or empty when `names` is.
std::string nearest_suffix(std::string_view word, const std::vector<std::string>& names);

} // namespace hydrix::cli

#endif
