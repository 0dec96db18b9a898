// The procedures of hydrix_procedure_array in vector lanes, with AVX2 (this
// file is compiled for it; procedure_array.cpp calls it only on a processor
// that has it): the kernels of procedures_lanes.h, and the brine's here, on
// four to sixteen states a block, so every element gets the bits and the
// status of the procedure itself: the outputs it writes, NaN in every output
// where it refuses the state, NaN in the slopes it was not asked for.
#include "batch/batch.h"

#include "batch/blocks_avx2.h"
#include "batch/lanes_avx2.h"
#include "batch/procedures_lanes.h"
#include "brine/brine.h"
#include "brine/haas.h"
#include "liquid/region1.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace hydrix {
namespace {

using namespace procedure_lanes;

// One block of a procedure: its outputs, and each lane's status (0 where
// the procedure accepts the state) as a 64-bit integer per lane.
template <class V> struct Block {
    V y[3];
    MaskOf<V> status;
};

// Status `code` where the mask is false, 0 where it is true.
template <class M> [[gnu::always_inline]] inline M refused_as(M ok, std::int64_t code) noexcept {
    if constexpr (width<M> == 4) {
        return ~ok & code;
    } else {
        return M{refused_as(ok.lo, code), refused_as(ok.hi, code)};
    }
}

template <class V> [[gnu::always_inline]] inline void store(double* x, V v) noexcept {
    if constexpr (width<V> == 4) {
        _mm256_storeu_pd(x, v);
    } else {
        store(x, v.lo);
        store(x + width<decltype(v.lo)>, v.hi);
    }
}

// A block into the output arrays from element i on: output k where the
// status is 0 and k < written (the value, and the slopes when asked for),
// NaN elsewhere; an output array may be null (a slope not asked for). The
// statuses as 32-bit integers; returns the count of refused lanes.
template <class V>
[[gnu::always_inline]] inline std::size_t write(const Block<V>& b, int outputs, int written,
                                                double* const* y, std::size_t i,
                                                std::int32_t* status) noexcept {
    using L = Lanes<d4>;
    const d4 none = L::splat(nan);
    std::size_t refused = 0;
#pragma GCC unroll 4
    for (std::size_t k = 0; k < width<V> / 4; ++k) {
        const m4 code = part(b.status, k);
        const m4 ok = code == 0;
        const std::size_t at = i + 4 * k;
#pragma GCC unroll 3
        for (int j = 0; j < outputs; ++j) {
            if (y[j] != nullptr) {
                store(y[j] + at, j < written ? L::select(ok, part(b.y[j], k), none) : none);
            }
        }
        if (status != nullptr) {
            const __m256i packed = _mm256_permutevar8x32_epi32(
                reinterpret_cast<__m256i>(code), _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(status + at),
                             _mm256_castsi256_si128(packed));
        }
        refused += static_cast<std::size_t>(__builtin_popcount(
            static_cast<unsigned>(_mm256_movemask_pd(reinterpret_cast<__m256d>(~ok)))));
    }
    return refused;
}

// The lanes of each block of a procedure, with and without the slopes: the
// fastest measured on Zen 3, as for the whole states: sixteen for the liquid,
// whose chain (the root, the power, the divisions) is long beside its work;
// eight for steam without slopes, four with them; four for the rest.
template <class P, bool Deriv> struct Wide { using type = d4; };
template <bool Deriv> struct Wide<LiquidEnthalpy, Deriv> { using type = d16; };
template <bool Deriv> struct Wide<LiquidViscosity, Deriv> { using type = d16; };
template <> struct Wide<SteamDensity, false> { using type = d8; };
template <> struct Wide<SteamEnthalpy, false> { using type = d8; };
template <> struct Wide<SteamViscosity, false> { using type = d8; };

// A kernel's outcome as the statuses of its block: P::refused where a lane
// is refused. The brine's density gives its statuses itself (coded).
template <class P, class V>
[[gnu::always_inline]] inline Block<V> block_of(const Outcome<V>& o) noexcept {
    return Block<V>{{o.y[0], o.y[1], o.y[2]}, refused_as(o.ok, P::refused)};
}
template <class P, class V>
[[gnu::always_inline]] inline Block<V> block_of(const Block<V>& b) noexcept {
    return b;
}

// The blocks of a procedure P over elements [0, n), n a multiple of four:
// blocks of its wide lane type while they fit, then of four.
template <class P, bool Deriv, class V>
[[gnu::always_inline]] inline std::size_t one_block(const double* const* x, double* const* y,
                                                    std::size_t i, std::int32_t* status) noexcept {
    V in[P::inputs];
#pragma GCC unroll 3
    for (int k = 0; k < P::inputs; ++k) {
        in[k] = load<V>(x[k] + i);
    }
    const Block<V> b = block_of<P, V>(P::template block<Deriv, V>(in));
    return write(b, P::outputs, Deriv ? P::outputs : 1, y, i, status);
}

template <class P, bool Deriv>
std::size_t blocks_of(std::size_t n, const double* const* x, double* const* y,
                      std::int32_t* status) noexcept {
    using W = typename Wide<P, Deriv>::type;
    std::size_t refused = 0;
    std::size_t i = 0;
    for (; i + width<W> <= n; i += width<W>) {
        refused += one_block<P, Deriv, W>(x, y, i, status);
    }
    for (; i + 4 <= n; i += 4) {
        refused += one_block<P, Deriv, d4>(x, y, i, status);
    }
    return refused;
}

template <class P>
std::size_t run(std::size_t n, bool deriv, const double* const* x, double* const* y,
                std::int32_t* status) noexcept {
    if constexpr (P::slopes) {
        if (deriv) {
            return blocks_of<P, true>(n, x, y, status);
        }
    }
    return blocks_of<P, false>(n, x, y, status);
}

// --- Brine: the Haas correlations (brine.cpp) -------------------------------

// saprbrinehaas1976: the vapour pressure at the equivalent pure-water
// temperature. The lanes take the correlation's own path, the equivalent
// temperature within the saturation table, and pure water (no salt) by the
// saturation line at tc; a lane on another path of the scalar call (an
// equivalent temperature beyond 0 to 350 °C, molalities of tens or more, no
// molality at all) takes the scalar call, the same function.
struct BrineVapourPressure {
    static constexpr int inputs = 2, outputs = 1;
    static constexpr bool slopes = false;
    template <bool, class V>
    [[gnu::always_inline]] static Block<V> block(const V (&x)[inputs]) noexcept {
        using L = Lanes<d4>;
        static_assert(width<V> == 4, "four lanes");
        const d4 tc = x[1];
        const d4 m = haas::molality(x[0]);
        const m4 finite = L::finite(m);
        const m4 salty = finite & (m > 0.0);
        const m4 pure = finite & ~salty;
        d4 psat = L::splat(nan);
        d4 unused = L::splat(0.0);
        m4 tabulated = salty & 0;
        if (!L::none(salty)) {
            const haas::Equivalent<d4> e = haas::equivalent(L::select(salty, m, L::splat(1.0)), tc);
            const d4 z = e.z;
            const d4 qz = haas::expm1_over(z);
            const d4 dt = (e.T * z) * qz;
            const d4 t0 = tc + dt;
            tabulated = salty & (z >= haas::expm1_zmin) & (z <= 0.0) &
                        (t0 >= saturation_line::table_min) & (t0 <= saturation_line::table_max);
            if (!L::none(tabulated)) {
                d4 ps;
                saturation_line::pressure_tabulated<false>(ps, unused,
                                                           L::select(tabulated, tc, L::splat(0.0)),
                                                           L::select(tabulated, dt, L::splat(0.0)));
                psat = L::select(tabulated, ps, psat);
            }
        }
        if (!L::none(pure)) {
            d4 ps;
            saturation_line::pressure<false>(ps, unused, tc);
            psat = L::select(pure, ps, psat);
        }
        const m4 rest = ~(tabulated | pure);
        if (!L::none(rest)) {
            double lanes[4], mol[4], t[4];
            _mm256_storeu_pd(lanes, psat);
            _mm256_storeu_pd(mol, m);
            _mm256_storeu_pd(t, tc);
            for (int k = 0; k < 4; ++k) {
                if (rest[k] != 0) {
                    brine_vapour_pressure(mol[k], lanes[k], t[k]);
                }
            }
            psat = _mm256_loadu_pd(lanes);
        }
        return Block<V>{{psat, psat, psat}, m4{}};
    }
};

// dylqbrinehaas1970: status 4 for a temperature outside 75 to 325 °C, else 5
// for a molality outside 0 to 7.3 mol/kg (NaN too), else the water's
// sub-region 1 evaluation as dylqh2o refuses it and the density of the
// solution, refused (2) where it is not finite and positive.
struct BrineLiquidDensity {
    static constexpr int inputs = 3, outputs = 1;
    static constexpr bool slopes = false;
    template <bool, class V>
    [[gnu::always_inline]] static Block<V> block(const V (&x)[inputs]) noexcept {
        using L = Lanes<d4>;
        static_assert(width<V> == 4, "four lanes");
        const d4 p = x[1], tc = x[2];
        const m4 bad_t = (tc < brine_range::tc_min) | (tc > brine_range::tc_max);
        const d4 m = haas::molality(x[0]);
        const m4 bad_m = ~((m >= 0.0) & (m <= brine_range::molality_max));
        region1::Region1<d4> s{};
        Slopes<d4> water{};
        d4 vw = L::splat(0.0);
        m4 ok = region1::form(s, p, tc, true);
        const haas::Salt<d4> salt = haas::salt_of(L::select(bad_m, L::splat(0.0), m));
        if (!L::none(ok)) {
            ok = L::both(ok, region1::density<false, false>(s, water, vw));
        }
        const d4 r = L::select(m > 0.0, haas::density_with(vw, salt), water.value);
        ok = L::both(ok, L::finite(r) & (r > 0.0));
        const m4 code = (bad_t & 4) | (~bad_t & bad_m & 5) | (~bad_t & ~bad_m & ~ok & 2);
        return Block<V>{{r, r, r}, code};
    }
};

} // namespace

ProcedureBlocks procedure_blocks_avx2(std::int32_t procedure) noexcept {
    switch (procedure) {
    case HYDRIX_SURFTENH2O:
        return run<SurfaceTension>;
    case HYDRIX_ENLQH2O:
        return run<LiquidEnthalpy>;
    case HYDRIX_COMPLQH2O:
        return run<LiquidCompressibility>;
    case HYDRIX_VDILQH2O:
        return run<LiquidViscosity>;
    case HYDRIX_VKILQH2O:
        return run<LiquidKinematicViscosity>;
    case HYDRIX_DYVPH2O:
        return run<SteamDensity>;
    case HYDRIX_COMPVPH2O:
        return run<SteamCompressibility>;
    case HYDRIX_ENVPH2O:
        return run<SteamEnthalpy>;
    case HYDRIX_VDIVPH2O:
        return run<SteamViscosity>;
    case HYDRIX_VKIVPH2O:
        return run<SteamKinematicViscosity>;
    case HYDRIX_SAPRBRINEHAAS1976:
        return run<BrineVapourPressure>;
    case HYDRIX_DYLQBRINEHAAS1970:
        return run<BrineLiquidDensity>;
    default:
        return nullptr;
    }
}

} // namespace hydrix
