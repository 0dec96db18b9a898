// The whole-state calls against the fifteen procedures, through the C
// interface of the library: on dense grids of each sub-region and far outside
// it, every field has the bits of the procedure that gives it, the status is 2
// exactly where a procedure refuses the state or gives no finite value, and
// every field of a refused state, and every slope not asked for, is NaN.
#include "hydrix.h"
#include "hydrix.hpp"
#include "hydrix_ext.h"

#include "bits.h"
#include "state_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using hydrix::test::bits;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// What the procedures give at one state, in the fields of the whole state.
struct Expected {
    std::int32_t status;
    hydrix_properties v;
};

bool finite(const hydrix_properties& v, bool slopes) {
    bool ok = std::isfinite(v.rho) && std::isfinite(v.h) && std::isfinite(v.mu) &&
              std::isfinite(v.nu) && std::isfinite(v.kappa);
    if (slopes) {
        ok = ok && std::isfinite(v.drho_dp) && std::isfinite(v.drho_dt) && std::isfinite(v.dh_dp) &&
             std::isfinite(v.dh_dt) && std::isfinite(v.dmu_dp) && std::isfinite(v.dmu_dt);
    }
    return ok;
}

Expected liquid_from_procedures(double p, double tc, bool slopes) {
    Expected e{0, {nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan}};
    hydrix_properties& v = e.v;
    const std::int32_t deriv = slopes ? 1 : 0;
    std::int32_t ierr = 0; // the liquid procedures only ever write 2
    dylqh2o(&v.rho, &v.drho_dp, &v.drho_dt, deriv, &p, &tc, &ierr);
    enlqh2o(&v.h, &v.dh_dp, &v.dh_dt, deriv, &p, &tc, &ierr);
    vdilqh2o(&v.mu, &v.dmu_dp, &v.dmu_dt, deriv, &p, &tc);
    vkilqh2o(&v.nu, &p, &tc, &ierr);
    complqh2o(&v.kappa, &p, &tc, &ierr);
    e.status = ierr != 0 || !finite(v, slopes) ? 2 : 0;
    return e;
}

Expected steam_from_procedures(double p, double tc, bool slopes) {
    Expected e{0, {nan, nan, nan, nan, nan, nan, nan, nan, nan, nan, nan}};
    hydrix_properties& v = e.v;
    const std::int32_t deriv = slopes ? 1 : 0;
    dyvph2o(&v.rho, &v.drho_dp, &v.drho_dt, deriv, &p, &tc);
    envph2o(&v.h, &v.dh_dp, &v.dh_dt, deriv, &p, &tc);
    vdivph2o(&v.mu, &v.dmu_dp, &v.dmu_dt, deriv, &p, &tc);
    vkivph2o(&v.nu, &p, &tc);
    compvph2o(&v.kappa, &p, &tc);
    e.status = finite(v, slopes) ? 0 : 2;
    return e;
}

// The fields in declaration order, for field-by-field comparison.
const double* fields(const hydrix_properties& v) {
    return &v.rho;
}
constexpr int n_fields = sizeof(hydrix_properties) / sizeof(double);
const char* const field_names[n_fields] = {"rho", "drho_dp", "drho_dt", "h",  "dh_dp", "dh_dt",
                                           "mu",  "dmu_dp",  "dmu_dt",  "nu", "kappa"};
bool is_slope(int k) {
    return k != 0 && k != 3 && k != 6 && k != 9 && k != 10;
}

using StateCall = std::int32_t (*)(double, double, std::int32_t, hydrix_properties*);
using Oracle = Expected (*)(double, double, bool);

// Compares one whole-state call with the procedures over a grid; returns the
// number of accepted states (the grid must exercise both outcomes).
void check_grid(StateCall call, Oracle oracle, const hydrix::test::StateList& grid, bool slopes,
                int& accepted, int& refused) {
    int failures = 0;
    for (const auto& [p, tc] : grid) {
        const Expected want = oracle(p, tc, slopes);
        hydrix_properties got;
        const std::int32_t status = call(p, tc, slopes ? 1 : 0, &got);
        (status == 0 ? accepted : refused) += 1;
        bool same = status == want.status;
        for (int k = 0; k < n_fields && same; ++k) {
            const double g = fields(got)[k];
            if (status != 0 || (!slopes && is_slope(k))) {
                same = std::isnan(g);
            } else {
                same = bits(g) == bits(fields(want.v)[k]);
            }
            if (!same) {
                ADD_FAILURE() << field_names[k] << " at p = " << p << " Pa, tc = " << tc
                              << " °C, slopes " << slopes << ": status " << status << " (want "
                              << want.status << "), " << g << " (want " << fields(want.v)[k] << ")";
            }
        }
        if (!same && status == want.status) {
            continue;
        }
        if (status != want.status) {
            ADD_FAILURE() << "status at p = " << p << " Pa, tc = " << tc << " °C, slopes " << slopes
                          << ": " << status << ", the procedures say " << want.status;
        }
        if (!same && ++failures > 20) {
            FAIL() << "more than 20 states differ";
        }
    }
}

TEST(WholeState, LiquidIsTheProceduresBitForBit) {
    const hydrix::test::StateList grid = hydrix::test::liquid_grid();
    for (bool slopes : {false, true}) {
        int accepted = 0, refused = 0;
        check_grid(hydrix_liquid_state, liquid_from_procedures, grid, slopes, accepted, refused);
        EXPECT_GT(accepted, 20000);
        EXPECT_GT(refused, 20000);
    }
}

TEST(WholeState, SteamIsTheProceduresBitForBit) {
    const hydrix::test::StateList grid = hydrix::test::steam_grid();
    for (bool slopes : {false, true}) {
        int accepted = 0, refused = 0;
        check_grid(hydrix_steam_state, steam_from_procedures, grid, slopes, accepted, refused);
        EXPECT_GT(accepted, 40000);
        EXPECT_GT(refused, 1000); // zero, negative and odd inputs
    }
}

// At S = 0 exactly the density alone accepts the state, the enthalpy and the
// compressibility do not: the whole state is refused, and one ulp of
// pressure higher (S > 0) it is accepted.
TEST(WholeState, LiquidRadicandEdgeFollowsTheStrictestProcedure) {
    hydrix::test::StateList edge;
    hydrix::test::add_radicand_edge(edge, 340.0);
    ASSERT_FALSE(edge.empty());
    bool seen_refused = false, seen_accepted = false;
    for (const auto& [p, tc] : edge) {
        hydrix_properties got;
        const std::int32_t status = hydrix_liquid_state(p, tc, 0, &got);
        double h = 0.0, unused = 0.0;
        std::int32_t ierr = 0;
        enlqh2o(&h, &unused, &unused, 0, &p, &tc, &ierr);
        EXPECT_EQ(status, ierr) << "p = " << p;
        (status == 0 ? seen_accepted : seen_refused) = true;
    }
    EXPECT_TRUE(seen_accepted && seen_refused);
}

TEST(WholeState, NullResultIsAnInvalidArgument) {
    EXPECT_EQ(hydrix_liquid_state(1e5, 20.0, 1, nullptr), HYDRIX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(hydrix_steam_state(1e5, 200.0, 1, nullptr), HYDRIX_STATUS_INVALID_ARGUMENT);
}

// The C++ interface hands on the C calls: the same fields, the status, and
// a struct that says ok() only on success.
TEST(WholeState, CppInterfaceIsTheCCall) {
    for (const auto& [p, tc] : {std::pair<double, double>{1e5, 20.0}, {1e5, 350.0}, {1e7, 400.0}}) {
        for (bool slopes : {false, true}) {
            hydrix_properties c;
            const std::int32_t lq = hydrix_liquid_state(p, tc, slopes, &c);
            const hydrix::PhaseProperties l = hydrix::liquid_state(p, tc, slopes);
            EXPECT_EQ(l.status, lq);
            EXPECT_EQ(l.ok(), lq == 0);
            EXPECT_EQ(bits(l.rho), bits(c.rho));
            EXPECT_EQ(bits(l.dh_dt), bits(c.dh_dt));
            const std::int32_t st = hydrix_steam_state(p, tc, slopes, &c);
            const hydrix::PhaseProperties s = hydrix::steam_state(p, tc, slopes);
            EXPECT_EQ(s.status, st);
            EXPECT_EQ(bits(s.kappa), bits(c.kappa));
            EXPECT_EQ(bits(s.dmu_dp), bits(c.dmu_dp));
        }
    }
    EXPECT_FALSE(hydrix::liquid_state(1e5, 350.0).ok());
    const double p[2] = {1e5, 1e5}, tc[2] = {20.0, 350.0};
    hydrix_properties out[2];
    std::int32_t status[2];
    EXPECT_EQ(hydrix::liquid_state_array(2, p, tc, out, status), 1u);
    EXPECT_EQ(status[1], 2);
    EXPECT_EQ(hydrix::steam_state_array(2, p, tc, out), 0u);
}

} // namespace
