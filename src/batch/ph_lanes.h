// The (p, h) state in vector lanes, for the files compiled for AVX2
// (ph_avx2.cpp) and AVX-512 (ph_avx512.cpp), one state a lane: the first
// try of state_at_ph (plan_at in tables.cpp), the line's states without one
// (Tsat(p), and the mixtures from h' and h''), and the single-phase states
// by the Newton iteration of temperature_from, on the formula templates of
// region1.h and region2.h, each with the scalar code's operations in the
// same order, so a lane that ends gets the bits of state_at_ph. A lane that
// takes a way the lanes do not follow (an end of the range evaluated, a
// bisection towards an unevaluated end, a root within bound_margin of an
// end, a value that is not finite, no end within max_iterations, a mixture
// outside [h', h'']) is left to state_at_ph itself, which the caller runs on
// it from the start.
#ifndef HYDRIX_BATCH_PH_LANES_H
#define HYDRIX_BATCH_PH_LANES_H

#include "hydrix_ext.h"
#include "ifc67/constants.h"
#include "liquid/region1.h"
#include "numeric/lanes.h"
// The column layout of the saturation temperature's rows (its scalar
// function is not called here).
#include "saturation/temperature_line.h"
#include "steam/region2.h"
#include "tables/ph_iteration.h"
#include "tables/ph_start_table.h"
#include "tables/saturation_bracket.h"
#include "tables/tables.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace hydrix {
namespace ph_lanes {
// Each file compiled for its instruction set keeps its own copy.
namespace {

template <class V> using MaskOf = typename Lanes<V>::Mask;

// Evaluations a block makes before the lanes still iterating go to the
// scalar call: from the start tables' temperature the root is two or three
// evaluations away (one more where the slopes are evaluated at the root).
constexpr int max_iterations = 8;

// One evaluation per lane: h with its partial slopes per Pa and per K, and
// the density with its own (NaN where not formed), as tables.cpp's
// Evaluation.
template <class V> struct Evaluation { V h, dhdp, dhdt, rho, drho_dp, drho_dt; };

template <class V> [[gnu::always_inline]] inline V not_a_number() noexcept {
    return Lanes<V>::splat(std::numeric_limits<double>::quiet_NaN());
}
template <class V> [[gnu::always_inline]] inline MaskOf<V> all_lanes() noexcept {
    const V zero = Lanes<V>::splat(0.0);
    return zero == zero;
}
template <class V> [[gnu::always_inline]] inline MaskOf<V> no_lane() noexcept {
    const V zero = Lanes<V>::splat(0.0);
    return zero != zero;
}

// Sub-region 1, as LiquidPhase in tables.cpp: the enthalpy alone for a
// Newton step (NaN unless h and dh/dT are finite), and the whole evaluation
// with the density.
struct Liquid {
    static constexpr std::int32_t phase = HYDRIX_PHASE_LIQUID;
    template <class V> [[gnu::always_inline]] static Evaluation<V> enthalpy(V p, V tc) noexcept {
        using L = Lanes<V>;
        const V none = not_a_number<V>();
        region1::Region1<V> s{};
        Slopes<V> e{};
        MaskOf<V> ok = region1::form(s, p, tc, false);
        if (L::none(ok)) {
            return Evaluation<V>{none, none, none, none, none, none};
        }
        region1::enthalpy<true>(s, e);
        ok = L::both(ok, L::both(L::finite(e.value), L::finite(e.ddt)));
        return Evaluation<V>{
            L::select(ok, e.value, none), none, L::select(ok, e.ddt, none), none, none, none};
    }
    template <bool D, class V>
    [[gnu::always_inline]] static Evaluation<V> whole(V p, V tc) noexcept {
        using L = Lanes<V>;
        const V none = not_a_number<V>();
        region1::Region1<V> s{};
        Slopes<V> d{}, e{};
        MaskOf<V> ok = region1::form(s, p, tc, false);
        if (L::none(ok)) {
            return Evaluation<V>{none, none, none, none, none, none};
        }
        // Without slopes the pressure slope of h is not read.
        const MaskOf<V> accepted = region1::enthalpy<true>(s, e);
        ok = L::both(ok, D ? accepted : L::both(L::finite(e.value), L::finite(e.ddt)));
        const MaskOf<V> dense = L::both(ok, region1::density<D, true>(s, d));
        return Evaluation<V>{L::select(ok, e.value, none),
                             D ? L::select(ok, e.ddp, none) : none,
                             L::select(ok, e.ddt, none),
                             L::select(dense, d.value, none),
                             D ? L::select(dense, d.ddp, none) : none,
                             L::select(dense, d.ddt, none)};
    }
};

// Sub-region 2, as SteamPhase: every state evaluated.
struct Steam {
    static constexpr std::int32_t phase = HYDRIX_PHASE_STEAM;
    template <class V> [[gnu::always_inline]] static Evaluation<V> enthalpy(V p, V tc) noexcept {
        using L = Lanes<V>;
        const V none = not_a_number<V>();
        region2::Region2<V> s;
        region2::form<true, true>(s, p, tc);
        Slopes<V> e{};
        region2::enthalpy<true>(s, e);
        const MaskOf<V> ok = L::both(L::finite(e.value), L::finite(e.ddt));
        return Evaluation<V>{
            L::select(ok, e.value, none), none, L::select(ok, e.ddt, none), none, none, none};
    }
    template <bool D, class V>
    [[gnu::always_inline]] static Evaluation<V> whole(V p, V tc) noexcept {
        const V none = not_a_number<V>();
        region2::Region2<V> s;
        region2::form<true, true>(s, p, tc);
        Slopes<V> d{}, e{};
        region2::enthalpy<true>(s, e);
        region2::density<D, true>(s, d);
        return Evaluation<V>{e.value, D ? e.ddp : none, e.ddt, d.value, D ? d.ddp : none, d.ddt};
    }
};

// The lanes' results, as single_phase_at forms them: the temperature, the
// density and (with slopes) the slopes of both at constant h and p. `ok`
// the lanes that ended here; the others are the scalar call's.
template <class V> struct Result {
    V tc, rho, dtc_dp, dtc_dh, drho_dp, drho_dh;
    MaskOf<V> ok;
};

template <class V>
[[gnu::always_inline]] inline Evaluation<V> select(MaskOf<V> m, const Evaluation<V>& a,
                                                   const Evaluation<V>& b) noexcept {
    using L = Lanes<V>;
    return Evaluation<V>{L::select(m, a.h, b.h),
                         L::select(m, a.dhdp, b.dhdp),
                         L::select(m, a.dhdt, b.dhdt),
                         L::select(m, a.rho, b.rho),
                         L::select(m, a.drho_dp, b.drho_dp),
                         L::select(m, a.drho_dt, b.drho_dt)};
}

// The states of one block: pressure p, enthalpy h, the try's range [lo, hi]
// and start t (state_at_ph_try), every lane finite and of Phase. The
// iteration of temperature_from with both ends' enthalpies not evaluated:
// the same evaluations at the same temperatures, the same tests and the same
// operations on each lane, the lanes that have ended (or left for the scalar
// call) held while the others go on.
template <class Phase, bool D, class V>
[[gnu::always_inline]] inline Result<V> iterate(V p, V h, V lo, V hi, V t) noexcept {
    using L = Lanes<V>;
    using namespace ph_iteration;
    using M = MaskOf<V>;
    const V none = not_a_number<V>();
    const V lo0 = lo, hi0 = hi;
    t = L::select(L::both(t > lo, t < hi), t, 0.5 * (lo + hi));
    const V tolerance = 4.0 * DBL_EPSILON * L::fabs(h);
    M active = all_lanes<V>(); // iterating
    M ended = no_lane<V>();    // ended here, the result in `x` and tc
    M scalar = no_lane<V>();   // for the scalar call
    M last = no_lane<V>();
    // Lanes that ended with one evaluation still to make at t_final: the
    // density at the root (ended by the residual at the start's evaluation
    // of the enthalpy alone), or the slopes at the root t + step.
    M pending_density = no_lane<V>(), pending_slopes = no_lane<V>();
    V t_final = t;
    Evaluation<V> x{none, none, none, none, none, none}, before = x;
    V tc = none, t_before = none;
    const auto near_an_end = [&](V t_root) {
        return (t_root - lo0 < bound_margin) | (hi0 - t_root < bound_margin);
    };
    for (int i = 0; i < max_iterations; ++i) {
        const M pending = pending_density | pending_slopes;
        if (L::none(active | pending)) {
            break;
        }
        // The evaluation at the start forms the enthalpy alone without
        // slopes; every later one the density too.
        const V at = L::select(active, t, t_final);
        const Evaluation<V> ev =
            i == 0 && !D ? Phase::enthalpy(p, at) : Phase::template whole<D>(p, at);
        if (!L::none(pending)) {
            // The density (and its slopes) of the root, or the slopes with
            // h at the root, the density carried from the evaluation before.
            x.rho = L::select(pending_density, ev.rho, x.rho);
            x.drho_dp = L::select(pending, ev.drho_dp, x.drho_dp);
            x.drho_dt = L::select(pending, ev.drho_dt, x.drho_dt);
            x.h = L::select(pending_slopes, ev.h, x.h);
            x.dhdp = L::select(pending_slopes, ev.dhdp, x.dhdp);
            x.dhdt = L::select(pending_slopes, ev.dhdt, x.dhdt);
            const M good = L::both(L::finite(x.h), L::finite(x.dhdt));
            ended = ended | L::both(pending_slopes, good);
            scalar = scalar | L::both(pending_slopes, L::not_(good));
            ended = ended | pending_density;
            pending_density = pending_slopes = no_lane<V>();
        }
        if (L::none(active)) {
            break;
        }
        const V r = ev.h - h;
        // Ended by the residual, or after the last step's evaluation: at t,
        // unless an end lies within bound_margin (the scalar call evaluates
        // it) or h or dh/dT is not finite (status 3 from the try).
        const M at_root = L::both(active, (L::fabs(r) <= tolerance) | last);
        if (!L::none(at_root)) {
            const M good =
                L::both(L::both(L::finite(ev.h), L::finite(ev.dhdt)), L::not_(near_an_end(t)));
            const M done = L::both(at_root, good);
            scalar = scalar | L::both(at_root, L::not_(good));
            tc = L::select(done, t, tc);
            x = select(done, ev, x);
            if (i == 0 && !D) {
                pending_density = done;
                t_final = L::select(done, t, t_final);
            } else {
                ended = ended | done;
            }
            active = L::both(active, L::not_(at_root));
        }
        const M finite_r = L::finite(r);
        scalar = scalar | L::both(active, L::not_(finite_r));
        active = L::both(active, finite_r);
        const M below = r < 0.0;
        lo = L::select(L::both(active, below), t, lo);
        hi = L::select(L::both(active, L::not_(below)), t, hi);
        V next = t - r / ev.dhdt;
        const M inside = L::both(active, L::both(next > lo, next < hi));
        const V step = next - t;
        last = L::both(inside, L::fabs(step) <= t_last_step);
        if (i > 0) {
            // The root is next to (p, t), at t + step: the density along its
            // slope, the slopes along the secants of the two last
            // evaluations where step times span is small, else evaluated at
            // t + step.
            const M root = L::both(last, next != t);
            if (!L::none(root)) {
                const M near = near_an_end(next);
                scalar = scalar | L::both(root, near);
                const M done = L::both(root, L::not_(near));
                Evaluation<V> y = ev;
                y.rho = ev.rho + ev.drho_dt * step;
                M secant = done;
                if (D) {
                    const V span = t - t_before;
                    secant = L::both(done, L::fabs(step * span) <= t_secant_span);
                    const V g = step / span;
                    y.dhdp = L::select(secant, ev.dhdp + (ev.dhdp - before.dhdp) * g, ev.dhdp);
                    y.dhdt = L::select(secant, ev.dhdt + (ev.dhdt - before.dhdt) * g, ev.dhdt);
                    y.drho_dp = L::select(secant, ev.drho_dp + (ev.drho_dp - before.drho_dp) * g,
                                          y.drho_dp);
                    y.drho_dt = L::select(secant, ev.drho_dt + (ev.drho_dt - before.drho_dt) * g,
                                          y.drho_dt);
                    const M evaluate = L::both(done, L::not_(secant));
                    pending_slopes = evaluate;
                    t_final = L::select(evaluate, next, t_final);
                }
                const M good = L::both(L::finite(y.h), L::finite(y.dhdt));
                tc = L::select(done, next, tc);
                x = select(done, y, x);
                ended = ended | L::both(secant, good);
                scalar = scalar | L::both(secant, L::not_(good));
                active = L::both(active, L::not_(root));
                last = L::both(last, L::not_(root));
            }
        }
        // A step out of the bracket: towards an end not yet evaluated the
        // scalar call evaluates it; otherwise bisection.
        const M out = L::both(active, L::not_(inside));
        if (!L::none(out)) {
            const M low = L::not_(next > lo);
            const M to_end =
                L::both(out, (L::both(low, lo == lo0)) | L::both(L::not_(low), hi == hi0));
            scalar = scalar | to_end;
            active = L::both(active, L::not_(to_end));
            next = L::select(out, 0.5 * (lo + hi), next);
        }
        // The bracket closed to one representable temperature.
        const M closed = L::both(active, L::not_(next != t));
        scalar = scalar | closed;
        active = L::both(active, L::not_(closed));
        if (D) {
            before = ev;
            t_before = t;
        }
        t = L::select(active, next, t);
    }
    scalar = scalar | active | pending_density | pending_slopes;
    // The state from the root's evaluation, as single_phase_at forms it.
    Result<V> o;
    o.tc = tc;
    o.rho = x.rho;
    M ok = L::both(ended, L::finite(x.rho));
    if (D) {
        // T(p, h): dT/dh|p = 1/(dh/dT), dT/dp|h = -(dh/dp)/(dh/dT).
        o.dtc_dh = 1.0 / x.dhdt;
        o.dtc_dp = -x.dhdp / x.dhdt;
        o.drho_dp = x.drho_dp + x.drho_dt * o.dtc_dp;
        o.drho_dh = x.drho_dt * o.dtc_dh;
        ok = L::both(ok, L::both(L::both(L::finite(o.dtc_dh), L::finite(o.dtc_dp)),
                                 L::both(L::finite(o.drho_dp), L::finite(o.drho_dh))));
    } else {
        o.dtc_dh = o.dtc_dp = o.drho_dp = o.drho_dh = none;
    }
    o.ok = L::both(ok, L::not_(scalar));
    return o;
}

// --- The first try in lanes --------------------------------------------------
//
// plan_at of tables.cpp on one state a lane: the starts of ph_start_table.h,
// the bracket of Tsat(p) of tsat_bracket.h and the boundary temperature of
// sub-region 2, with the same operations. What the lane types do not give
// (truncation, table reads at an index in each lane, the binade of p) comes
// from the instruction set's Ops:
//   V trunc(V x)                           x rounded towards zero
//   void pair(const double* base, V index, V& a, V& b)
//                                          a = base[index], b = base[index + 1],
//                                          index a non-negative integer
//   void binade(V p, V& node, V& j, V& m)  p = 2^e m, 1 <= m < 2, j the
//       eighth of the binade that m lies in and node = 8 (e - e_min) + j
// The unused lanes and the refused states take a harmless state (1 bar,
// 100 kJ/kg) for the table reads.

// phase HYDRIX_PHASE_TWO_PHASE marks a state on the line's pressures that
// has no first try (near the line or between h' and h''), for the two-phase
// lanes; t_liquid the liquid start as plan_at forms it.
template <class V> struct Try { V phase, lo, hi, t, t_liquid; };

// start_at of tables.cpp.
template <class Ops, int NP, int NH, class V>
[[gnu::always_inline]] inline V start_at(const double (&table)[NP][NH], double p_per_step,
                                         double h0, double h_per_step, V p, V h) noexcept {
    using L = Lanes<V>;
    const auto clamp = [](V x, double lo, double hi) {
        return L::select(x < lo, L::splat(lo), L::select(x > hi, L::splat(hi), x));
    };
    const V x = clamp(p * (1.0 / p_per_step), 0.0, NP - 1.0);
    const V y = clamp((h - h0) * (1.0 / h_per_step), -1.0, NH + 0.0);
    // The integer conversion of the scalar code truncates; i and k are then
    // held inside the table (k from below at +0, where y lies in [-1, 0)).
    V i = Ops::trunc(x);
    i = L::select(i > NP - 2.0, L::splat(NP - 2.0), i);
    V k = Ops::trunc(y);
    k = L::select(k > 0.0, k, L::splat(0.0));
    k = L::select(k > NH - 2.0, L::splat(NH - 2.0), k);
    const V u = x - i, v = y - k;
    const V at = i * static_cast<double>(NH) + k;
    const double* t = &table[0][0];
    V a, b, c, d;
    Ops::pair(t, at, a, b);
    Ops::pair(t + NH, at, c, d);
    return (1.0 - u) * ((1.0 - v) * a + v * b) + u * ((1.0 - v) * c + v * d);
}

// tsat_bracket, for 2^9 <= p < 2^24 Pa.
template <class Ops, class V>
[[gnu::always_inline]] inline void tsat_bracket(V p, V& lo, V& hi) noexcept {
    using L = Lanes<V>;
    using namespace saturation_bracket;
    V node, j, m;
    Ops::binade(p, node, j, m);
    const V w = (m - 1.0) * 8.0 - j;
    const double* base = &nodes[0].t_lo;
    static_assert(sizeof(Node) == 4 * sizeof(double), "four doubles a node");
    const V at = node * 4.0;
    V a_lo, a_hi, a_right, a_left, b_lo, b_hi;
    Ops::pair(base, at, a_lo, a_hi);
    Ops::pair(base + 2, at, a_right, a_left);
    Ops::pair(base + 4, at, b_lo, b_hi);
    const V right = a_hi + a_right * w, left = b_hi - a_left * (1.0 - w);
    lo = a_lo + (b_lo - a_lo) * w - guard;
    hi = L::select(right < left, right, left) + guard;
}

// steam_boundary_temperature, for p above psat(350 degC): std::fmax's answer
// of 350 degC also where the root comes out NaN.
template <class V> [[gnu::always_inline]] inline V steam_boundary_temperature(V p) noexcept {
    using L = Lanes<V>;
    using region2::L0;
    using region2::L1;
    using region2::L2;
    const V beta = p / ifc67::pc;
    const V theta_l = (-L1 + L::sqrt(L1 * L1 - 4.0 * L2 * (L0 - beta))) / (2.0 * L2);
    const V tc_l = theta_l * ifc67::Tc - ifc67::T0;
    return L::select(tc_l >= ph_iteration::tc_line_max, tc_l, L::splat(ph_iteration::tc_line_max));
}

// plan_at's first try, phase 0 where there is none (also for the states the
// range test refuses and for non-finite h).
template <class Ops, class V> [[gnu::always_inline]] inline Try<V> first_try(V p, V h) noexcept {
    using L = Lanes<V>;
    using M = MaskOf<V>;
    using namespace ph_iteration;
    using namespace ph_start;
    const M valid = L::both(L::both(p > 0.0, p <= p_max), L::finite(h));
    const V safe_p = L::select(valid, p, L::splat(1.0e5));
    const V safe_h = L::select(valid, h, L::splat(1.0e5));
    const M low = safe_p < p_line_min;
    const M line = L::both(L::not_(low), safe_p <= p_line_max);
    const M above = L::both(L::not_(low), L::not_(line));
    const M liquid_possible = L::not_(safe_h > liquid_h_max);
    const V t_liquid = L::select(liquid_possible,
                                 start_at<Ops>(liquid_table, liquid_p_per_step, liquid_h0,
                                               liquid_h_per_step, safe_p, safe_h),
                                 L::splat(tc_max));
    const V t_steam =
        start_at<Ops>(steam_table, steam_p_per_step, steam_h0, steam_h_per_step, safe_p, safe_h);
    V b_lo, b_hi;
    tsat_bracket<Ops>(L::select(line, safe_p, L::splat(1.0e5)), b_lo, b_hi);
    const M liquid_line = L::both(line, t_liquid <= b_lo - liquid_phase_margin);
    const M steam_line = L::both(L::both(line, L::not_(liquid_line)),
                                 L::both(t_liquid >= b_hi, t_steam >= b_hi + steam_phase_margin));
    const M liquid_above =
        L::both(L::both(above, liquid_possible), t_liquid <= tc_line_max - liquid_phase_margin);
    const M steam_above = L::both(above, L::not_(liquid_possible));
    const V tc_l = steam_boundary_temperature(L::select(above, safe_p, L::splat(p_max)));
    const M liquid = L::both(valid, liquid_line | liquid_above);
    const M steam = L::both(valid, (low | steam_line) | steam_above);
    const V zero = L::splat(0.0);
    Try<V> f;
    const M mixture = L::both(L::both(valid, line), L::not_(liquid_line | steam_line));
    f.phase = L::select(liquid, L::splat(HYDRIX_PHASE_LIQUID),
                        L::select(steam, L::splat(HYDRIX_PHASE_STEAM),
                                  L::select(mixture, L::splat(HYDRIX_PHASE_TWO_PHASE), zero)));
    f.t_liquid = t_liquid;
    f.lo = L::select(steam_line, b_hi, L::select(steam_above, tc_l, L::splat(tc_min)));
    f.hi = L::select(liquid_line, b_lo,
                     L::select(liquid_above, L::splat(tc_line_max), L::splat(tc_max)));
    f.t = L::select(liquid, t_liquid, t_steam);
    return f;
}

// --- The array over blocks of lanes ----------------------------------------

template <class V> constexpr std::size_t width = sizeof(V) / sizeof(double);

template <class V> [[gnu::always_inline]] inline V load(const double* x) noexcept {
    V v;
    std::memcpy(&v, x, sizeof v);
    return v;
}
template <class V> [[gnu::always_inline]] inline void store(V v, double* x) noexcept {
    std::memcpy(x, &v, sizeof v);
}

// The states of one phase's first try, gathered from a stretch of the array:
// their inputs and range, and where each belongs.
// Each queue holds a stretch and the repeats of a last partial block (of at
// most 16 lanes), so that every block is read by vector loads.
constexpr std::size_t stretch = 128; // the three queues some 20 KB of stack
constexpr std::size_t room = stretch + 16;
struct Queue {
    double p[room], h[room], lo[room], hi[room], t[room];
    std::size_t index[room];
    std::size_t n;
    void add(std::size_t i, double pi, double hi_, double lo_i, double hi_i, double t_i) noexcept {
        p[n] = pi;
        h[n] = hi_;
        lo[n] = lo_i;
        hi[n] = hi_i;
        t[n] = t_i;
        index[n] = i;
        ++n;
    }
    // The lanes of the last block past n repeat its first.
    void pad(std::size_t w) noexcept {
        const std::size_t first = n - n % w;
        for (std::size_t j = n; j < first + w && n % w != 0; ++j) {
            p[j] = p[first];
            h[j] = h[first];
            lo[j] = lo[first];
            hi[j] = hi[first];
            t[j] = t[first];
        }
    }
};

// The state of a lane the vector code did not end: state_at_ph on it.
template <bool D>
[[gnu::always_inline]] inline std::size_t by_scalar_call(double p, double h, hydrix_ph_state& out,
                                                         std::int32_t* status) noexcept {
    const std::int32_t s = state_at_ph(p, h, D, out);
    if (status != nullptr) {
        *status = s;
    }
    return s != 0 ? 1u : 0u;
}

// The fields of a block's states, in the order of hydrix_ph_state.
template <class V> struct Fields { V x, dx_dp, dx_dh, tc, dtc_dp, dtc_dh, rho, drho_dp, drho_dh; };

// A block's states from position k of its queue, of those in `mine`: the
// lanes of `ok` written with `phase` and status 0, the others by the scalar
// call. Returns the count refused.
template <bool D, class V>
[[gnu::always_inline]] inline std::size_t
write(std::int32_t phase, MaskOf<V> ok, const Fields<V>& o, const Queue& q, std::size_t k,
      std::size_t count, MaskOf<V> mine, hydrix_ph_state* out, std::int32_t* status) noexcept {
    using L = Lanes<V>;
    constexpr std::size_t w = width<V>;
    alignas(64) double f[10][w];
    store(L::select(ok, L::splat(1.0), L::select(mine, L::splat(0.0), L::splat(-1.0))), f[0]);
    store(o.x, f[1]);
    store(o.dx_dp, f[2]);
    store(o.dx_dh, f[3]);
    store(o.tc, f[4]);
    store(o.dtc_dp, f[5]);
    store(o.dtc_dh, f[6]);
    store(o.rho, f[7]);
    store(o.drho_dp, f[8]);
    store(o.drho_dh, f[9]);
    std::size_t refused = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = q.index[k + j];
        if (f[0][j] > 0.0) {
            out[i] = hydrix_ph_state{phase,   f[1][j], f[2][j], f[3][j], f[4][j],
                                     f[5][j], f[6][j], f[7][j], f[8][j], f[9][j]};
            if (status != nullptr) {
                status[i] = 0;
            }
        } else if (f[0][j] == 0.0) {
            refused += by_scalar_call<D>(q.p[k + j], q.h[k + j], out[i],
                                         status != nullptr ? status + i : nullptr);
        }
    }
    return refused;
}

// One block of Phase from position k of its queue (`count` lanes of it used;
// the rest repeat the first: Queue::pad), each state written to out, status 0, or left
// to the scalar call. Returns the count refused.
template <class Phase, bool D, class V>
[[gnu::noinline]] std::size_t block(const Queue& q, std::size_t k, std::size_t count,
                                    hydrix_ph_state* out, std::int32_t* status) noexcept {
    const Result<V> r = iterate<Phase, D, V>(load<V>(q.p + k), load<V>(q.h + k), load<V>(q.lo + k),
                                             load<V>(q.hi + k), load<V>(q.t + k));
    using L = Lanes<V>;
    const V none = not_a_number<V>();
    Fields<V> o;
    o.x = L::splat(Phase::phase == HYDRIX_PHASE_LIQUID ? 0.0 : 1.0);
    o.dx_dp = o.dx_dh = D ? L::splat(0.0) : none;
    o.tc = r.tc;
    o.dtc_dp = r.dtc_dp;
    o.dtc_dh = r.dtc_dh;
    o.rho = r.rho;
    o.drho_dp = r.drho_dp;
    o.drho_dh = r.drho_dh;
    return write<D>(Phase::phase, r.ok, o, q, k, count, all_lanes<V>(), out, status);
}

// --- The two-phase states in lanes -------------------------------------------
//
// On the line's pressures without a first try, state_at_ph forms Tsat(p)
// and, past the tries of each phase (which give the state only where h lies
// beyond h' or h'', at an end evaluated exactly), h' and h'' at Tsat(p); h'
// <= h <= h'' is the mixture. The lanes form Tsat(p), h' and h'' alike and
// take the mixtures; the states where the liquid start lies below Tsat(p)
// by the liquid margin (state_at_ph's liquid without h'), the single-phase
// ones and any not finite are the scalar call's.

// saturation_temperature_in_range of tables.cpp: temperature_tabulated
// (saturation/temperature_line.h) with the same operations, the row from
// Ops::temperature_row, then held inside 0..350 degC; dpdt = 1/(dtc/dp).
template <class Ops, class V>
[[gnu::always_inline]] inline void saturation_temperature(V p, V& tc, V& dpdt) noexcept {
    using L = Lanes<V>;
    using namespace saturation_line;
    const auto r = L::table_row(temperature_table, Ops::temperature_row(p));
    const V d = p - r[col_p];
    const V z = d * r[col_inv_p] + d * r[col_inv_p + 1];
    const V z2 = z * z;
    const V z4 = z2 * z2;
    const V z8 = z4 * z4;
    const auto a = [&r](int k) { return r[col_t1 + k]; };
    const auto b = [&r](int k) { return r[col_slope + 1 + k]; };
    const V qa = ((r[col_t1] + a(2) * z) + z2 * (a(3) + a(4) * z)) +
                 z4 * ((a(5) + a(6) * z) + z2 * (a(7) + a(8) * z)) + z8 * (a(9) + a(10) * z);
    const V qb = ((b(1) + b(2) * z) + z2 * (b(3) + b(4) * z)) +
                 z4 * ((b(5) + b(6) * z) + z2 * (b(7) + b(8) * z)) +
                 z8 * ((b(9) + b(10) * z) + z2 * (b(11) + b(12) * z));
    const V t = r[col_t0] + ((r[col_t0 + 1] + z * r[col_t1 + 1]) + z * qa);
    const V dtc_dp = r[col_slope] + (r[col_slope + 1] + z * qb);
    tc =
        L::select(t < ph_iteration::tc_min, L::splat(ph_iteration::tc_min),
                  L::select(t > ph_iteration::tc_line_max, L::splat(ph_iteration::tc_line_max), t));
    dpdt = 1.0 / dtc_dp;
}

// One block of the line's states without a first try (the queue's t holds
// the liquid start, lo the steam start), the ways of state_at_ph after
// Tsat(p): a liquid start below Tsat(p) by the liquid margin is liquid on
// [0, Tsat(p)], else one below Tsat(p) tries liquid there, else a steam
// start above it tries steam on [Tsat(p), 800 degC]; each of these goes to
// its phase's queue, whose lanes hand a try that heads for Tsat(p) to the
// scalar call. The rest are the mixtures, as two_phase in tables.cpp forms
// them: x = (h - h')/(h'' - h'), 1/rho = x/rho'' + (1 - x)/rho', and their
// slopes along the line.
template <bool D, class Ops, class V>
[[gnu::noinline]] std::size_t line_block(const Queue& q, std::size_t k, std::size_t count,
                                         Queue& liquid, Queue& steam, hydrix_ph_state* out,
                                         std::int32_t* status) noexcept {
    using L = Lanes<V>;
    using M = MaskOf<V>;
    using namespace ph_iteration;
    constexpr std::size_t w = width<V>;
    const V none = not_a_number<V>();
    const V p = load<V>(q.p + k), h = load<V>(q.h + k);
    const V t_liquid = load<V>(q.t + k), t_steam = load<V>(q.lo + k);
    V ts, dpdt;
    saturation_temperature<Ops>(p, ts, dpdt);
    // Below the margin or not, a liquid start below Tsat(p) runs on
    // [0, Tsat(p)].
    const M to_liquid = t_liquid < ts;
    const M to_steam = L::both(L::not_(to_liquid), t_steam > ts);
    const M mixed = L::not_(to_liquid | to_steam);
    alignas(64) double way[w], tsat[w];
    store(L::select(to_liquid, L::splat(HYDRIX_PHASE_LIQUID),
                    L::select(to_steam, L::splat(HYDRIX_PHASE_STEAM), L::splat(0.0))),
          way);
    store(ts, tsat);
    for (std::size_t j = 0; j < count; ++j) {
        if (way[j] == HYDRIX_PHASE_LIQUID) {
            liquid.add(q.index[k + j], q.p[k + j], q.h[k + j], tc_min, tsat[j], q.t[k + j]);
        } else if (way[j] == HYDRIX_PHASE_STEAM) {
            steam.add(q.index[k + j], q.p[k + j], q.h[k + j], tsat[j], tc_max, q.lo[k + j]);
        }
    }
    if (L::none(mixed)) {
        return 0;
    }
    const Evaluation<V> l = Liquid::template whole<D>(p, ts);
    const Evaluation<V> v = Steam::template whole<D>(p, ts);
    const V h_lv = v.h - l.h;
    M ok = L::both(mixed, L::both(L::not_(h < l.h), h <= v.h));
    ok = L::both(ok, L::both(L::both(L::finite(l.rho), L::finite(v.rho)), L::finite(h_lv)));
    Fields<V> o;
    o.x = (h - l.h) / h_lv;
    o.tc = ts;
    const V v_l = 1.0 / l.rho, v_v = 1.0 / v.rho;
    const V volume = (1.0 - o.x) * v_l + o.x * v_v;
    o.rho = 1.0 / volume;
    if (D) {
        // Along the line d/dT = partial d/dT + partial d/dp * dpsat/dT, and
        // d/dp = (d/dT)/(dpsat/dT); h' and h'' move with p, h does not.
        const V dh_l_dt = l.dhdt + l.dhdp * dpdt, dh_v_dt = v.dhdt + v.dhdp * dpdt;
        const V drho_l_dt = l.drho_dt + l.drho_dp * dpdt;
        const V drho_v_dt = v.drho_dt + v.drho_dp * dpdt;
        o.dtc_dp = 1.0 / dpdt;
        o.dtc_dh = L::splat(0.0);
        o.dx_dh = 1.0 / h_lv;
        o.dx_dp = -((1.0 - o.x) * dh_l_dt + o.x * dh_v_dt) / (h_lv * dpdt);
        const V dv_l_dt = -drho_l_dt * v_l * v_l;
        const V dv_v_dt = -drho_v_dt * v_v * v_v;
        const V dv_dh = (v_v - v_l) * o.dx_dh;
        const V dv_dp = (v_v - v_l) * o.dx_dp + ((1.0 - o.x) * dv_l_dt + o.x * dv_v_dt) / dpdt;
        o.drho_dh = -o.rho * o.rho * dv_dh;
        o.drho_dp = -o.rho * o.rho * dv_dp;
        ok = L::both(
            ok, L::both(L::both(L::finite(o.drho_dh), L::finite(o.drho_dp)), L::finite(o.dx_dp)));
    } else {
        o.dx_dp = o.dx_dh = o.dtc_dp = o.dtc_dh = o.drho_dp = o.drho_dh = none;
    }
    return write<D>(HYDRIX_PHASE_TWO_PHASE, ok, o, q, k, count, mixed, out, status);
}

// The first try of `count` states from p and h on: a whole block read in
// place, a partial one through a block whose unused lanes take 1 bar and
// 100 kJ/kg.
template <class Ops, class V>
[[gnu::always_inline]] inline Try<V> first_try_at(const double* p, const double* h,
                                                  std::size_t count) noexcept {
    constexpr std::size_t w = width<V>;
    if (count == w) {
        return first_try<Ops>(load<V>(p), load<V>(h));
    }
    alignas(64) double in_p[w], in_h[w];
    for (std::size_t j = 0; j < w; ++j) {
        in_p[j] = j < count ? p[j] : 1.0e5;
        in_h[j] = j < count ? h[j] : 1.0e5;
    }
    return first_try<Ops>(load<V>(in_p), load<V>(in_h));
}

// The first try of a stretch's states, a block of lanes at a time, into
// the liquid and steam queues, the line's states without one into the
// line's queue (t the liquid start, lo the steam start); the others by the
// scalar call.
template <bool D, class Ops, class V>
[[gnu::noinline]] std::size_t sort(std::size_t start, std::size_t end, const double* p,
                                   const double* h, Queue& liquid, Queue& steam, Queue& line,
                                   hydrix_ph_state* out, std::int32_t* status) noexcept {
    constexpr std::size_t w = width<V>;
    std::size_t refused = 0;
    for (std::size_t i = start; i < end; i += w) {
        const std::size_t count = end - i < w ? end - i : w;
        const Try<V> f = first_try_at<Ops, V>(p + i, h + i, count);
        alignas(64) double phase[w], lo[w], hi[w], t[w], t_liquid[w];
        store(f.phase, phase);
        store(f.lo, lo);
        store(f.hi, hi);
        store(f.t, t);
        store(f.t_liquid, t_liquid);
        for (std::size_t j = 0; j < count; ++j) {
            if (phase[j] == HYDRIX_PHASE_LIQUID) {
                liquid.add(i + j, p[i + j], h[i + j], lo[j], hi[j], t[j]);
            } else if (phase[j] == HYDRIX_PHASE_STEAM) {
                steam.add(i + j, p[i + j], h[i + j], lo[j], hi[j], t[j]);
            } else if (phase[j] == HYDRIX_PHASE_TWO_PHASE) {
                line.add(i + j, p[i + j], h[i + j], t[j], hi[j], t_liquid[j]);
            } else {
                refused += by_scalar_call<D>(p[i + j], h[i + j], out[i + j],
                                             status != nullptr ? status + i + j : nullptr);
            }
        }
    }
    return refused;
}

// The array: each stretch of it sorted by its first try into the liquid and
// steam queues and the line's states without one into the line's, which
// takes the mixtures and hands its single-phase states to the phases'
// queues; the first try in blocks of V, the line's queue of VM (OpsM its
// Ops), the liquid's of VL and steam's of VS, the rest (refused, or without
// a try off the line's pressures) by the scalar call.
template <bool D, class Ops, class V, class VL = V, class VS = V, class OpsM = Ops, class VM = V>
std::size_t states(std::size_t n, const double* p, const double* h, hydrix_ph_state* out,
                   std::int32_t* status) noexcept {
    constexpr std::size_t wm = width<VM>, wl = width<VL>, ws = width<VS>;
    std::size_t refused = 0;
    Queue liquid, steam, line;
    for (std::size_t start = 0; start < n; start += stretch) {
        const std::size_t end = n - start < stretch ? n : start + stretch;
        liquid.n = steam.n = line.n = 0;
        refused += sort<D, Ops, V>(start, end, p, h, liquid, steam, line, out, status);
        line.pad(wm);
        for (std::size_t k = 0; k < line.n; k += wm) {
            const std::size_t count = line.n - k < wm ? line.n - k : wm;
            refused += line_block<D, OpsM, VM>(line, k, count, liquid, steam, out, status);
        }
        liquid.pad(wl);
        steam.pad(ws);
        for (std::size_t k = 0; k < liquid.n; k += wl) {
            const std::size_t count = liquid.n - k < wl ? liquid.n - k : wl;
            refused += block<Liquid, D, VL>(liquid, k, count, out, status);
        }
        for (std::size_t k = 0; k < steam.n; k += ws) {
            const std::size_t count = steam.n - k < ws ? steam.n - k : ws;
            refused += block<Steam, D, VS>(steam, k, count, out, status);
        }
    }
    return refused;
}

// The first try of n states, as state_at_ph_try gives it (for the tests).
template <class Ops, class V>
void tries(std::size_t n, const double* p, const double* h, PhTry* out) noexcept {
    constexpr std::size_t w = width<V>;
    for (std::size_t i = 0; i < n; i += w) {
        const std::size_t count = n - i < w ? n - i : w;
        const Try<V> f = first_try_at<Ops, V>(p + i, h + i, count);
        alignas(64) double phase[w], lo[w], hi[w], t[w];
        store(f.phase, phase);
        store(f.lo, lo);
        store(f.hi, hi);
        store(f.t, t);
        for (std::size_t j = 0; j < count; ++j) {
            const bool some = phase[j] == HYDRIX_PHASE_LIQUID || phase[j] == HYDRIX_PHASE_STEAM;
            const double none = std::numeric_limits<double>::quiet_NaN();
            out[i + j] = PhTry{some ? static_cast<std::int32_t>(phase[j]) : 0, some ? lo[j] : none,
                               some ? hi[j] : none, some ? t[j] : none};
        }
    }
}

} // namespace
} // namespace ph_lanes
} // namespace hydrix

#endif
