// The C++ interface over the C procedures: the same numbers, the status in
// the struct, NaN wherever there is no valid result.
#include "hydrix.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Up to three numbers and a status, from either interface.
struct Got {
    // Only the first n entries mean anything; the others are filled with 0 and must not be
    // compared.
    double v[3];
    int n;
    std::int32_t status;
};

// The overloads of this function bring the wrapper's result types into one shape, with n set by
// the type. Slopes come in the order pressure, then temperature, as the C procedures write them.
Got of(hydrix::Value r) {
    return {{r.value, 0, 0}, 1, r.status};
}
Got of(hydrix::ValueSlope r) {
    return {{r.value, r.slope, 0}, 2, r.status};
}
Got of(hydrix::ValueSlopes r) {
    return {{r.value, r.ddp, r.ddt}, 3, r.status};
}

// Comparing the bits is stricter than ==: it tells 0.0 from -0.0, and lets two NaNs match if their
// bits are the same. memcpy reads the representation without breaking the aliasing rules.
std::uint64_t bits(double x) {
    std::uint64_t b = 0;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Both calls are stored as functions, so they run inside the loop, where the trace already names
// the case.
struct Case {
    const char* what;
    std::function<Got()> cpp;
    std::function<Got()> c; // the C procedure at the same state
};

// States inside every formulation: the wrapper must return the C results bit for bit.
TEST(HydrixHpp, SameNumbersAsTheCProcedures) {
    // Liquid at 1 bar and 20 °C, steam at 100 bar and 400 °C, and brine with 10 wt% salt at 200
    // bar and 300 °C. The lambdas copy these values, and the C procedures receive pointers to the
    // copies.
    const double p = 1e5, tc = 20.0, ps = 1e7, ts = 400.0, w = 10.0, pb = 2e7, tb = 300.0;
    const Case cases[] = {
        {"saprh2o", [=] { return of(hydrix::saprh2o(tc)); },
         [=] {
             // saprh2o has no status argument, so the preset 0 stands for success; the same goes
             // for the other C calls below that do not pass g.status. The literal 1 asks for the
             // slope.
             Got g{{0, 0, 0}, 2, 0};
             saprh2o(&g.v[0], &g.v[1], 1, &tc);
             return g;
         }},
        {"sateh2o", [=] { return of(hydrix::sateh2o(p)); },
         [=] {
             Got g{{0, 0, 0}, 2, 0};
             // The start temperature of the iteration. The wrapper is called without one, so this
             // case also checks that its default gives the same bits as a start of 0.
             const double t0 = 0;
             sateh2o(&g.v[0], &g.v[1], &p, &t0, &g.status);
             return g;
         }},
        {"surftenh2o", [=] { return of(hydrix::surftenh2o(tc)); },
         [=] {
             Got g{{0, 0, 0}, 1, 0};
             surftenh2o(&g.v[0], &tc);
             return g;
         }},
        {"dylqh2o", [=] { return of(hydrix::dylqh2o(p, tc)); },
         [=] {
             Got g{{0, 0, 0}, 3, 0};
             dylqh2o(&g.v[0], &g.v[1], &g.v[2], 1, &p, &tc, &g.status);
             return g;
         }},
        {"complqh2o", [=] { return of(hydrix::complqh2o(p, tc)); },
         [=] {
             Got g{{0, 0, 0}, 1, 0};
             complqh2o(&g.v[0], &p, &tc, &g.status);
             return g;
         }},
        {"enlqh2o", [=] { return of(hydrix::enlqh2o(p, tc)); },
         [=] {
             Got g{{0, 0, 0}, 3, 0};
             enlqh2o(&g.v[0], &g.v[1], &g.v[2], 1, &p, &tc, &g.status);
             return g;
         }},
        {"vdilqh2o", [=] { return of(hydrix::vdilqh2o(p, tc)); },
         [=] {
             Got g{{0, 0, 0}, 3, 0};
             vdilqh2o(&g.v[0], &g.v[1], &g.v[2], 1, &p, &tc);
             return g;
         }},
        {"vkilqh2o", [=] { return of(hydrix::vkilqh2o(p, tc)); },
         [=] {
             Got g{{0, 0, 0}, 1, 0};
             vkilqh2o(&g.v[0], &p, &tc, &g.status);
             return g;
         }},
        {"dyvph2o", [=] { return of(hydrix::dyvph2o(ps, ts)); },
         [=] {
             Got g{{0, 0, 0}, 3, 0};
             dyvph2o(&g.v[0], &g.v[1], &g.v[2], 1, &ps, &ts);
             return g;
         }},
        {"compvph2o", [=] { return of(hydrix::compvph2o(ps, ts)); },
         [=] {
             Got g{{0, 0, 0}, 1, 0};
             compvph2o(&g.v[0], &ps, &ts);
             return g;
         }},
        {"envph2o", [=] { return of(hydrix::envph2o(ps, ts)); },
         [=] {
             Got g{{0, 0, 0}, 3, 0};
             envph2o(&g.v[0], &g.v[1], &g.v[2], 1, &ps, &ts);
             return g;
         }},
        {"vdivph2o", [=] { return of(hydrix::vdivph2o(ps, ts)); },
         [=] {
             Got g{{0, 0, 0}, 3, 0};
             vdivph2o(&g.v[0], &g.v[1], &g.v[2], 1, &ps, &ts);
             return g;
         }},
        {"vkivph2o", [=] { return of(hydrix::vkivph2o(ps, ts)); },
         [=] {
             Got g{{0, 0, 0}, 1, 0};
             vkivph2o(&g.v[0], &ps, &ts);
             return g;
         }},
        {"saprbrinehaas1976", [=] { return of(hydrix::saprbrinehaas1976(w, tb)); },
         [=] {
             // The brine procedures take the salt content first and the output second, unlike the
             // water ones, whose outputs come first.
             Got g{{0, 0, 0}, 1, 0};
             saprbrinehaas1976(&w, &g.v[0], &tb);
             return g;
         }},
        {"dylqbrinehaas1970", [=] { return of(hydrix::dylqbrinehaas1970(w, pb, tb)); },
         [=] {
             Got g{{0, 0, 0}, 1, 0};
             dylqbrinehaas1970(&w, &g.v[0], &pb, &tb, &g.status);
             return g;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Got a = k.cpp(), b = k.c();
        // An ASSERT, because comparing fields makes no sense if the counts differ. It ends the
        // whole test, so later cases do not run.
        ASSERT_EQ(a.n, b.n);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(b.status, 0);
        // The printed values have the stream's default six digits, so two numbers that differ only
        // in the last bits look the same in the message.
        for (int i = 0; i < a.n; ++i)
            EXPECT_EQ(bits(a.v[i]), bits(b.v[i]))
                << "field " << i << ": " << a.v[i] << " vs " << b.v[i];
    }
}

// Every failure status of the library, and NaN in every field with it.
TEST(HydrixHpp, FailureGivesStatusAndNaN) {
    // Here the wrapper is called while the array is being built, not in the loop. Several cases
    // sit close to a limit: 49999.99 Pa is just under 50 kPa, and 30 wt% is 300 g of NaCl in 700 g
    // of water, about 7.33 mol/kg against the limit of 7.3. The last brine case has an accepted
    // temperature and salt content, so its status must be the general one.
    const struct {
        const char* what;
        Got got;
        std::int32_t status;
    } cases[] = {
        {"sateh2o below 50 kPa", of(hydrix::sateh2o(49999.99)), hydrix::status_outside_validity},
        {"sateh2o from a start of 1 degC", of(hydrix::sateh2o(101325.0, 1.0)),
         hydrix::status_not_converged},
        {"dylqh2o at 350 degC, 1 bar", of(hydrix::dylqh2o(1e5, 350.0)),
         hydrix::status_outside_validity},
        {"complqh2o at 350 degC, 1 bar", of(hydrix::complqh2o(1e5, 350.0)),
         hydrix::status_outside_validity},
        {"enlqh2o at 500 degC, 25 MPa", of(hydrix::enlqh2o(25e6, 500.0)),
         hydrix::status_outside_validity},
        {"vkilqh2o at 350 degC, 1 bar", of(hydrix::vkilqh2o(1e5, 350.0)),
         hydrix::status_outside_validity},
        {"brine at 50 degC", of(hydrix::dylqbrinehaas1970(10.0, 2e7, 50.0)),
         hydrix::status_brine_temperature},
        {"brine at 30 wt%", of(hydrix::dylqbrinehaas1970(30.0, 2e7, 100.0)),
         hydrix::status_brine_molality},
        {"brine at 325 degC, 1 bar", of(hydrix::dylqbrinehaas1970(10.0, 1e5, 325.0)),
         hydrix::status_outside_validity},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.got.status, k.status);
        // Stops at n, since the filler zeros beyond it are not NaN.
        for (int i = 0; i < k.got.n; ++i)
            EXPECT_TRUE(std::isnan(k.got.v[i])) << "field " << i << " = " << k.got.v[i];
    }
}

TEST(HydrixHpp, SlopesNotRequestedAreNaN) {
    const hydrix::ValueSlope psat = hydrix::saprh2o(100.0, false);
    const hydrix::ValueSlopes rho = hydrix::dylqh2o(1e5, 20.0, false);
    const hydrix::ValueSlopes mu = hydrix::vdivph2o(1e5, 200.0, false);
    // Leaving out the slopes is not a failure: ok() must hold although they are NaN.
    EXPECT_TRUE(psat.ok() && rho.ok() && mu.ok());
    // Asking for no slopes must not change the value, so it is compared exactly with that of a
    // call that computes them.
    EXPECT_EQ(psat.value, hydrix::saprh2o(100.0).value);
    EXPECT_EQ(rho.value, hydrix::dylqh2o(1e5, 20.0).value);
    EXPECT_TRUE(std::isnan(psat.slope));
    EXPECT_TRUE(std::isnan(rho.ddp) && std::isnan(rho.ddt));
    EXPECT_TRUE(std::isnan(mu.ddp) && std::isnan(mu.ddt));
}

TEST(HydrixHpp, StatusMeanings) {
    // The codes are written as numbers on purpose of the check: if a constant were renumbered,
    // these lines would notice the changed text.
    EXPECT_STREQ(hydrix::status_meaning(0), "success");
    EXPECT_STREQ(hydrix::status_meaning(2), "outside the validity of the formulation");
    EXPECT_STREQ(hydrix::status_meaning(3), "saturation temperature did not converge");
    EXPECT_STREQ(hydrix::status_meaning(4), "brine temperature outside 75 to 325 \u00b0C");
    EXPECT_STREQ(hydrix::status_meaning(5), "brine molality outside 0 to 7.3 mol/kg");
    // Code 1 has no text in the C++ interface. The command-line program compares against exactly
    // these words before it asks the C function, so the wording matters beyond this test.
    EXPECT_STREQ(hydrix::status_meaning(1), "unknown status");
}

} // namespace
