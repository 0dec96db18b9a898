#include "suggest.h"

#include <algorithm>

namespace hydrix::cli {
namespace {

// Optimal string alignment distance: edits and adjacent swaps.
std::size_t distance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// Letters in common at the start, past any leading dashes.
std::size_t common_start(std::string_view a, std::string_view b) {
    while (!a.empty() && !b.empty() && a.front() == '-' && b.front() == '-') {
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

std::string nearest(std::string_view word, const std::vector<std::string>& names) {
    std::string best;
    std::size_t best_distance = 0, best_start = 0;
    for (const std::string& n : names) {
        const std::size_t dist = distance(word, n), start = common_start(word, n);
        if (best.empty() || dist < best_distance || (dist == best_distance && start > best_start)) {
            best = n;
            best_distance = dist;
            best_start = start;
        }
    }
    return best;
}

std::string nearest_suffix(std::string_view word, const std::vector<std::string>& names) {
    const std::string n = nearest(word, names);
    return n.empty() ? std::string() : " (did you mean " + n + "?)";
}

} // namespace hydrix::cli
