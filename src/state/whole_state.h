// Whole liquid and steam states from one sub-region evaluation, over the
// number type of numeric/lanes.h: the scalar whole-state calls use it on one
// state, the array calls on one state per lane. Each property is read from
// the same region the procedures form, with the same operations, so every
// value has the bits the corresponding procedure gives.
#ifndef HYDRIX_STATE_WHOLE_STATE_H
#define HYDRIX_STATE_WHOLE_STATE_H

#include "liquid/region1.h"
#include "numeric/lanes.h"
#include "steam/region2.h"

namespace hydrix {
namespace whole_state {

// Every property of one phase; the slopes only when asked for.
template <class V> struct Properties {
    V rho, drho_dp, drho_dt;
    V h, dh_dp, dh_dt;
    V mu, dmu_dp, dmu_dt;
    V nu;
    V kappa;
    V s; // specific entropy, J/(kg K): only when asked for (Entropy)
};

// Every output that the call reports finite: the mask of a state that can be
// reported as a success.
template <bool Slopes, class V>
[[gnu::always_inline]] inline typename Lanes<V>::Mask all_finite(const Properties<V>& o) noexcept {
    using L = Lanes<V>;
    typename L::Mask ok = L::both(L::both(L::finite(o.rho), L::finite(o.h)),
                                  L::both(L::finite(o.mu), L::finite(o.nu)));
    ok = L::both(ok, L::finite(o.kappa));
    if (Slopes) {
        ok = L::both(ok, L::both(L::finite(o.drho_dp), L::finite(o.drho_dt)));
        ok = L::both(ok, L::both(L::finite(o.dh_dp), L::finite(o.dh_dt)));
        ok = L::both(ok, L::both(L::finite(o.dmu_dp), L::finite(o.dmu_dt)));
    }
    return ok;
}

// The properties from one phase's density, enthalpy and viscosity, and the
// specific volume the density inverts: the kinematic viscosity mu/rho and the
// compressibility (1/rho) drho/dp as products with it.
template <bool Slopes, class V>
[[gnu::always_inline]] inline void gather(const hydrix::Slopes<V>& d, const hydrix::Slopes<V>& e,
                                          const hydrix::Slopes<V>& m, V volume,
                                          Properties<V>& o) noexcept {
    o.rho = d.value;
    o.h = e.value;
    o.mu = m.value;
    o.nu = m.value * volume;
    o.kappa = d.ddp * volume;
    if (Slopes) {
        o.drho_dp = d.ddp;
        o.drho_dt = d.ddt;
        o.dh_dp = e.ddp;
        o.dh_dt = e.ddt;
        o.dmu_dp = m.ddp;
        o.dmu_dt = m.ddt;
    }
}

// Compressed liquid, IFC-67 sub-region 1. The mask is false where any liquid
// procedure refuses the state: the radicand test as strict as the enthalpy's
// (S = 0 refused; the compressibility's pressure slope divides by sqrt(S)
// too), the sign test of Z, and every output finite. Where it is false the
// fields hold no result. InlineFused: one state in a function compiled for
// FMA, whose viscosity takes 10^x inline (region1::viscosity) and Z^(5/17)
// its fused quick path (region1::form_power).
template <bool Slopes, class V, bool Entropy = false, bool InlineFused = false>
[[gnu::always_inline]] inline typename Lanes<V>::Mask liquid(V p, V tc, Properties<V>& o) noexcept {
    using L = Lanes<V>;
    region1::Slopes<V> d{}, e{}, m{};
    region1::Region1<V> s;
    if constexpr (!L::scalar) {
        s = region1::Region1<V>{}; // a block goes on while any lane is accepted
    }
    typename L::Mask ok;
    V volume;
    if constexpr (L::scalar) {
        // One state is one chain: theta, 1/theta, Y, S, the root, Z^(5/17),
        // the divisions for W and rho. The processor issues the work beside
        // it in program order, and an operation issued long before its
        // operands are ready holds a scheduler entry all that time: with
        // too many of them, the next state's chain cannot start. So the work
        // comes in the order its operands are ready: the root is issued as
        // soon as S is, then the powers, the viscosity (10^x, a call, and
        // the saturation pressure, from tc alone), the sums of the density
        // and enthalpy terms that need no Z (ready with the powers'
        // divisions), and only then the power of Z and what waits on it
        // (measured against the root and the power issued together after the
        // viscosity: 1.2 exp-units). The two sums are pinned where they are
        // formed, as the compiler would otherwise sink them to where they
        // are read.
        ok = region1::form_radicand(s, p, tc, false);
        ok = region1::form_z(s, ok);
        if (L::none(ok)) {
            return ok;
        }
        region1::form_powers(s);
        region1::viscosity<Slopes, V, InlineFused>(p, tc, m);
        region1::DensityTerms<V> dt = region1::density_terms<true, Slopes>(s);
        region1::EnthalpyTerms<V> et = region1::enthalpy_terms<Slopes>(s);
        // Only the sums of the value terms: pinning the slopes' terms too
        // holds more registers across the power than it gains.
        saturation_line::formed_here(dt.rest);
        saturation_line::formed_here(et.rest);
        region1::form_power<V, InlineFused>(s);
        // The pressure slope is formed in any case: the compressibility
        // needs it.
        ok = L::both(ok, region1::density<true, Slopes>(s, dt, d, volume));
        ok = L::both(ok, region1::enthalpy<Slopes>(s, et, e));
    } else {
        // A block of states, whose registers are full, issues the viscosity
        // after the power.
        ok = region1::form(s, p, tc, false);
        if (L::none(ok)) {
            return ok;
        }
        region1::viscosity<Slopes>(p, tc, m);
        ok = L::both(ok, region1::density<true, Slopes>(s, d, volume));
        ok = L::both(ok, region1::enthalpy<Slopes>(s, e));
    }
    if (L::none(ok)) {
        return ok;
    }
    gather<Slopes>(d, e, m, volume, o);
    ok = L::both(ok, all_finite<Slopes>(o));
    if (Entropy) {
        o.s = region1::entropy(s);
        ok = L::both(ok, L::finite(o.s));
    }
    return ok;
}

// Superheated steam, IFC-67 sub-region 2: every state is evaluated; the mask
// is false where an output is not finite. M: the form of one state's
// exponential (region2::form).
template <bool Slopes, class V, bool Entropy = false, class M = fused::Plain>
[[gnu::always_inline]] inline typename Lanes<V>::Mask steam(V p, V tc, Properties<V>& o) noexcept {
    region2::Region2<V> s;
    region2::form<true, Slopes, M>(s, p, tc);
    region2::Slopes<V> d{}, e{}, m{};
    V volume;
    region2::density<true, Slopes>(s, d, volume);
    region2::enthalpy<Slopes>(s, e);
    region2::viscosity<Slopes>(tc, d, m);
    gather<Slopes>(d, e, m, volume, o);
    if (Entropy) {
        o.s = region2::entropy(s);
        return Lanes<V>::both(all_finite<Slopes>(o), Lanes<V>::finite(o.s));
    }
    return all_finite<Slopes>(o);
}

} // namespace whole_state
} // namespace hydrix

#endif
