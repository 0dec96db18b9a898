// The (p, h) state in vector lanes, for the files compiled for AVX2
// (ph_avx2.cpp) and AVX-512 (ph_avx512.cpp): the single-phase states whose
// first try (state_at_ph_try, tables.h) ends inside its range, one a lane.
// Each lane runs the Newton iteration of temperature_from in tables.cpp on
// the formula templates of region1.h and region2.h, with its operations in
// the same order, so a lane that ends gets the bits of state_at_ph. A lane
// that takes a way the lanes do not follow (an end of the range evaluated,
// a bisection towards an unevaluated end, a root within bound_margin of an
// end, a value that is not finite, no end within max_iterations) is marked
// for state_at_ph itself, which the caller runs on it from the start.
#ifndef HYDRIX_BATCH_PH_LANES_H
#define HYDRIX_BATCH_PH_LANES_H

#include "hydrix_ext.h"
#include "liquid/region1.h"
#include "numeric/lanes.h"
#include "steam/region2.h"
#include "tables/ph_iteration.h"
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
constexpr std::size_t stretch = 256;
struct Queue {
    double p[stretch], h[stretch], lo[stretch], hi[stretch], t[stretch];
    std::size_t index[stretch];
    std::size_t n;
    void add(std::size_t i, double pi, double hi_, const PhTry& f) noexcept {
        p[n] = pi;
        h[n] = hi_;
        lo[n] = f.lo;
        hi[n] = f.hi;
        t[n] = f.t;
        index[n] = i;
        ++n;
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

// One block of Phase from position k of its queue (`count` lanes of it used;
// the rest repeat the first), each state written to out, status 0, or left
// to the scalar call. Returns the count refused.
template <class Phase, bool D, class V>
[[gnu::noinline]] std::size_t block(const Queue& q, std::size_t k, std::size_t count,
                                    hydrix_ph_state* out, std::int32_t* status) noexcept {
    constexpr std::size_t w = width<V>;
    alignas(64) double in[5][w];
    const double* column[5] = {q.p, q.h, q.lo, q.hi, q.t};
    for (int c = 0; c < 5; ++c) {
        for (std::size_t j = 0; j < w; ++j) {
            in[c][j] = column[c][k + (j < count ? j : 0)];
        }
    }
    const Result<V> r = iterate<Phase, D, V>(load<V>(in[0]), load<V>(in[1]), load<V>(in[2]),
                                             load<V>(in[3]), load<V>(in[4]));
    using L = Lanes<V>;
    alignas(64) double f[7][w];
    store(L::select(r.ok, L::splat(1.0), L::splat(0.0)), f[0]);
    store(r.tc, f[1]);
    store(r.rho, f[2]);
    store(r.dtc_dp, f[3]);
    store(r.dtc_dh, f[4]);
    store(r.drho_dp, f[5]);
    store(r.drho_dh, f[6]);
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double x = Phase::phase == HYDRIX_PHASE_LIQUID ? 0.0 : 1.0;
    std::size_t refused = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const std::size_t i = q.index[k + j];
        if (f[0][j] != 0.0) {
            out[i] =
                hydrix_ph_state{Phase::phase, x,       D ? 0.0 : none, D ? 0.0 : none, f[1][j],
                                f[3][j],      f[4][j], f[2][j],        f[5][j],        f[6][j]};
            if (status != nullptr) {
                status[i] = 0;
            }
        } else {
            refused += by_scalar_call<D>(q.p[k + j], q.h[k + j], out[i],
                                         status != nullptr ? status + i : nullptr);
        }
    }
    return refused;
}

// The array: each stretch of it sorted by its first try into the liquid and
// steam queues, run in blocks of VL and VS lanes, and the rest (no try: near
// the line, two-phase, refused) by the scalar call.
template <bool D, class VL, class VS>
std::size_t states(std::size_t n, const double* p, const double* h, hydrix_ph_state* out,
                   std::int32_t* status) noexcept {
    std::size_t refused = 0;
    Queue liquid, steam;
    for (std::size_t start = 0; start < n; start += stretch) {
        const std::size_t end = n - start < stretch ? n : start + stretch;
        liquid.n = steam.n = 0;
        for (std::size_t i = start; i < end; ++i) {
            const PhTry f = state_at_ph_try(p[i], h[i]);
            if (f.phase == HYDRIX_PHASE_LIQUID) {
                liquid.add(i, p[i], h[i], f);
            } else if (f.phase == HYDRIX_PHASE_STEAM) {
                steam.add(i, p[i], h[i], f);
            } else {
                refused +=
                    by_scalar_call<D>(p[i], h[i], out[i], status != nullptr ? status + i : nullptr);
            }
        }
        for (std::size_t k = 0; k < liquid.n; k += width<VL>) {
            const std::size_t count = liquid.n - k < width<VL> ? liquid.n - k : width<VL>;
            refused += block<Liquid, D, VL>(liquid, k, count, out, status);
        }
        for (std::size_t k = 0; k < steam.n; k += width<VS>) {
            const std::size_t count = steam.n - k < width<VS> ? steam.n - k : width<VS>;
            refused += block<Steam, D, VS>(steam, k, count, out, status);
        }
    }
    return refused;
}

} // namespace
} // namespace ph_lanes
} // namespace hydrix

#endif
