// The procedures of hydrix_procedure_array over a vector lane type, for the
// files compiled for AVX2 (procedures_avx2.cpp) and AVX-512
// (procedures_avx512.cpp). Each procedure runs the formula templates of its
// scalar call (region1.h, region2.h, surface_tension.h) on one state per
// lane, with the validity tests of the scalar call as masks, so every lane
// gets the bits and the status of the procedure itself.
#ifndef HYDRIX_BATCH_PROCEDURES_LANES_H
#define HYDRIX_BATCH_PROCEDURES_LANES_H

#include "liquid/region1.h"
#include "numeric/lanes.h"
#include "saturation/surface_tension.h"
#include "steam/region2.h"

#include <cstdint>

namespace hydrix {
namespace procedure_lanes {

template <class V> using MaskOf = typename Lanes<V>::Mask;

// One block of a procedure: its outputs (the value first, then the slopes
// or copies of the value) and the lanes it accepts; a refused lane has the
// procedure's status `refused`.
template <class V> struct Outcome {
    V y[3];
    MaskOf<V> ok;
};

// The mask of a procedure that accepts every state.
template <class V> [[gnu::always_inline]] inline MaskOf<V> every_lane() noexcept {
    const V zero = Lanes<V>::splat(0.0);
    return zero == zero;
}

// Each kernel: its count of inputs and outputs in the order of the
// procedure's arguments, whether it takes the derivative request, the status
// of a refused state, and block<Deriv, V>, one block of states.

// --- The liquid: sub-region 1 (liquid.cpp) --------------------------------

// enlqh2o: the sub-region 1 tests with S = 0 refused, then the enthalpy and
// its slopes; status 2 where refused.
struct LiquidEnthalpy {
    static constexpr int inputs = 2, outputs = 3;
    static constexpr bool slopes = true;
    static constexpr std::int32_t refused = 2;
    template <bool Deriv, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        using L = Lanes<V>;
        region1::Region1<V> s{};
        Slopes<V> e{};
        MaskOf<V> ok = region1::form(s, x[0], x[1], false);
        if (!L::none(ok)) {
            ok = L::both(ok, region1::enthalpy<Deriv>(s, e));
        }
        return Outcome<V>{{e.value, e.ddp, e.ddt}, ok};
    }
};

// complqh2o: the density's tests (S = 0 accepted), kappa = (1/rho) drho/dp
// as the pressure slope times the specific volume, refused where it is not
// finite.
struct LiquidCompressibility {
    static constexpr int inputs = 2, outputs = 1;
    static constexpr bool slopes = false;
    static constexpr std::int32_t refused = 2;
    template <bool, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        using L = Lanes<V>;
        region1::Region1<V> s{};
        Slopes<V> d{};
        V volume = L::splat(0.0);
        MaskOf<V> ok = region1::form(s, x[0], x[1], true);
        if (!L::none(ok)) {
            ok = L::both(ok, region1::density<true, false>(s, d, volume));
        }
        const V k = d.ddp * volume;
        ok = L::both(ok, L::finite(k));
        return Outcome<V>{{k, k, k}, ok};
    }
};

// vdilqh2o: the viscosity and its slopes, no validity test.
struct LiquidViscosity {
    static constexpr int inputs = 2, outputs = 3;
    static constexpr bool slopes = true;
    static constexpr std::int32_t refused = 0; // every state accepted
    template <bool Deriv, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        Slopes<V> m{};
        region1::viscosity<Deriv>(x[0], x[1], m);
        return Outcome<V>{{m.value, m.ddp, m.ddt}, every_lane<V>()};
    }
};

// vkilqh2o: the density's tests, nu = mu times the specific volume, refused
// where it is not finite.
struct LiquidKinematicViscosity {
    static constexpr int inputs = 2, outputs = 1;
    static constexpr bool slopes = false;
    static constexpr std::int32_t refused = 2;
    template <bool, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        using L = Lanes<V>;
        region1::Region1<V> s{};
        Slopes<V> d{}, m{};
        V volume = L::splat(0.0);
        MaskOf<V> ok = region1::form(s, x[0], x[1], true);
        region1::viscosity<false>(x[0], x[1], m);
        if (!L::none(ok)) {
            ok = L::both(ok, region1::density<false, false>(s, d, volume));
        }
        const V nu = m.value * volume;
        ok = L::both(ok, L::finite(nu));
        return Outcome<V>{{nu, nu, nu}, ok};
    }
};

// --- Steam: sub-region 2 (steam.cpp), no validity test --------------------

// dyvph2o: the density, with both slopes on request.
struct SteamDensity {
    static constexpr int inputs = 2, outputs = 3;
    static constexpr bool slopes = true;
    static constexpr std::int32_t refused = 0; // every state accepted
    template <bool Deriv, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        region2::Region2<V> s;
        Slopes<V> d{};
        region2::form<Deriv, false>(s, x[0], x[1]);
        region2::density<Deriv, Deriv>(s, d);
        return Outcome<V>{{d.value, d.ddp, d.ddt}, every_lane<V>()};
    }
};

// compvph2o: the pressure slope of the density times the specific volume.
struct SteamCompressibility {
    static constexpr int inputs = 2, outputs = 1;
    static constexpr bool slopes = false;
    static constexpr std::int32_t refused = 0; // every state accepted
    template <bool, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        region2::Region2<V> s;
        Slopes<V> d{};
        V volume;
        region2::form<false, false>(s, x[0], x[1]);
        region2::density<true, false>(s, d, volume);
        const V k = d.ddp * volume;
        return Outcome<V>{{k, k, k}, every_lane<V>()};
    }
};

// envph2o: the enthalpy, with both slopes on request.
struct SteamEnthalpy {
    static constexpr int inputs = 2, outputs = 3;
    static constexpr bool slopes = true;
    static constexpr std::int32_t refused = 0; // every state accepted
    template <bool Deriv, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        region2::Region2<V> s;
        Slopes<V> e{};
        region2::form<true, Deriv>(s, x[0], x[1]);
        region2::enthalpy<Deriv>(s, e);
        return Outcome<V>{{e.value, e.ddp, e.ddt}, every_lane<V>()};
    }
};

// vdivph2o: the density with its slopes on request, then the viscosity
// correlation in tc and the density.
struct SteamViscosity {
    static constexpr int inputs = 2, outputs = 3;
    static constexpr bool slopes = true;
    static constexpr std::int32_t refused = 0; // every state accepted
    template <bool Deriv, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        region2::Region2<V> s;
        Slopes<V> d{}, m{};
        region2::form<Deriv, false>(s, x[0], x[1]);
        region2::density<Deriv, Deriv>(s, d);
        region2::viscosity<Deriv>(x[1], d, m);
        return Outcome<V>{{m.value, m.ddp, m.ddt}, every_lane<V>()};
    }
};

// vkivph2o: the viscosity times the specific volume.
struct SteamKinematicViscosity {
    static constexpr int inputs = 2, outputs = 1;
    static constexpr bool slopes = false;
    static constexpr std::int32_t refused = 0; // every state accepted
    template <bool, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        region2::Region2<V> s;
        Slopes<V> d{}, m{};
        V volume;
        region2::form<false, false>(s, x[0], x[1]);
        region2::density<false, false>(s, d, volume);
        region2::viscosity<false>(x[1], d, m);
        const V nu = m.value * volume;
        return Outcome<V>{{nu, nu, nu}, every_lane<V>()};
    }
};

// --- The saturation line ---------------------------------------------------

// surftenh2o: the surface tension at tc.
struct SurfaceTension {
    static constexpr int inputs = 1, outputs = 1;
    static constexpr bool slopes = false;
    static constexpr std::int32_t refused = 0; // every state accepted
    template <bool, class V>
    [[gnu::always_inline]] static Outcome<V> block(const V (&x)[inputs]) noexcept {
        const V sigma = surface_tension_line::surface_tension(x[0]);
        return Outcome<V>{{sigma, sigma, sigma}, every_lane<V>()};
    }
};

} // namespace procedure_lanes
} // namespace hydrix

#endif
