// The array calls against the scalar whole-state calls, element by element
// and bit for bit: on the dense grids of the whole-state test, shuffled so
// that accepted and refused states share the blocks of four, with a count
// that leaves a remainder, with and without slopes, and with and without a
// status array. Both ways of computing an array are held to it, the AVX2
// blocks (where the processor has AVX2) and the scalar loop, and so is the C
// entry point, with its answers to missing arrays.
#include "batch/batch.h"
#include "hydrix_ext.h"
#include "saturation/saturation.h"
#include "state/state.h"

#include "bits.h"
#include "state_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

using hydrix::test::bits;

using ArrayCall = std::size_t (*)(std::size_t, const double*, const double*, bool,
                                  hydrix_properties*, std::int32_t*) noexcept;
using StateCall = std::int32_t (*)(double, double, bool, hydrix_properties&) noexcept;

struct Inputs {
    std::vector<double> p, tc;
};

// The grid in a fixed shuffled order, cut to leave a remainder of 3 after
// the blocks of four.
Inputs shuffled(hydrix::test::StateList grid) {
    std::mt19937_64 rng(14);
    std::shuffle(grid.begin(), grid.end(), rng);
    grid.resize(grid.size() - grid.size() % 4 + 3 - (grid.size() % 4 >= 3 ? 0 : 4));
    Inputs in;
    for (const auto& [p, tc] : grid) {
        in.p.push_back(p);
        in.tc.push_back(tc);
    }
    return in;
}

constexpr int n_fields = sizeof(hydrix_properties) / sizeof(double);

bool same_bits(const hydrix_properties& a, const hydrix_properties& b) {
    const double* x = &a.rho;
    const double* y = &b.rho;
    for (int k = 0; k < n_fields; ++k) {
        if (bits(x[k]) != bits(y[k])) {
            return false;
        }
    }
    return true;
}

// Whether each vector path can run here; a test says when it skips one.
bool have_avx2() {
#if HYDRIX_BATCH_AVX2
    return hydrix::avx2_available();
#else
    return false;
#endif
}
bool have_avx512() {
#if HYDRIX_BATCH_AVX2
    return hydrix::avx512_available();
#else
    return false;
#endif
}
void say_skipped(const char* what) {
    if (!have_avx2()) {
        std::printf("[  SKIPPED ] %s: AVX2 blocks (no AVX2 and FMA here)\n", what);
    }
    if (!have_avx512()) {
        std::printf("[  SKIPPED ] %s: AVX-512 blocks (no AVX-512F, DQ and VL here)\n", what);
    }
}

// One array call against the scalar call of each element.
void check(const char* way, ArrayCall array, StateCall single, const Inputs& in) {
    const std::size_t n = in.p.size();
    ASSERT_EQ(n % 4, 3u);
    for (bool slopes : {false, true}) {
        std::vector<hydrix_properties> out(n), alone(n);
        std::vector<std::int32_t> status(n, -1);
        const std::size_t refused =
            array(n, in.p.data(), in.tc.data(), slopes, out.data(), status.data());
        std::size_t want_refused = 0, differ = 0;
        for (std::size_t i = 0; i < n; ++i) {
            hydrix_properties want;
            const std::int32_t want_status = single(in.p[i], in.tc[i], slopes, want);
            want_refused += want_status != 0 ? 1u : 0u;
            if (status[i] != want_status || !same_bits(out[i], want)) {
                if (++differ <= 10) {
                    ADD_FAILURE() << way << ", slopes " << slopes << ": element " << i
                                  << " (p = " << in.p[i] << " Pa, tc = " << in.tc[i]
                                  << " °C) status " << status[i] << " (scalar " << want_status
                                  << "), rho " << out[i].rho << " (scalar " << want.rho << ")";
                }
            }
        }
        EXPECT_EQ(differ, 0u) << way << ": elements that differ from the scalar call";
        EXPECT_EQ(refused, want_refused) << way;
        EXPECT_GT(want_refused, 1000u);
        EXPECT_GT(n - want_refused, 20000u);
        // Without a status array: the same results and the same count.
        std::vector<hydrix_properties> again(n);
        EXPECT_EQ(array(n, in.p.data(), in.tc.data(), slopes, again.data(), nullptr), refused);
        EXPECT_TRUE(std::equal(again.begin(), again.end(), out.begin(), same_bits)) << way;
    }
}

TEST(StateArrays, LiquidElementsAreTheScalarCalls) {
    const Inputs in = shuffled(hydrix::test::liquid_grid());
    check("dispatch", hydrix::liquid_state_array, hydrix::liquid_state, in);
    check("scalar loop", hydrix::liquid_state_array_scalar, hydrix::liquid_state, in);
#if HYDRIX_BATCH_AVX2
    if (have_avx2()) {
        check("AVX2", hydrix::liquid_state_array_avx2, hydrix::liquid_state, in);
    }
    if (have_avx512()) {
        check("AVX-512", hydrix::liquid_state_array_avx512, hydrix::liquid_state, in);
    }
#endif
    say_skipped("liquid state array");
}

TEST(StateArrays, SteamElementsAreTheScalarCalls) {
    const Inputs in = shuffled(hydrix::test::steam_grid());
    check("dispatch", hydrix::steam_state_array, hydrix::steam_state, in);
    check("scalar loop", hydrix::steam_state_array_scalar, hydrix::steam_state, in);
#if HYDRIX_BATCH_AVX2
    if (have_avx2()) {
        check("AVX2", hydrix::steam_state_array_avx2, hydrix::steam_state, in);
    }
    if (have_avx512()) {
        check("AVX-512", hydrix::steam_state_array_avx512, hydrix::steam_state, in);
    }
#endif
    say_skipped("steam state array");
}

// Every count from 0 to 63 over one shuffled slice of each grid (accepted
// and refused states mixed): the blocks of sixteen, eight and four, every
// remainder, each element the scalar call; and nothing written past the
// n-th result or status (the blocks write their results four or eight at a
// time, the AVX-512 remainder through a block of its own).
TEST(StateArrays, EveryBlockWidthAndRemainderAndNothingPastTheEnd) {
    constexpr std::size_t most = 63;
    struct Way {
        const char* what;
        ArrayCall array;
        StateCall single;
        Inputs in;
    };
    std::vector<Way> ways = {
        {"liquid", hydrix::liquid_state_array, hydrix::liquid_state,
         shuffled(hydrix::test::liquid_grid(61, 23))},
        {"steam", hydrix::steam_state_array, hydrix::steam_state,
         shuffled(hydrix::test::steam_grid(61, 23))},
    };
#if HYDRIX_BATCH_AVX2
    if (have_avx2()) {
        ways.push_back(
            {"liquid, AVX2", hydrix::liquid_state_array_avx2, hydrix::liquid_state, ways[0].in});
        ways.push_back(
            {"steam, AVX2", hydrix::steam_state_array_avx2, hydrix::steam_state, ways[1].in});
    }
    if (have_avx512()) {
        ways.push_back({"liquid, AVX-512", hydrix::liquid_state_array_avx512, hydrix::liquid_state,
                        ways[0].in});
        ways.push_back(
            {"steam, AVX-512", hydrix::steam_state_array_avx512, hydrix::steam_state, ways[1].in});
    }
#endif
    say_skipped("block widths");
    for (const Way& w : ways) {
        ASSERT_GE(w.in.p.size(), most);
        std::size_t refused_somewhere = 0;
        for (bool slopes : {false, true}) {
            for (std::size_t n = 0; n <= most; ++n) {
                constexpr std::int32_t unwritten = -7;
                hydrix_properties mark;
                std::memset(&mark, 0x5a, sizeof mark);
                std::vector<hydrix_properties> out(n + 2, mark);
                std::vector<std::int32_t> status(n + 2, unwritten);
                const std::size_t refused =
                    w.array(n, w.in.p.data(), w.in.tc.data(), slopes, out.data(), status.data());
                std::size_t want_refused = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    hydrix_properties want;
                    const std::int32_t s = w.single(w.in.p[i], w.in.tc[i], slopes, want);
                    want_refused += s != 0 ? 1u : 0u;
                    EXPECT_EQ(status[i], s) << w.what << ", n = " << n << ", element " << i;
                    EXPECT_TRUE(same_bits(out[i], want))
                        << w.what << ", n = " << n << ", element " << i;
                }
                EXPECT_EQ(refused, want_refused) << w.what << ", n = " << n;
                refused_somewhere += refused;
                for (std::size_t i = n; i < n + 2; ++i) {
                    EXPECT_TRUE(same_bits(out[i], mark)) << w.what << ", n = " << n;
                    EXPECT_EQ(status[i], unwritten) << w.what << ", n = " << n;
                }
            }
        }
        EXPECT_GT(refused_somewhere, 0u) << w.what;
    }
}

// The saturation line over arrays: dense temperatures (far beyond the line
// both ways, and NaN and infinities) for the pressure; pressures from below
// to above the accepted range, with starts that converge, start from the
// estimate, wander off or are not numbers, for the temperature (statuses 0,
// 2 and 3). Every element has the bits and the status of the scalar routine.
using PressureArray = void (*)(std::size_t, const double*, bool, double*, double*) noexcept;
using TemperatureArray = std::size_t (*)(std::size_t, const double*, const double*, double*,
                                         double*, std::int32_t*) noexcept;

// The same bits, or both NaN: which operand's NaN an operation passes on (and
// so its sign) is the compiler's choice of operand order, in the scalar
// routine as in the lanes.
bool same_or_nan(double a, double b) {
    return bits(a) == bits(b) || (std::isnan(a) && std::isnan(b));
}

void check_pressure(const char* way, PressureArray array) {
    std::vector<double> tc;
    for (int i = 0; i < 4003; ++i) {
        tc.push_back(-150.0 + 1150.0 * i / 4002.0);
    }
    for (double t : {std::nan(""), HUGE_VAL, -HUGE_VAL, -273.15, 374.15, 0.01}) {
        tc.push_back(t);
    }
    const std::size_t n = tc.size();
    for (bool deriv : {false, true}) {
        std::vector<double> psat(n), dpsatdt(n, 7.0);
        array(n, tc.data(), deriv, psat.data(), dpsatdt.data());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double ps = 0.0, dps = 7.0;
            hydrix::saturation_pressure(ps, dps, deriv, tc[i]);
            differ += same_or_nan(ps, psat[i]) && same_or_nan(dps, dpsatdt[i]) ? 0u : 1u;
        }
        EXPECT_EQ(differ, 0u) << way << ", deriv " << deriv;
    }
}

void check_temperature(const char* way, TemperatureArray array) {
    std::vector<double> p, guess;
    const double starts[] = {0.0, 0.5, 1.0, 100.0, 300.0, -5.0, 2000.0, 1e6, std::nan("")};
    for (int j = 0; j < 601; ++j) {
        for (double g : starts) {
            p.push_back(1.0e4 * std::pow(3.0e4, j / 600.0));
            guess.push_back(g);
        }
    }
    for (double x : {5.0e4, 1.0e8, std::nextafter(5.0e4, 0.0), std::nextafter(1.0e8, 2e8),
                     std::nan(""), HUGE_VAL, 101325.0}) {
        p.push_back(x);
        guess.push_back(0.0);
    }
    const std::size_t n = p.size();
    std::vector<double> tsat(n), dtsatdp(n);
    std::vector<std::int32_t> status(n, -1);
    const std::size_t refused =
        array(n, p.data(), guess.data(), tsat.data(), dtsatdp.data(), status.data());
    std::size_t want_refused = 0, differ = 0, seen[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        double t = std::nan(""), slope = std::nan("");
        std::int32_t s = -1;
        hydrix::saturation_temperature(t, slope, p[i], guess[i], s);
        if (s != 0) {
            t = slope = std::nan("");
        }
        want_refused += s != 0 ? 1u : 0u;
        seen[s >= 0 && s <= 3 ? s : 1] += 1;
        const bool same =
            status[i] == s &&
            (bits(tsat[i]) == bits(t) || (std::isnan(tsat[i]) && std::isnan(t))) &&
            (bits(dtsatdp[i]) == bits(slope) || (std::isnan(dtsatdp[i]) && std::isnan(slope)));
        if (!same && ++differ <= 10) {
            ADD_FAILURE() << way << ": p = " << p[i] << ", tguess = " << guess[i] << ": status "
                          << status[i] << " (scalar " << s << "), tsat " << tsat[i] << " (" << t
                          << ")";
        }
    }
    EXPECT_EQ(differ, 0u) << way;
    EXPECT_EQ(refused, want_refused) << way;
    EXPECT_GT(seen[0], 1000u);
    EXPECT_GT(seen[2], 100u);
    EXPECT_GT(seen[3], 100u);
}

TEST(SaturationArrays, ElementsAreTheScalarRoutines) {
    check_pressure("dispatch", hydrix::saturation_pressure_array);
    check_pressure("scalar loop", hydrix::saturation_pressure_array_scalar);
    check_temperature("dispatch", hydrix::saturation_temperature_array);
    check_temperature("scalar loop", hydrix::saturation_temperature_array_scalar);
#if HYDRIX_BATCH_AVX2
    if (have_avx2()) {
        check_pressure("AVX2", hydrix::saturation_pressure_array_avx2);
        check_temperature("AVX2", hydrix::saturation_temperature_array_avx2);
    }
    if (have_avx512()) {
        check_pressure("AVX-512", hydrix::saturation_pressure_array_avx512);
    }
#endif
    say_skipped("saturation arrays");
}

// The liquid density over arrays: the shuffled liquid grid (refused states,
// NaN, infinities) with and without the slopes, with the slope arrays given
// or not, in every count from 0 to 19 and over the whole grid; each element
// has the bits and the status of the scalar routine, and nothing is written
// past the n-th element.
using DensityArray = std::size_t (*)(std::size_t, const double*, const double*, bool, double*,
                                     double*, double*, std::int32_t*) noexcept;

void check_density(const char* way, DensityArray array) {
    const Inputs in = shuffled(hydrix::test::liquid_grid());
    const std::size_t whole = in.p.size();
    for (bool deriv : {false, true}) {
        for (bool slopes_given : {false, true}) {
            for (std::size_t n = 0; n <= whole; n = n < 19 ? n + 1 : whole) {
                constexpr double mark = -7.0;
                std::vector<double> rho(n + 1, mark), dp(n + 1, mark), dt(n + 1, mark);
                std::vector<std::int32_t> status(n + 1, -7);
                const std::size_t refused =
                    array(n, in.p.data(), in.tc.data(), deriv, rho.data(),
                          slopes_given ? dp.data() : nullptr, slopes_given ? dt.data() : nullptr,
                          status.data());
                std::size_t want_refused = 0, differ = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    double r = 0.0, wdp = 0.0, wdt = 0.0;
                    std::int32_t st = 0;
                    hydrix::liquid_density_array_scalar(1, &in.p[i], &in.tc[i], deriv, &r, &wdp,
                                                        &wdt, &st);
                    want_refused += st != 0 ? 1u : 0u;
                    const bool same =
                        status[i] == st && bits(rho[i]) == bits(r) &&
                        (!slopes_given || (bits(dp[i]) == bits(wdp) && bits(dt[i]) == bits(wdt)));
                    if (!same && ++differ <= 5) {
                        ADD_FAILURE() << way << ", deriv " << deriv << ", n = " << n << ": element "
                                      << i << " (p = " << in.p[i] << ", tc = " << in.tc[i] << ")";
                    }
                }
                EXPECT_EQ(differ, 0u) << way << ", n = " << n;
                EXPECT_EQ(refused, want_refused) << way << ", n = " << n;
                EXPECT_EQ(rho[n], mark) << way << ", n = " << n;
                EXPECT_EQ(dp[n], mark) << way << ", n = " << n;
                EXPECT_EQ(dt[n], mark) << way << ", n = " << n;
                EXPECT_EQ(status[n], -7) << way << ", n = " << n;
                if (n == whole) {
                    break;
                }
            }
        }
    }
}

// The scalar loop is the reference; the scalar routine it calls is held to
// the reference values elsewhere.
TEST(DensityArrays, ElementsAreTheScalarRoutine) {
    check_density("dispatch", hydrix::liquid_density_array);
#if HYDRIX_BATCH_AVX2
    if (have_avx2()) {
        check_density("AVX2", hydrix::liquid_density_array_avx2);
    }
    if (have_avx512()) {
        check_density("AVX-512", hydrix::liquid_density_array_avx512);
    }
#endif
    say_skipped("density arrays");
}

// Counts from 0 to 9 through the C entry points: every block length and
// remainder, each element the scalar C call.
TEST(StateArrays, CEntryPointsForEveryShortCount) {
    const double p[9] = {1e5, 1e5, 2e7, 1e5, -1.0, 3e6, 1e5, 5e7, 1e4};
    const double tc[9] = {20.0, 350.0, 300.0, 99.0, 20.0, 200.0, 1e300, 5.0, 400.0};
    for (std::size_t n = 0; n <= 9; ++n) {
        for (std::int32_t slopes : {0, 1}) {
            hydrix_properties lq[9], st[9];
            std::int32_t lq_status[9], st_status[9];
            const std::size_t lq_refused =
                hydrix_liquid_state_array(n, p, tc, slopes, lq, lq_status);
            const std::size_t st_refused =
                hydrix_steam_state_array(n, p, tc, slopes, st, st_status);
            std::size_t lq_want = 0, st_want = 0;
            for (std::size_t i = 0; i < n; ++i) {
                hydrix_properties one;
                const std::int32_t a = hydrix_liquid_state(p[i], tc[i], slopes, &one);
                EXPECT_EQ(lq_status[i], a) << "n = " << n << ", element " << i;
                EXPECT_TRUE(same_bits(lq[i], one)) << "n = " << n << ", element " << i;
                const std::int32_t b = hydrix_steam_state(p[i], tc[i], slopes, &one);
                EXPECT_EQ(st_status[i], b) << "n = " << n << ", element " << i;
                EXPECT_TRUE(same_bits(st[i], one)) << "n = " << n << ", element " << i;
                lq_want += a != 0 ? 1u : 0u;
                st_want += b != 0 ? 1u : 0u;
            }
            EXPECT_EQ(lq_refused, lq_want);
            EXPECT_EQ(st_refused, st_want);
        }
    }
}

// A missing input or result array refuses every element with status 6.
TEST(StateArrays, MissingArraysAreInvalidArguments) {
    const double x[3] = {1e5, 1e5, 1e5};
    hydrix_properties out[3];
    std::int32_t status[3] = {0, 0, 0};
    EXPECT_EQ(hydrix_liquid_state_array(3, nullptr, x, 1, out, status), 3u);
    EXPECT_EQ(status[2], HYDRIX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(hydrix_steam_state_array(3, x, x, 0, nullptr, status), 3u);
    EXPECT_EQ(status[0], HYDRIX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(hydrix_steam_state_array(3, x, nullptr, 0, out, nullptr), 3u);
}

} // namespace
