// The array calls with AVX2 (this file and batch_avx2_steam.cpp alone are
// compiled for it; batch.cpp calls them only on a processor that has it).
// Each block runs the whole-state formulas of state/whole_state.h on a
// vector lane type of four, eight or sixteen states, so every element gets
// the bits of the scalar whole-state call; the last n mod 4 elements take
// the scalar call itself.
#include "batch/batch.h"

#include "batch/blocks_avx2.h"
#include "batch/lanes_avx2.h"
#include "liquid/region1.h"
#include "saturation/saturation.h"
#include "saturation/saturation_line.h"
#include "state/whole_state.h"

#include <limits>
#include <type_traits>

namespace hydrix {
namespace {

// One block, out of line: a refused block returns before it fills the
// fields, which report() then does not choose, and inlined into the loop
// the compiler cannot tell. The inputs by address: a block of eight or more
// passed by value went through the stack in halves, and the reads of halves
// of whole-vector stores waited for the stores to reach the cache.
template <bool Slopes, class V>
[[gnu::noinline]] typename Lanes<V>::Mask liquid_block(const double* p, const double* tc,
                                                       whole_state::Properties<V>& o) noexcept {
    return whole_state::liquid<Slopes, V>(load<V>(p), load<V>(tc), o);
}

// One block of four liquid densities, as density_of in liquid.cpp forms each:
// the sub-region 1 tests with S = 0 accepted, then the density with the
// slopes asked for.
template <bool Deriv>
std::size_t density_block(const double* p, const double* tc, double* rho, double* drhodp,
                          double* drhodt, std::int32_t* status) noexcept {
    using L = Lanes<d4>;
    const d4 none = L::splat(nan);
    region1::Region1<d4> s{};
    region1::Slopes<d4> d{};
    m4 ok = region1::form(s, d4(_mm256_loadu_pd(p)), d4(_mm256_loadu_pd(tc)), true);
    if (!L::none(ok)) {
        ok = L::both(ok, region1::density<Deriv, Deriv>(s, d));
    }
    _mm256_storeu_pd(rho, L::select(ok, d.value, none));
    if (drhodp != nullptr) {
        _mm256_storeu_pd(drhodp, Deriv ? L::select(ok, d.ddp, none) : none);
    }
    if (drhodt != nullptr) {
        _mm256_storeu_pd(drhodt, Deriv ? L::select(ok, d.ddt, none) : none);
    }
    std::size_t refused = 0;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        const std::int32_t st = ok[k] != 0 ? 0 : 2;
        refused += st != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[k] = st;
        }
    }
    return refused;
}

} // namespace

std::size_t liquid_density_array_avx2(std::size_t n, const double* p, const double* tc, bool deriv,
                                      double* rho, double* drhodp, double* drhodt,
                                      std::int32_t* status) noexcept {
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        double* dp = drhodp != nullptr ? drhodp + i : nullptr;
        double* dt = drhodt != nullptr ? drhodt + i : nullptr;
        std::int32_t* st = status != nullptr ? status + i : nullptr;
        refused += deriv ? density_block<true>(p + i, tc + i, rho + i, dp, dt, st)
                         : density_block<false>(p + i, tc + i, rho + i, dp, dt, st);
    }
    return refused + liquid_density_array_scalar(n - i, p + i, tc + i, deriv, rho + i,
                                                 drhodp != nullptr ? drhodp + i : nullptr,
                                                 drhodt != nullptr ? drhodt + i : nullptr,
                                                 status != nullptr ? status + i : nullptr);
}

// The block width of each call, the fastest on Zen 3: sixteen, with and
// without slopes. The liquid is bound by the latency of its chain (the
// power, the divisions) and gains from four vectors side by side more than
// their spills cost.
std::size_t liquid_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                    hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true, d16>(liquid_block<true, d16>, liquid_block<true, d4>,
                                 liquid_state_array_scalar, n, p, tc, out, status);
    }
    return blocks<false, d16>(liquid_block<false, d16>, liquid_block<false, d4>,
                              liquid_state_array_scalar, n, p, tc, out, status);
}

void saturation_pressure_array_avx2(std::size_t n, const double* tc, bool deriv, double* psat,
                                    double* dpsatdt) noexcept {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const d4 t = _mm256_loadu_pd(tc + i);
        d4 ps, dps;
        if (deriv) {
            saturation_line::pressure<true>(ps, dps, t);
            _mm256_storeu_pd(dpsatdt + i, dps);
        } else {
            saturation_line::pressure<false>(ps, dps, t);
        }
        _mm256_storeu_pd(psat + i, ps);
    }
    saturation_pressure_array_scalar(n - i, tc + i, deriv, psat + i,
                                     dpsatdt != nullptr ? dpsatdt + i : nullptr);
}

// Newton's method on psat(t) = p in four lanes at once, each lane taking the
// steps of saturation_temperature: the range test, the start value, the
// iterate window, the stopping test on the residual of the evaluated
// temperature and the cap of 21 evaluations. A lane that has stopped keeps
// its iterate and slope and is evaluated at 100 °C, where nothing can raise a
// floating-point exception, until every lane has stopped.
std::size_t saturation_temperature_array_avx2(std::size_t n, const double* p, const double* tguess,
                                              double* tsat, double* dtsatdp,
                                              std::int32_t* status) noexcept {
    using L = Lanes<d4>;
    using namespace saturation_line;
    const d4 nan4 = L::splat(nan);
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const d4 P = _mm256_loadu_pd(p + i);
        const d4 guess = _mm256_loadu_pd(tguess + i);
        const m4 in_range = (P >= pmin) & (P <= pmax);
        const d4 estimate =
            est_num / (est_const - L::log(L::select(in_range, P, L::splat(1.0e5)))) - T0;
        d4 t = L::select(guess < tguess_min, estimate, guess);
        m4 failed3 = in_range & 0; // lanes that end with status 3
        m4 active = in_range;
        NewtonSlope<d4> slope;
        for (int evaluations = 0; !L::none(active);) {
            const m4 inside = (t > iterate_min) & (t < iterate_max);
            failed3 |= active & L::not_(inside);
            active &= inside;
            if (L::none(active)) {
                break;
            }
            const d4 te = L::select(active, t, L::splat(100.0));
            d4 ps, dpsdt;
            pressure<true>(ps, dpsdt, te);
            ++evaluations;
            NewtonSlope<d4> moved = slope;
            const d4 next = moved.step(te, (P - ps) / dpsdt, dpsdt);
            const d4 err = L::fabs((P - ps) / P);
            t = L::select(active, next, t);
            slope.before = L::select(active, moved.before, slope.before);
            slope.last = L::select(active, moved.last, slope.last);
            slope.e = L::select(active, moved.e, slope.e);
            slope.h = L::select(active, moved.h, slope.h);
            slope.e_next = L::select(active, moved.e_next, slope.e_next);
            slope.h_next = L::select(active, moved.h_next, slope.h_next);
            const m4 blown = L::not_(L::both(L::finite(err), L::finite(next)));
            const m4 capped = evaluations >= max_evaluations ? active : active & 0;
            failed3 |= active & (blown | capped);
            active &= L::not_(failed3) & (err > tol);
        }
        const m4 ok = in_range & L::not_(failed3);
        _mm256_storeu_pd(tsat + i, L::select(ok, t, nan4));
        _mm256_storeu_pd(dtsatdp + i, L::select(ok, 1.0 / slope.at_exact_iterate(), nan4));
        for (int k = 0; k < 4; ++k) {
            const std::int32_t st = in_range[k] == 0 ? 2 : failed3[k] != 0 ? 3 : 0;
            refused += st != 0 ? 1u : 0u;
            if (status != nullptr) {
                status[i + k] = st;
            }
        }
    }
    return refused + saturation_temperature_array_scalar(n - i, p + i, tguess + i, tsat + i,
                                                         dtsatdp + i,
                                                         status != nullptr ? status + i : nullptr);
}

} // namespace hydrix
