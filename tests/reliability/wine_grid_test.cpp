// hydrix.dll under Wine against the Linux library, bit for bit, over dense
// validity grids of every procedure (built twice: for the 32-bit and for the
// 64-bit DLL): the DLL host prints each call's inputs and what it left
// (legacy_host_win32 or legacy_host_win64 grid K, each call under the host
// setting K of the trap table: x87 precision of 24, 53 and 64 bits, every
// rounding mode, flush to zero and denormals are zero, exceptions unmasked),
// and the same call is made here. Statuses and every output must have the
// same bits: the library's exponential, logarithm and powers are its own and
// correctly rounded (numeric/), and nothing it computes goes through the x87.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "native.h"
#include "trap_table.h"

namespace {

using namespace hydrix::reliability;

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

// Distance in units in the last place between two finite doubles of one sign.
long long ulps(std::uint64_t a, std::uint64_t b) {
    const long long d = static_cast<long long>(a) - static_cast<long long>(b);
    return d < 0 ? -d : d;
}

struct Tally {
    long calls = 0, differing = 0;
    long long max_ulps = 0;
};

class WineGrid : public ::testing::TestWithParam<int> {};

TEST_P(WineGrid, DllAgreesWithLinuxLibrary) {
    const int setting = GetParam();
    const std::string out = run(std::string(HYDRIX_WINE) + " " + HYDRIX_LEGACY_HOST + " grid " +
                                std::to_string(setting) + " 2>/dev/null");
    std::istringstream lines(out);
    std::map<std::string, Tally> tally;
    Tally all;
    std::string text;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream f(line);
        std::string name;
        int deriv = 0, ierr = 0;
        std::uint64_t in[3], dll[3];
        f >> name >> deriv >> std::hex >> in[0] >> in[1] >> in[2] >> dll[0] >> dll[1] >> dll[2] >>
            std::dec >> ierr;
        ASSERT_TRUE(f) << "unreadable line: " << line;
        const Bound b = bind(name.c_str());
        ASSERT_NE(b.fn, nullptr) << name;
        State s{{from_bits(in[0]), from_bits(in[1]), from_bits(in[2])}};
        CallBuffers buf(*b.row, s, deriv);
        b.call(buf.out, buf.in, deriv, &buf.ierr);
        const Outcome linux = outcome_of(buf);
        Tally& t = tally[name];
        ++t.calls;
        ++all.calls;
        long long worst = 0;
        bool comparable = linux.ierr == ierr;
        for (int i = 0; i < 3; ++i) {
            if (linux.out[i] == dll[i])
                continue;
            const double x = from_bits(linux.out[i]), y = from_bits(dll[i]);
            comparable = comparable && std::isfinite(x) && std::isfinite(y) &&
                         std::signbit(x) == std::signbit(y);
            worst = std::max(worst, ulps(linux.out[i], dll[i]));
        }
        if (worst == 0 && comparable)
            continue;
        ++t.differing;
        ++all.differing;
        t.max_ulps = std::max(t.max_ulps, worst);
        all.max_ulps = std::max(all.max_ulps, worst);
        if (all.differing <= 20) {
            char row[400];
            std::snprintf(row, sizeof row,
                          "  %s(%.17g, %.17g, %.17g) deriv %d: Linux %.17g %.17g %.17g status %d, "
                          "DLL %.17g %.17g %.17g status %d\n",
                          name.c_str(), s.in[0], s.in[1], s.in[2], deriv, from_bits(linux.out[0]),
                          from_bits(linux.out[1]), from_bits(linux.out[2]),
                          static_cast<int>(linux.ierr), from_bits(dll[0]), from_bits(dll[1]),
                          from_bits(dll[2]), ierr);
            text += row;
        }
    }
    EXPECT_GT(all.calls, 1000);
    EXPECT_EQ(all.differing, 0) << "calls whose status or outputs differ (the first 20):\n" << text;
    for (const auto& [name, t] : tally) {
        std::printf("%-18s %5ld calls, %4ld differ, at most %lld ulp\n", name.c_str(), t.calls,
                    t.differing, t.max_ulps);
    }
    std::printf("%ld grid calls, %ld differ, at most %lld ulp\n", all.calls, all.differing,
                all.max_ulps);
}

// -1: the default setting; then each setting of the trap table.
INSTANTIATE_TEST_SUITE_P(HostSettings, WineGrid, ::testing::Range(-1, kHostSettingCount));

} // namespace
