// The (p, h) state array against state_at_ph, element by element and bit for
// bit (every field, the status and the count of refused elements): over a
// grid of the plane and beyond its range, the saturation line's h' and h''
// and their neighbours, the ends of the temperature ranges (0, 350 and 800
// degC, the boundary of sub-region 2 above psat(350 degC)), where the
// iteration ends within a millikelvin of an end or takes a bisection, and
// refused and non-finite inputs. The grid is shuffled so that the vector
// blocks mix liquid, steam, mixtures and refused states. Each way of
// computing the array on its own (AVX-512 and AVX2 where the processor has
// them, else reported skipped; the scalar loop) and the C entry point.
#include "batch/batch.h"
#include "hydrix_ext.h"
#include "liquid/liquid.h"
#include "saturation/saturation.h"
#include "steam/steam.h"
#include "tables/tables.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using hydrix::test::bits;
using hydrix::test::sentinel;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using Array = std::size_t (*)(std::size_t, const double*, const double*, bool, hydrix_ph_state*,
                              std::int32_t*) noexcept;

struct Way {
    std::string what;
    Array array;
};

std::size_t through_c(std::size_t n, const double* p, const double* h, bool slopes,
                      hydrix_ph_state* out, std::int32_t* status) noexcept {
    return hydrix_state_at_ph_array(n, p, h, slopes ? 1 : 0, out, status);
}

// Every way this processor runs; the others reported skipped.
std::vector<Way> ways() {
    std::vector<Way> w = {{"scalar loop", hydrix::state_at_ph_array_scalar},
                          {"C entry point", through_c}};
#if HYDRIX_BATCH_AVX2
    if (hydrix::avx512_available()) {
        w.push_back({"AVX-512", hydrix::state_at_ph_array_avx512});
    } else {
        std::printf("[  SKIPPED ] AVX-512 lanes (no AVX-512F, DQ and VL here)\n");
    }
    if (hydrix::avx2_available()) {
        w.push_back({"AVX2", hydrix::state_at_ph_array_avx2});
    } else {
        std::printf("[  SKIPPED ] AVX2 lanes (no AVX2 and FMA here)\n");
    }
#else
    std::printf("[  SKIPPED ] AVX2 and AVX-512 lanes (not in this build)\n");
#endif
    return w;
}

bool same(const hydrix_ph_state& a, const hydrix_ph_state& b) {
    return a.phase == b.phase && bits(a.x) == bits(b.x) && bits(a.dx_dp) == bits(b.dx_dp) &&
           bits(a.dx_dh) == bits(b.dx_dh) && bits(a.tc) == bits(b.tc) &&
           bits(a.dtc_dp) == bits(b.dtc_dp) && bits(a.dtc_dh) == bits(b.dtc_dh) &&
           bits(a.rho) == bits(b.rho) && bits(a.drho_dp) == bits(b.drho_dp) &&
           bits(a.drho_dh) == bits(b.drho_dh);
}

double liquid_h(double p, double tc) {
    double h = nan, dp = nan, dt = nan;
    std::int32_t ierr = 0;
    hydrix::liquid_enthalpy(h, dp, dt, false, p, tc, ierr);
    return h;
}

double steam_h(double p, double tc) {
    double h = nan, dp = nan, dt = nan;
    hydrix::steam_enthalpy(h, dp, dt, false, p, tc);
    return h;
}

struct Grid {
    std::vector<double> p, h;
    void add(double pi, double hi) {
        p.push_back(pi);
        h.push_back(hi);
    }
    // h and its neighbours k ulps away, |k| <= 3.
    void around(double pi, double hi) {
        double below = hi, above = hi;
        add(pi, hi);
        for (int k = 0; k < 3; ++k) {
            below = std::nextafter(below, -inf);
            above = std::nextafter(above, inf);
            add(pi, below);
            add(pi, above);
        }
    }
};

double psat(double tc) {
    double p = nan, dp = nan;
    hydrix::saturation_pressure(p, dp, false, tc);
    return p;
}

// The plane and beyond, then the places where the iteration takes another
// way, shuffled.
Grid plane() {
    Grid g;
    const double p_min = psat(0.0), p_350 = psat(350.0);
    // Pressures log-uniform from 1 Pa to 120 MPa, enthalpies uniform from
    // -0.2 to 4.6 MJ/kg.
    for (int i = 0; i < 400; ++i) {
        const double p = std::exp(std::log(120e6) * i / 399.0);
        for (int k = 0; k < 1000; ++k) {
            g.add(p, -0.2e6 + 4.8e6 * k / 999.0);
        }
    }
    // The saturation line: h' and h'' and their neighbours, and a little
    // inside and outside both (the starts near the line).
    for (int i = 0; i <= 400; ++i) {
        const double tc = 350.0 * i / 400.0;
        hydrix_saturated sat;
        if (hydrix::saturated_at_temperature(tc, false, sat) != 0) {
            continue;
        }
        for (const double h : {sat.h_l, sat.h_v}) {
            g.around(sat.p, h);
            for (const double d : {1e-6, 1e-3, 1.0, 1e2, 1e4}) {
                g.add(sat.p, h - d);
                g.add(sat.p, h + d);
            }
        }
    }
    // Roots near the ends of the temperature ranges (within and beyond the
    // millikelvin where the scalar call evaluates the end) and at them.
    const double near[] = {0.0, 2e-4, 9e-4, 1.1e-3, 5e-3};
    for (int i = 0; i < 60; ++i) {
        const double p = std::exp(std::log(100e6) * (i + 0.5) / 60.0);
        for (const double d : near) {
            if (p > p_min) {
                g.around(p, liquid_h(p, d));
            }
            g.around(p, steam_h(p, 800.0 - d));
            if (p > p_350 && p < 100e6) {
                g.around(p, liquid_h(p, 350.0 - d));
                // The boundary of sub-region 2 above psat(350 degC).
                const double beta = p / 22.12e6;
                const double L0 = 15.74373327, L1 = -34.17061978, L2 = 19.31380707;
                const double theta = (-L1 + std::sqrt(L1 * L1 - 4.0 * L2 * (L0 - beta))) / (2 * L2);
                g.around(p, steam_h(p, std::max(theta * 647.3 - 273.15, 350.0) + d));
            }
        }
        // Above 800 degC and below 0 degC: refused after the iteration heads
        // for the end.
        g.add(p, steam_h(p, 800.0) + 1e3);
        g.add(p, steam_h(p, 805.0));
        if (p > p_min) {
            g.add(p, liquid_h(p, 0.0) - 1e2);
        }
    }
    // The ends of the pressure ranges and of the liquid's enthalpies.
    const double pressures[] = {0.0,
                                -0.0,
                                -1.0,
                                1e-300,
                                nan,
                                inf,
                                -inf,
                                p_min,
                                std::nextafter(p_min, 0.0),
                                std::nextafter(p_min, inf),
                                p_350,
                                std::nextafter(p_350, 0.0),
                                std::nextafter(p_350, inf),
                                100e6,
                                std::nextafter(100e6, inf),
                                150e6};
    const double enthalpies[] = {
        0.0,   -0.0, nan,  inf, -inf, 1e5, 1.0e6, 1.7e6, std::nextafter(1.7e6, inf),
        2.8e6, 4e6,  -1e6, 1e9};
    for (const double p : pressures) {
        for (const double h : enthalpies) {
            g.add(p, h);
        }
    }
    for (const double p : {std::nextafter(p_350, 0.0), p_350, std::nextafter(p_350, inf)}) {
        g.around(p, liquid_h(p, 350.0));
        g.around(p, steam_h(p, 350.0));
    }
    std::vector<std::size_t> order(g.p.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::mt19937_64 rng(27);
    std::shuffle(order.begin(), order.end(), rng);
    Grid s;
    for (const std::size_t i : order) {
        s.add(g.p[i], g.h[i]);
    }
    return s;
}

const Grid& grid() {
    static const Grid g = plane();
    return g;
}

// The scalar call's answers on the grid, with and without slopes.
struct Expected {
    std::vector<hydrix_ph_state> out;
    std::vector<std::int32_t> status;
    std::size_t refused = 0;
};

Expected scalar_answers(bool slopes) {
    Expected x;
    const Grid& g = grid();
    x.out.resize(g.p.size());
    for (std::size_t i = 0; i < g.p.size(); ++i) {
        x.status.push_back(hydrix::state_at_ph(g.p[i], g.h[i], slopes, x.out[i]));
        x.refused += x.status.back() != 0 ? 1u : 0u;
    }
    return x;
}

const Expected& expected(bool slopes) {
    static const Expected without = scalar_answers(false), with = scalar_answers(true);
    return slopes ? with : without;
}

TEST(PhArray, TheGridReachesEveryWayOfTheState) {
    // Enough of each kind that a fault on any of them shows: the first
    // try's liquid and steam lanes, the states left to the scalar call from
    // the start, and every phase and refusal among the results.
    const Grid& g = grid();
    std::size_t tries[4] = {}, phases[4] = {};
    for (std::size_t i = 0; i < g.p.size(); ++i) {
        tries[hydrix::state_at_ph_try(g.p[i], g.h[i]).phase & 3] += 1;
        phases[expected(true).out[i].phase & 3] += 1;
    }
    EXPECT_GT(tries[HYDRIX_PHASE_LIQUID], 20000u);
    EXPECT_GT(tries[HYDRIX_PHASE_STEAM], 20000u);
    EXPECT_GT(tries[0], 20000u);
    EXPECT_GT(phases[HYDRIX_PHASE_LIQUID], 20000u);
    EXPECT_GT(phases[HYDRIX_PHASE_TWO_PHASE], 20000u);
    EXPECT_GT(phases[HYDRIX_PHASE_STEAM], 20000u);
    EXPECT_GT(expected(true).refused, 10000u);
}

// The lanes' own first try (the starts, the bracket of Tsat(p), the
// boundary of sub-region 2) against state_at_ph_try, bit for bit: a start a
// rounding apart could still iterate to the same root, so the array's
// results alone would not show it.
TEST(PhArray, TheLanesFirstTryIsTheScalarOne) {
    const Grid& g = grid();
    const std::size_t n = g.p.size();
    using Tries = void (*)(std::size_t, const double*, const double*, hydrix::PhTry*) noexcept;
    std::vector<std::pair<const char*, Tries>> paths;
#if HYDRIX_BATCH_AVX2
    if (hydrix::avx512_available()) {
        paths.emplace_back("AVX-512", hydrix::state_at_ph_try_avx512);
    }
    if (hydrix::avx2_available()) {
        paths.emplace_back("AVX2", hydrix::state_at_ph_try_avx2);
    }
#endif
    if (paths.empty()) {
        GTEST_SKIP() << "no vector lanes on this processor or in this build";
    }
    for (const auto& [what, tries] : paths) {
        std::vector<hydrix::PhTry> out(n);
        tries(n, g.p.data(), g.h.data(), out.data());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const hydrix::PhTry want = hydrix::state_at_ph_try(g.p[i], g.h[i]);
            const hydrix::PhTry& got = out[i];
            if (got.phase != want.phase || bits(got.lo) != bits(want.lo) ||
                bits(got.hi) != bits(want.hi) || bits(got.t) != bits(want.t)) {
                if (++differ <= 10) {
                    ADD_FAILURE() << what << ": p " << g.p[i] << " Pa, h " << g.h[i]
                                  << " J/kg: phase " << got.phase << " (" << want.phase << "), lo "
                                  << got.lo << " (" << want.lo << "), hi " << got.hi << " ("
                                  << want.hi << "), t " << got.t << " (" << want.t << ")";
                }
            }
        }
        EXPECT_EQ(differ, 0u) << what;
    }
}

TEST(PhArray, EveryWayIsTheScalarCallOnTheGrid) {
    const Grid& g = grid();
    const std::size_t n = g.p.size();
    for (const Way& w : ways()) {
        for (const bool slopes : {false, true}) {
            const Expected& want = expected(slopes);
            std::vector<hydrix_ph_state> out(n);
            std::vector<std::int32_t> status(n, -1);
            const std::size_t refused =
                w.array(n, g.p.data(), g.h.data(), slopes, out.data(), status.data());
            std::size_t differ = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (status[i] != want.status[i] || !same(out[i], want.out[i])) {
                    if (++differ <= 10) {
                        ADD_FAILURE()
                            << w.what << ", slopes " << slopes << ": p " << g.p[i] << " Pa, h "
                            << g.h[i] << " J/kg: status " << status[i] << " (scalar "
                            << want.status[i] << "), phase " << out[i].phase << " ("
                            << want.out[i].phase << "), tc " << out[i].tc << " (" << want.out[i].tc
                            << "), rho " << out[i].rho << " (" << want.out[i].rho << ")";
                    }
                }
            }
            EXPECT_EQ(differ, 0u) << w.what << ", slopes " << slopes;
            EXPECT_EQ(refused, want.refused) << w.what << ", slopes " << slopes;
            // Without a status array: the same states and the same count.
            std::vector<hydrix_ph_state> again(n);
            EXPECT_EQ(w.array(n, g.p.data(), g.h.data(), slopes, again.data(), nullptr), refused)
                << w.what;
            EXPECT_TRUE(std::equal(again.begin(), again.end(), out.begin(), same)) << w.what;
        }
    }
}

// Every count from 0 to 40 from a few offsets into the grid (the blocks of
// four, eight and sixteen lanes, every partial block, and queues of one
// phase that a stretch leaves short), and counts about the array's stretch
// of 128 and two of them: each element the scalar call, and nothing written
// before the first or past the n-th result or status.
TEST(PhArray, EveryCountFromEveryOffsetAndNothingOutside) {
    const Grid& g = grid();
    constexpr std::size_t most = 40, pad = 4;
    ASSERT_GT(grid().p.size(), 1000u + 300u);
    hydrix_ph_state fill;
    fill.phase = -77;
    fill.x = fill.dx_dp = fill.dx_dh = fill.tc = fill.dtc_dp = fill.dtc_dh = fill.rho =
        fill.drho_dp = fill.drho_dh = sentinel();
    for (const Way& w : ways()) {
        for (const bool slopes : {false, true}) {
            const Expected& want = expected(slopes);
            for (const std::size_t offset : {0u, 1u, 7u, 1000u}) {
                std::vector<std::size_t> counts;
                for (std::size_t n = 0; n <= most; ++n) {
                    counts.push_back(n);
                }
                for (const std::size_t n : {127u, 128u, 129u, 255u, 256u, 257u, 300u}) {
                    counts.push_back(n);
                }
                for (const std::size_t n : counts) {
                    std::vector<hydrix_ph_state> out(n + 2 * pad, fill);
                    std::vector<std::int32_t> status(n + 2 * pad, -77);
                    const std::size_t refused =
                        w.array(n, g.p.data() + offset, g.h.data() + offset, slopes,
                                out.data() + pad, status.data() + pad);
                    std::size_t want_refused = 0;
                    for (std::size_t i = 0; i < n; ++i) {
                        const std::size_t k = offset + i;
                        want_refused += want.status[k] != 0 ? 1u : 0u;
                        EXPECT_EQ(status[pad + i], want.status[k]) << w.what << " n " << n;
                        EXPECT_TRUE(same(out[pad + i], want.out[k]))
                            << w.what << ", slopes " << slopes << ", n " << n << ", element " << i;
                    }
                    EXPECT_EQ(refused, want_refused) << w.what << " n " << n;
                    for (std::size_t i = 0; i < pad; ++i) {
                        for (const std::size_t at : {i, pad + n + i}) {
                            EXPECT_EQ(status[at], -77) << w.what << " n " << n;
                            EXPECT_TRUE(same(out[at], fill)) << w.what << " n " << n;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
