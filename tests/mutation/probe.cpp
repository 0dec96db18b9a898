// Every output of every procedure of the Linux library over dense grids of
// each formulation's range, for the mutation check to measure how far a
// changed coefficient moves the results.
//   probe states FILE   writes the grid states (laid out with this library's
//                       saturation pressure) to FILE
//   probe eval FILE     reads the states from FILE and writes, for each
//                       procedure and state, the three output slots and the
//                       status as raw doubles to stdout
// The states are written once from the unchanged library, so that every
// changed build is evaluated at the same inputs.
#include <cstdio>
#include <cstring>
#include <vector>

#include "native.h"
#include "states.h"

namespace {

using namespace hydrix::reliability;

// Grid sizes per domain: temperatures x pressures (or salinities).
struct Size {
    int nt, np;
};
Size size_of(Domain d) {
    switch (d) {
    case Domain::saturation_line:
        return {2000, 1};
    case Domain::saturation_temperature:
        return {1, 300};
    case Domain::liquid:
    case Domain::steam:
        return {120, 120};
    case Domain::brine_vapour:
        return {60, 60};
    case Domain::brine_density:
        return {20, 20};
    }
    return {1, 1};
}

const Domain kDomains[] = {Domain::saturation_line, Domain::saturation_temperature,
                           Domain::liquid,          Domain::steam,
                           Domain::brine_vapour,    Domain::brine_density};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: probe states|eval FILE\n");
        return 2;
    }
    if (std::strcmp(argv[1], "states") == 0) {
        FILE* f = std::fopen(argv[2], "wb");
        if (!f) {
            return 1;
        }
        for (Domain d : kDomains) {
            const Size s = size_of(d);
            const std::vector<State> g = grid(d, s.nt, s.np, psat_of);
            const long n = static_cast<long>(g.size());
            std::fwrite(&n, sizeof n, 1, f);
            std::fwrite(g.data(), sizeof(State), g.size(), f);
        }
        return std::fclose(f) == 0 ? 0 : 1;
    }
    FILE* f = std::fopen(argv[2], "rb");
    if (!f) {
        return 1;
    }
    std::vector<std::vector<State>> grids;
    for (std::size_t k = 0; k < sizeof kDomains / sizeof kDomains[0]; ++k) {
        long n = 0;
        if (std::fread(&n, sizeof n, 1, f) != 1) {
            return 1;
        }
        std::vector<State> g(static_cast<std::size_t>(n));
        if (std::fread(g.data(), sizeof(State), g.size(), f) != g.size()) {
            return 1;
        }
        grids.push_back(g);
    }
    std::fclose(f);
    for (const Bound& b : bound_exports()) {
        const std::vector<State>& g = grids[static_cast<std::size_t>(b.row->domain)];
        for (const State& s : g) {
            double o[4] = {from_bits(kUntouchedBits), from_bits(kUntouchedBits),
                           from_bits(kUntouchedBits), 0.0};
            double* out[] = {&o[0], &o[1], &o[2]};
            const double* in[] = {&s.in[0], &s.in[1], &s.in[2]};
            std::int32_t ierr = 0;
            b.call(out, in, 1, &ierr);
            o[3] = ierr;
            std::fwrite(o, sizeof o, 1, stdout);
        }
    }
    return 0;
}
