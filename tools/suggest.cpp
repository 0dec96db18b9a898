#include "suggest.h"

#include <algorithm>
#include <cctype>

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

// The word without its leading dashes, in lower case: "--TC" -> "tc".
std::string bare(std::string_view s) {
    while (!s.empty() && s.front() == '-')
        s.remove_prefix(1);
    std::string r;
    for (const char c : s)
        r += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Letters in common at the start.
std::size_t common_start(const std::string& a, const std::string& b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// The words people type for the program's names. A word maps to the first
// of its names that the caller offers (temperature: tc for an input, tsat
// in the saturation table by pressure).
struct Synonym {
    const char* word;
    const char* names[3];
};
constexpr Synonym synonyms[] = {
    {"t", {"tc", "tsat", nullptr}},
    {"temp", {"tc", "tsat", nullptr}},
    {"temperature", {"tc", "tsat", nullptr}},
    {"celsius", {"tc", nullptr, nullptr}},
    {"pressure", {"p", "psat", nullptr}},
    {"pres", {"p", "psat", nullptr}},
    {"density", {"rho", "rho_l", nullptr}},
    {"dens", {"rho", "rho_l", nullptr}},
    {"enthalpy", {"h", "h_l", nullptr}},
    {"viscosity", {"mu", "mu_l", nullptr}},
    {"visc", {"mu", "mu_l", nullptr}},
    {"dynamic_viscosity", {"mu", nullptr, nullptr}},
    {"kinematic_viscosity", {"nu", nullptr, nullptr}},
    {"compressibility", {"kappa", nullptr, nullptr}},
    {"salinity", {"wtpct", nullptr, nullptr}},
    {"salt", {"wtpct", nullptr, nullptr}},
    {"wt%", {"wtpct", nullptr, nullptr}},
    {"quality", {"x", nullptr, nullptr}},
    {"latent_heat", {"h_lv", nullptr, nullptr}},
    {"surface_tension", {"sigma", nullptr, nullptr}},
    {"psat", {"p", nullptr, nullptr}},
    {"tsat", {"tc", nullptr, nullptr}},
};

} // namespace

std::string nearest(std::string_view word, const std::vector<std::string>& names) {
    const std::string w = bare(word);
    if (w.empty())
        return {};
    // A word people use for one of the names.
    for (const Synonym& s : synonyms)
        if (w == s.word)
            for (const char* n : s.names)
                for (const std::string& name : names)
                    if (n != nullptr && bare(name) == n)
                        return name;
    // Else the closest spelling, if it is close: a third of the word's
    // letters changed at most (one for a short word), so that --temp is not
    // offered --sep nor density drhodt.
    // Ties go to the name written with as many dashes (--hh: --h, not -h).
    const auto dashes = [](std::string_view s) { return s.find_first_not_of('-'); };
    std::string best;
    std::size_t best_distance = 0, best_start = 0;
    bool best_dashes = false;
    for (const std::string& n : names) {
        const std::string b = bare(n);
        const std::size_t dist = distance(w, b), start = common_start(w, b);
        const bool same_dashes = dashes(n) == dashes(word);
        if (best.empty() || dist < best_distance ||
            (dist == best_distance &&
             (start > best_start || (start == best_start && same_dashes && !best_dashes)))) {
            best = n;
            best_distance = dist;
            best_start = start;
            best_dashes = same_dashes;
        }
    }
    const std::size_t allowed = std::max<std::size_t>(1, std::min(w.size(), bare(best).size()) / 3);
    return best_distance <= allowed ? best : std::string();
}

std::string nearest_suffix(std::string_view word, const std::vector<std::string>& names) {
    const std::string n = nearest(word, names);
    return n.empty() ? std::string() : " (did you mean " + n + "?)";
}

} // namespace hydrix::cli
