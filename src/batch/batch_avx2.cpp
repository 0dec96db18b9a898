// The array calls four states at a time with AVX2 (this file alone is
// compiled for it; batch.cpp calls it only on a processor that has it). Each
// block of four runs the whole-state formulas of state/whole_state.h on the
// vector lane type, so every element gets the bits of the scalar whole-state
// call; the last n mod 4 elements take the scalar call itself.
#include "batch/batch.h"

#include "batch/lanes_avx2.h"
#include "liquid/region1.h"
#include "saturation/saturation.h"
#include "saturation/saturation_line.h"
#include "state/state.h"
#include "state/whole_state.h"

#include <limits>
#include <type_traits>

namespace hydrix {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Rows k = 0..3 of the 4 x 4 matrix whose columns are a, b, c, d: lane k of
// each, in that order.
[[gnu::always_inline]] inline void transpose(d4 a, d4 b, d4 c, d4 d, d4 (&row)[4]) noexcept {
    const __m256d ab_even = _mm256_unpacklo_pd(a, b), ab_odd = _mm256_unpackhi_pd(a, b);
    const __m256d cd_even = _mm256_unpacklo_pd(c, d), cd_odd = _mm256_unpackhi_pd(c, d);
    row[0] = _mm256_permute2f128_pd(ab_even, cd_even, 0x20);
    row[1] = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x20);
    row[2] = _mm256_permute2f128_pd(ab_even, cd_even, 0x31);
    row[3] = _mm256_permute2f128_pd(ab_odd, cd_odd, 0x31);
}

// Four lanes into four results: every field of an accepted lane (NaN for
// the slopes not asked for), NaN in every field of a refused one. The
// fields are blended as vectors and transposed, so each result is written
// by three vector stores of its fields 0-3, 4-7 and 8-10: the last of them
// four wide, into the first field of the next result (written next), except
// for the last result, which ends the block.
template <bool Slopes>
[[gnu::always_inline]] inline std::size_t report4(m4 ok, const d4 (&f)[11], hydrix_properties* out,
                                                  std::int32_t* status) noexcept {
    using L = Lanes<d4>;
    const d4 none = L::splat(nan);
    d4 g[12];
#pragma GCC unroll 11
    for (int j = 0; j < 11; ++j) {
        const bool slope = j == 1 || j == 2 || j == 4 || j == 5 || j == 7 || j == 8;
        g[j] = !Slopes && slope ? none : L::select(ok, f[j], none);
    }
    g[11] = none;
    d4 r0[4], r1[4], r2[4];
    transpose(g[0], g[1], g[2], g[3], r0);
    transpose(g[4], g[5], g[6], g[7], r1);
    transpose(g[8], g[9], g[10], g[11], r2);
    static_assert(sizeof(hydrix_properties) == 11 * sizeof(double), "eleven packed doubles");
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
        double* o = &out[k].rho;
        _mm256_storeu_pd(o, r0[k]);
        _mm256_storeu_pd(o + 4, r1[k]);
        if (k < 3) {
            _mm256_storeu_pd(o + 8, r2[k]);
        } else {
            _mm_storeu_pd(o + 8, _mm256_castpd256_pd128(r2[k]));
            _mm_store_sd(o + 10, _mm256_extractf128_pd(r2[k], 1));
        }
    }
    // Status 2 where refused, 0 elsewhere: the low halves of the lanes.
    const m4 st = ~ok & 2;
    if (status != nullptr) {
        const __m256i packed = _mm256_permutevar8x32_epi32(
            reinterpret_cast<__m256i>(st), _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(status), _mm256_castsi256_si128(packed));
    }
    return static_cast<std::size_t>(__builtin_popcount(
        static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(~ok)))));
}

template <class V> constexpr std::size_t width = sizeof(V) / sizeof(double);

// Vector k (lanes 4k to 4k + 3) of a lane type of one or more vectors.
template <class V> [[gnu::always_inline]] inline auto part(const V& v, std::size_t k) noexcept {
    if constexpr (width<V> == 4) {
        return v;
    } else {
        constexpr std::size_t h = width<decltype(v.lo)> / 4;
        return k < h ? part(v.lo, k) : part(v.hi, k - h);
    }
}

// A block into its results, four by four.
template <bool Slopes, class V, class M>
[[gnu::always_inline]] inline std::size_t report(M ok, const whole_state::Properties<V>& s,
                                                 hydrix_properties* out,
                                                 std::int32_t* status) noexcept {
    const d4 none = Lanes<d4>::splat(nan);
    std::size_t refused = 0;
#pragma GCC unroll 4
    for (std::size_t k = 0; k < width<V> / 4; ++k) {
        const d4 f[11] = {part(s.rho, k),
                          Slopes ? part(s.drho_dp, k) : none,
                          Slopes ? part(s.drho_dt, k) : none,
                          part(s.h, k),
                          Slopes ? part(s.dh_dp, k) : none,
                          Slopes ? part(s.dh_dt, k) : none,
                          part(s.mu, k),
                          Slopes ? part(s.dmu_dp, k) : none,
                          Slopes ? part(s.dmu_dt, k) : none,
                          part(s.nu, k),
                          part(s.kappa, k)};
        refused += report4<Slopes>(part(ok, k), f, out + 4 * k,
                                   status != nullptr ? status + 4 * k : nullptr);
    }
    return refused;
}

template <class V> [[gnu::always_inline]] inline V load(const double* x) noexcept {
    if constexpr (std::is_same_v<V, d4>) {
        return _mm256_loadu_pd(x);
    } else {
        using H = decltype(V{}.lo);
        return V{load<H>(x), load<H>(x + width<H>)};
    }
}

using ScalarState = std::int32_t (*)(double, double, bool, hydrix_properties&) noexcept;

// One block, out of line: a refused block returns before it fills the
// fields, which report() then does not choose, and inlined into the loop
// the compiler cannot tell.
template <bool Slopes, class V>
[[gnu::noinline]] typename Lanes<V>::Mask liquid_block(V p, V tc,
                                                       whole_state::Properties<V>& o) noexcept {
    return whole_state::liquid<Slopes, V>(p, tc, o);
}
template <bool Slopes, class V>
[[gnu::noinline]] typename Lanes<V>::Mask steam_block(V p, V tc,
                                                      whole_state::Properties<V>& o) noexcept {
    return whole_state::steam<Slopes, V>(p, tc, o);
}

// Blocks of the lane type Wide (two or four vectors side by side, or one),
// then blocks of four while four or more remain, then the scalar call for
// the last n mod 4.
template <bool Slopes, class Wide, class BlockWide, class Block4>
std::size_t blocks(BlockWide wide, Block4 four, ScalarState single, std::size_t n, const double* p,
                   const double* tc, hydrix_properties* out, std::int32_t* status) noexcept {
    constexpr std::size_t w = width<Wide>;
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + w <= n; i += w) {
        // Not cleared: the block fills every field that report() reads
        // (the slopes only with Slopes), and clearing the struct cost a
        // tenth of the block's time.
        whole_state::Properties<Wide> s;
        const auto ok = wide(load<Wide>(p + i), load<Wide>(tc + i), s);
        refused += report<Slopes>(ok, s, out + i, status != nullptr ? status + i : nullptr);
    }
    for (; i + 4 <= n; i += 4) {
        whole_state::Properties<d4> s;
        const m4 ok = four(load<d4>(p + i), load<d4>(tc + i), s);
        refused += report<Slopes>(ok, s, out + i, status != nullptr ? status + i : nullptr);
    }
    for (; i < n; ++i) {
        const std::int32_t st = single(p[i], tc[i], Slopes, out[i]);
        refused += st != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = st;
        }
    }
    return refused;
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

// The block width of each call, the fastest on Zen 3: the liquid without
// slopes is bound by the latency of its chain (the power, the divisions) and
// gains from four vectors side by side; with slopes, and the steam, the
// spills of wider blocks cost what their overlap gains, or more.
std::size_t liquid_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                    hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true, d8>(liquid_block<true, d8>, liquid_block<true, d4>, liquid_state, n, p,
                                tc, out, status);
    }
    return blocks<false, d16>(liquid_block<false, d16>, liquid_block<false, d4>, liquid_state, n, p,
                              tc, out, status);
}

std::size_t steam_state_array_avx2(std::size_t n, const double* p, const double* tc, bool slopes,
                                   hydrix_properties* out, std::int32_t* status) noexcept {
    if (slopes) {
        return blocks<true, d4>(steam_block<true, d4>, steam_block<true, d4>, steam_state, n, p, tc,
                                out, status);
    }
    return blocks<false, d8>(steam_block<false, d8>, steam_block<false, d4>, steam_state, n, p, tc,
                             out, status);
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
    double unused = 0.0;
    for (; i < n; ++i) {
        saturation_pressure(psat[i], deriv ? dpsatdt[i] : unused, deriv, tc[i]);
    }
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
        d4 dps = L::splat(0.0);
        for (int evaluations = 0; !L::none(active);) {
            const m4 inside = (t > iterate_min) & (t < iterate_max);
            failed3 |= active & L::not_(inside);
            active &= inside;
            if (L::none(active)) {
                break;
            }
            const d4 te = L::select(active, t, L::splat(100.0));
            d4 ps, slope;
            pressure<true>(ps, slope, te);
            ++evaluations;
            const d4 next = te + (P - ps) / slope;
            const d4 err = L::fabs((P - ps) / P);
            t = L::select(active, next, t);
            dps = L::select(active, slope, dps);
            const m4 blown = L::not_(L::both(L::finite(err), L::finite(next)));
            const m4 capped = evaluations >= max_evaluations ? active : active & 0;
            failed3 |= active & (blown | capped);
            active &= L::not_(failed3) & (err > tol);
        }
        const m4 ok = in_range & L::not_(failed3);
        _mm256_storeu_pd(tsat + i, L::select(ok, t, nan4));
        _mm256_storeu_pd(dtsatdp + i, L::select(ok, 1.0 / dps, nan4));
        for (int k = 0; k < 4; ++k) {
            const std::int32_t st = in_range[k] == 0 ? 2 : failed3[k] != 0 ? 3 : 0;
            refused += st != 0 ? 1u : 0u;
            if (status != nullptr) {
                status[i + k] = st;
            }
        }
    }
    for (; i < n; ++i) {
        double t = nan, slope = nan;
        std::int32_t s = 0;
        saturation_temperature(t, slope, p[i], tguess[i], s);
        tsat[i] = s == 0 ? t : nan;
        dtsatdp[i] = s == 0 ? slope : nan;
        refused += s != 0 ? 1u : 0u;
        if (status != nullptr) {
            status[i] = s;
        }
    }
    return refused;
}

} // namespace hydrix
