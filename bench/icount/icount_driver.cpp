// Runs every case of the suite under callgrind for the instruction-count
// check (scripts/icount.sh): a warm-up sweep of every case first (it builds
// the state sets and resolves the lazy bindings of the library and libm), then
// each case alone between a zeroing and a dump of callgrind's counters, so
// each dump holds the instructions of that case only. Collection itself is
// switched on only inside the exports (--toggle-collect), so the loop around
// the calls is not counted. Prints the configuration and, per case, its id and
// the number of calls made. The processor features are printed too: another
// set of them takes other paths, whose counts the table does not hold.
#include "harness.h"

#include <gnu/libc-version.h>
#include <valgrind/callgrind.h>

#include <cstdio>

namespace {
constexpr int icount_cycles = 4; // 256 calls per case
}

int main() {
    using namespace hydrix::bench;
    std::printf("config %s\n", HYDRIX_ICOUNT_CONFIG);
    std::printf("libc %s\n", gnu_get_libc_version());
    // The processor features that choose the library's code paths (fused
    // quick paths, the AVX2 and AVX-512 arrays), as the library sees them
    // here (under callgrind: the features it emulates).
    std::printf("cpu");
    if (__builtin_cpu_supports("fma")) {
        std::printf(" fma");
    }
    if (__builtin_cpu_supports("avx2")) {
        std::printf(" avx2");
    }
    if (__builtin_cpu_supports("avx512f")) {
        std::printf(" avx512f");
    }
    std::printf("\n");
    const std::vector<Case> all = sorted_cases();
    int rejected = 0;
    for (const Case& c : all) {
        if (c.run(1) != 0) {
            std::fprintf(stderr, "%s: a state was rejected\n", c.id().c_str());
            ++rejected;
        }
    }
    for (const Case& c : all) {
        if (!c.counted) {
            continue;
        }
        const std::string id = c.id();
        CALLGRIND_ZERO_STATS;
        c.run(icount_cycles);
        CALLGRIND_DUMP_STATS_AT(id.c_str());
        std::printf("case %s %zu\n", id.c_str(), icount_cycles * c.states);
    }
    return rejected == 0 ? 0 : 1;
}
