// hydrix_procedure_array against one direct call of each procedure per
// element: the same bits, the same status, NaN where the procedure refuses or
// writes nothing; and the arguments it refuses as a whole.
#include "hydrix.h"
#include "hydrix_ext.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using hydrix::test::bits;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// One direct call: inputs x, outputs y (preset to NaN), returns the status.
using Direct = int32_t (*)(int32_t deriv, const double* x, double* y);

struct Case {
    int32_t procedure;
    const char* name;
    int inputs;
    int outputs;
    Direct direct;
};

const Case cases[] = {
    {HYDRIX_SAPRH2O, "saprh2o", 1, 2,
     [](int32_t d, const double* x, double* y) {
         saprh2o(&y[0], &y[1], d, &x[0]);
         return int32_t{0};
     }},
    {HYDRIX_SATEH2O, "sateh2o", 2, 2,
     [](int32_t, const double* x, double* y) {
         int32_t e = 0;
         sateh2o(&y[0], &y[1], &x[0], &x[1], &e);
         return e;
     }},
    {HYDRIX_SURFTENH2O, "surftenh2o", 1, 1,
     [](int32_t, const double* x, double* y) {
         surftenh2o(&y[0], &x[0]);
         return int32_t{0};
     }},
    {HYDRIX_DYLQH2O, "dylqh2o", 2, 3,
     [](int32_t d, const double* x, double* y) {
         int32_t e = 0;
         dylqh2o(&y[0], &y[1], &y[2], d, &x[0], &x[1], &e);
         return e;
     }},
    {HYDRIX_COMPLQH2O, "complqh2o", 2, 1,
     [](int32_t, const double* x, double* y) {
         int32_t e = 0;
         complqh2o(&y[0], &x[0], &x[1], &e);
         return e;
     }},
    {HYDRIX_ENLQH2O, "enlqh2o", 2, 3,
     [](int32_t d, const double* x, double* y) {
         int32_t e = 0;
         enlqh2o(&y[0], &y[1], &y[2], d, &x[0], &x[1], &e);
         return e;
     }},
    {HYDRIX_VDILQH2O, "vdilqh2o", 2, 3,
     [](int32_t d, const double* x, double* y) {
         vdilqh2o(&y[0], &y[1], &y[2], d, &x[0], &x[1]);
         return int32_t{0};
     }},
    {HYDRIX_VKILQH2O, "vkilqh2o", 2, 1,
     [](int32_t, const double* x, double* y) {
         int32_t e = 0;
         vkilqh2o(&y[0], &x[0], &x[1], &e);
         return e;
     }},
    {HYDRIX_DYVPH2O, "dyvph2o", 2, 3,
     [](int32_t d, const double* x, double* y) {
         dyvph2o(&y[0], &y[1], &y[2], d, &x[0], &x[1]);
         return int32_t{0};
     }},
    {HYDRIX_COMPVPH2O, "compvph2o", 2, 1,
     [](int32_t, const double* x, double* y) {
         compvph2o(&y[0], &x[0], &x[1]);
         return int32_t{0};
     }},
    {HYDRIX_ENVPH2O, "envph2o", 2, 3,
     [](int32_t d, const double* x, double* y) {
         envph2o(&y[0], &y[1], &y[2], d, &x[0], &x[1]);
         return int32_t{0};
     }},
    {HYDRIX_VDIVPH2O, "vdivph2o", 2, 3,
     [](int32_t d, const double* x, double* y) {
         vdivph2o(&y[0], &y[1], &y[2], d, &x[0], &x[1]);
         return int32_t{0};
     }},
    {HYDRIX_VKIVPH2O, "vkivph2o", 2, 1,
     [](int32_t, const double* x, double* y) {
         vkivph2o(&y[0], &x[0], &x[1]);
         return int32_t{0};
     }},
    {HYDRIX_SAPRBRINEHAAS1976, "saprbrinehaas1976", 2, 1,
     [](int32_t, const double* x, double* y) {
         saprbrinehaas1976(&x[0], &y[0], &x[1]);
         return int32_t{0};
     }},
    {HYDRIX_DYLQBRINEHAAS1970, "dylqbrinehaas1970", 3, 1,
     [](int32_t, const double* x, double* y) {
         int32_t e = 0;
         dylqbrinehaas1970(&x[0], &y[0], &x[1], &x[2], &e);
         return e;
     }},
};

// Input columns: ordinary states, states each procedure refuses (too hot, too
// low a pressure for sateh2o, too salty), and NaN. Inputs are taken in turn
// from these columns, so every procedure sees all of them.
const std::vector<double> column[3] = {
    {1e5, 1e7, 5e7, 1e8, 3e7, 1e3, nan, 20.0, 10.0, 35.0},
    {20.0, 200.0, 349.0, 360.0, 80.0, 500.0, 100.0, nan, 150.0, 0.0},
    {20.0, 150.0, 300.0, 340.0, 50.0, 400.0, 200.0, 100.0, nan, 250.0},
};

TEST(ProcedureArray, EveryElementIsTheProceduresOwnCall) {
    const std::size_t n = column[0].size();
    for (const Case& c : cases) {
        for (int32_t deriv : {0, 1}) {
            // Shift the columns so that each input sees each kind of value.
            std::vector<std::vector<double>> in(c.inputs);
            const double* inputs[3] = {nullptr, nullptr, nullptr};
            for (int k = 0; k < c.inputs; ++k) {
                in[k] = column[3 - c.inputs + k];
                inputs[k] = in[k].data();
            }
            std::vector<std::vector<double>> out(c.outputs, std::vector<double>(n, 1.0));
            double* outputs[3] = {nullptr, nullptr, nullptr};
            for (int k = 0; k < c.outputs; ++k) {
                outputs[k] = out[k].data();
            }
            std::vector<int32_t> status(n, -1);
            const std::size_t refused =
                hydrix_procedure_array(c.procedure, n, deriv, inputs, outputs, status.data());
            std::size_t expected_refused = 0;
            for (std::size_t i = 0; i < n; ++i) {
                double x[3], y[3] = {nan, nan, nan};
                for (int k = 0; k < c.inputs; ++k) {
                    x[k] = in[k][i];
                }
                const int32_t s = c.direct(deriv, x, y);
                expected_refused += s != 0;
                EXPECT_EQ(status[i], s) << c.name << " element " << i;
                for (int k = 0; k < c.outputs; ++k) {
                    const double want = s == 0 ? y[k] : nan;
                    EXPECT_TRUE(bits(out[k][i]) == bits(want) ||
                                (std::isnan(out[k][i]) && std::isnan(want)))
                        << c.name << " deriv " << deriv << " element " << i << " output " << k
                        << ": " << out[k][i] << " against " << want;
                }
            }
            EXPECT_EQ(refused, expected_refused) << c.name;
        }
    }
}

// The liquid density runs four states at a time where the processor can: a
// dense grid over sub-region 1 and beyond it (refused states, S = 0 nearby,
// NaN), an odd count so that the last states take the scalar path, both
// requests, against one dylqh2o call per state.
TEST(ProcedureArray, LiquidDensityGridIsTheProceduresOwnCall) {
    std::vector<double> p, tc;
    for (int i = 0; i <= 120; ++i) {
        for (int j = 0; j <= 90; ++j) {
            p.push_back(i == 120 ? nan : 1e3 * std::pow(1e5, i / 119.0)); // 1 kPa to 100 MPa
            tc.push_back(-20.0 + 4.5 * j);                                // -20 to 385 degC
        }
    }
    for (double t : {20.0, 360.0, 100.0}) {
        p.push_back(1e5);
        tc.push_back(t);
    }
    const std::size_t n = p.size();
    ASSERT_NE(n % 4, 0u);
    for (int32_t deriv : {0, 1}) {
        std::vector<double> rho(n), drhodp(n), drhodt(n);
        std::vector<int32_t> status(n, -1);
        const double* inputs[2] = {p.data(), tc.data()};
        double* outputs[3] = {rho.data(), drhodp.data(), drhodt.data()};
        const std::size_t refused =
            hydrix_procedure_array(HYDRIX_DYLQH2O, n, deriv, inputs, outputs, status.data());
        std::size_t expected = 0;
        for (std::size_t i = 0; i < n; ++i) {
            double y[3] = {nan, nan, nan};
            int32_t e = 0;
            dylqh2o(&y[0], &y[1], &y[2], deriv, &p[i], &tc[i], &e);
            expected += e != 0;
            ASSERT_EQ(status[i], e) << "p " << p[i] << " tc " << tc[i];
            const double got[3] = {rho[i], drhodp[i], drhodt[i]};
            for (int k = 0; k < 3; ++k) {
                const double want = e == 0 ? y[k] : nan;
                ASSERT_TRUE(bits(got[k]) == bits(want) || (std::isnan(got[k]) && std::isnan(want)))
                    << "deriv " << deriv << " p " << p[i] << " tc " << tc[i] << " output " << k
                    << ": " << got[k] << " against " << want;
            }
        }
        EXPECT_EQ(refused, expected);
        EXPECT_GT(expected, n / 10); // the grid reaches well beyond sub-region 1
    }
}

TEST(ProcedureArray, SlopeArraysMayBeNullWithoutDeriv) {
    const double p[2] = {1e5, 1e7}, tc[2] = {20.0, 200.0};
    double rho[2] = {0.0, 0.0};
    const double* inputs[2] = {p, tc};
    double* outputs[3] = {rho, nullptr, nullptr};
    EXPECT_EQ(hydrix_procedure_array(HYDRIX_DYLQH2O, 2, 0, inputs, outputs, nullptr), 0u);
    EXPECT_NEAR(rho[0], 998.32, 0.01);
    // With slopes asked for, a missing slope array refuses the whole call.
    int32_t status[2] = {0, 0};
    EXPECT_EQ(hydrix_procedure_array(HYDRIX_DYLQH2O, 2, 1, inputs, outputs, status), 2u);
    EXPECT_EQ(status[0], HYDRIX_STATUS_INVALID_ARGUMENT);
    EXPECT_EQ(status[1], HYDRIX_STATUS_INVALID_ARGUMENT);
}

TEST(ProcedureArray, UnknownSelectorOrMissingArrayRefusesEveryElement) {
    const double tc[3] = {20.0, 50.0, 80.0};
    double sigma[3] = {1.0, 1.0, 1.0};
    const double* inputs[1] = {tc};
    double* outputs[1] = {sigma};
    for (int32_t selector : {0, 16, -1}) {
        int32_t status[3] = {0, 0, 0};
        EXPECT_EQ(hydrix_procedure_array(selector, 3, 0, inputs, outputs, status), 3u);
        for (int32_t s : status) {
            EXPECT_EQ(s, HYDRIX_STATUS_INVALID_ARGUMENT) << "selector " << selector;
        }
    }
    EXPECT_EQ(hydrix_procedure_array(HYDRIX_SURFTENH2O, 3, 0, nullptr, outputs, nullptr), 3u);
    const double* missing[1] = {nullptr};
    EXPECT_EQ(hydrix_procedure_array(HYDRIX_SURFTENH2O, 3, 0, missing, outputs, nullptr), 3u);
    EXPECT_EQ(sigma[0], 1.0); // nothing written when the call is refused as a whole
    EXPECT_EQ(hydrix_procedure_array(HYDRIX_SURFTENH2O, 0, 0, inputs, outputs, nullptr), 0u);
}

TEST(StatusText, EveryCodeHasItsMeaningAndTheVersionIsTheRelease) {
    EXPECT_STREQ(hydrix_status_meaning(0), "success");
    EXPECT_STREQ(hydrix_status_meaning(2), "outside the validity of the formulation");
    EXPECT_STREQ(hydrix_status_meaning(6), "invalid argument");
    EXPECT_STREQ(hydrix_status_meaning(1), "unknown status");
    EXPECT_STREQ(hydrix_version(), "0.3.0");
}

} // namespace
