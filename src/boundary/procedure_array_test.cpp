// hydrix_procedure_array against one direct call of each procedure per
// element: the same bits, the same status, NaN where the procedure refuses or
// writes nothing; and the arguments it refuses as a whole.
#include "hydrix.h"
#include "hydrix_ext.h"

#include "batch/batch.h"
#include "bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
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

// The values each kind of input takes on the dense grids: over and beyond
// every procedure's range (refused states, S = 0 and the sub-region 1 edges
// nearby, the ends of the saturation table at 0 and 350 °C, the critical
// temperature, the brine's 75 to 325 °C and 0 to 7.3 mol/kg), zero, negative
// values, NaN and both infinities.
std::vector<double> grid_values(char kind) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v;
    switch (kind) {
    case 'p': // pressure, Pa
        for (int i = 0; i <= 47; ++i) {
            v.push_back(1e3 * std::pow(1e5, i / 47.0)); // 1 kPa to 100 MPa
        }
        for (double x : {0.0, -1e5, 5e-324, 2.212e7, 1.0e8 + 1.0, 1e9, 1e300, 5e4, 49999.99}) {
            v.push_back(x);
        }
        break;
    case 't': // temperature, °C
        for (int j = 0; j <= 90; ++j) {
            v.push_back(-20.0 + 4.5 * j); // -20 to 385 °C
        }
        for (double x : {0.0, -0.0, 350.0, std::nextafter(350.0, 400.0), 374.15,
                         std::nextafter(374.15, 0.0), 374.15 - 1e-9, 75.0, 325.0, -100.0, -273.15,
                         -300.0, 800.0, 2000.0, 1e4, 1e300, -1e300}) {
            v.push_back(x);
        }
        break;
    case 'w': // weight percent NaCl
        for (double x : {0.0, -0.0, -1.0, 1e-6, 0.5, 5.0, 10.0, 20.0, 25.0, 29.9, 29.92, 30.0, 50.0,
                         90.0, 99.99, 100.0, 101.0, 1e300}) {
            v.push_back(x);
        }
        break;
    case 'g': // tguess of sateh2o, °C
        for (double x : {0.0, 100.0, 250.0}) {
            v.push_back(x);
        }
        break;
    }
    for (double x : {nan, inf, -inf}) {
        v.push_back(x);
    }
    return v;
}

// The inputs of each procedure by kind, in the order it takes them.
const char* input_kinds(int32_t procedure) {
    switch (procedure) {
    case HYDRIX_SAPRH2O:
    case HYDRIX_SURFTENH2O:
        return "t";
    case HYDRIX_SATEH2O:
        return "pg";
    case HYDRIX_SAPRBRINEHAAS1976:
        return "wt";
    case HYDRIX_DYLQBRINEHAAS1970:
        return "wpt";
    default:
        return "pt";
    }
}

// States where sub-region 1's radicand S comes out exactly 0 (found by
// bisection on S(p) and a scan of the neighbouring doubles): the density
// accepts them without slopes, the enthalpy refuses them, and the slopes
// divide by sqrt(S) = 0.
const double zero_radicand[][2] = {{373003.04603309685, 324.7900000000003},
                                   {580896.12309749739, 325.16000000000031},
                                   {995231.03454165102, 325.90000000000032},
                                   {1818063.2017241039, 327.38000000000034}};

// Every combination of the procedure's grid values, and for the procedures
// of p and tc the states of S = 0, in a fixed shuffled order so that
// accepted and refused states share the blocks of four.
std::vector<std::vector<double>> dense_grid(int32_t procedure) {
    const std::string kinds = input_kinds(procedure);
    std::vector<std::vector<double>> axes;
    for (char k : kinds) {
        axes.push_back(grid_values(k));
    }
    std::vector<std::vector<double>> rows{{}};
    for (const auto& axis : axes) {
        std::vector<std::vector<double>> next;
        for (const auto& row : rows) {
            for (double x : axis) {
                next.push_back(row);
                next.back().push_back(x);
            }
        }
        rows = next;
    }
    if (kinds == "pt") {
        for (int copy = 0; copy < 8; ++copy) {
            for (const auto& [p, tc] : zero_radicand) {
                rows.push_back({p, tc});
            }
        }
    }
    std::mt19937_64 rng(27);
    std::shuffle(rows.begin(), rows.end(), rng);
    return rows;
}

// Element i of an array call against the procedure's direct call: the same
// status, and the same bits in every output (the value where the procedure
// accepts the state, NaN where it refuses it, NaN in a slope not asked for).
// A NaN is a NaN of either sign: where a NaN input meets a NaN formed from
// an infinite input (steam at p = NaN, tc = -inf), which of the two an
// operation passes on depends on the order of its operands, which the
// compiler chooses for each build of the formulas.
::testing::AssertionResult same_as_direct(const Case& c, int32_t deriv, const double* x,
                                          const double* got, int32_t got_status) {
    double y[3] = {nan, nan, nan};
    const int32_t s = c.direct(deriv, x, y);
    const auto at = [&] {
        std::string text;
        for (int k = 0; k < c.inputs; ++k) {
            text += (k == 0 ? "" : ", ") + ::testing::PrintToString(x[k]);
        }
        return text;
    };
    if (got_status != s) {
        return ::testing::AssertionFailure() << c.name << " deriv " << deriv << " at (" << at()
                                             << "): status " << got_status << " against " << s;
    }
    for (int k = 0; k < c.outputs; ++k) {
        const double want = s == 0 ? y[k] : nan;
        if (bits(got[k]) != bits(want) && !(std::isnan(got[k]) && std::isnan(want))) {
            return ::testing::AssertionFailure()
                   << c.name << " deriv " << deriv << " at (" << at() << "): output " << k << " "
                   << got[k] << " against " << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// The ways an array is computed: the C entry point, which takes the widest
// lanes the processor has, and each set of lanes this processor can run
// called on its own (the blocks of four; the rest by the entry point), so
// that the AVX2 lanes are held to the scalar calls on a processor that
// would take AVX-512's.
using Lookup = hydrix::ProcedureBlocks (*)(int32_t) noexcept;

struct Way {
    const char* name;
    Lookup lanes; // null: the entry point itself
};

std::vector<Way> ways() {
    std::vector<Way> w{{"entry point", nullptr}};
#if HYDRIX_BATCH_AVX2
    if (hydrix::avx2_available()) {
        w.push_back({"AVX2", hydrix::procedure_blocks_avx2});
    }
    if (hydrix::avx512_available()) {
        w.push_back({"AVX-512", hydrix::procedure_blocks_avx512});
    }
#endif
    return w;
}

std::size_t call(const Way& way, int32_t procedure, std::size_t n, int32_t deriv,
                 const double* const* inputs, double* const* outputs, int32_t* status) {
    const hydrix::ProcedureBlocks lanes = way.lanes != nullptr ? way.lanes(procedure) : nullptr;
    if (lanes == nullptr) {
        return hydrix_procedure_array(procedure, n, deriv, inputs, outputs, status);
    }
    const std::size_t done = n - n % 4;
    const std::size_t refused = lanes(done, (deriv & 1) != 0, inputs, outputs, status);
    const double* rest_in[3] = {nullptr, nullptr, nullptr};
    double* rest_out[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3; ++k) {
        rest_in[k] = inputs[k] != nullptr ? inputs[k] + done : nullptr;
        rest_out[k] = outputs[k] != nullptr ? outputs[k] + done : nullptr;
    }
    return refused + hydrix_procedure_array(procedure, n - done, deriv, rest_in, rest_out,
                                            status != nullptr ? status + done : nullptr);
}

// Every procedure four or more elements at a time, each way, on its dense
// grid with a count that leaves a remainder of three, both requests, against
// one direct call per element, bit for bit. Every
// procedure accepts a good part of its grid, and one with a range refuses a
// good part too.
TEST(ProcedureArray, DenseGridIsTheProceduresOwnCall) {
    for (const Case& c : cases) {
        std::vector<std::vector<double>> rows = dense_grid(c.procedure);
        rows.resize(rows.size() - rows.size() % 4 + 3 - (rows.size() % 4 >= 3 ? 0 : 4));
        const std::size_t n = rows.size();
        std::vector<std::vector<double>> in(c.inputs, std::vector<double>(n));
        const double* inputs[3] = {nullptr, nullptr, nullptr};
        for (int k = 0; k < c.inputs; ++k) {
            for (std::size_t i = 0; i < n; ++i) {
                in[k][i] = rows[i][k];
            }
            inputs[k] = in[k].data();
        }
        for (const Way& way : ways()) {
            for (int32_t deriv : {0, 1}) {
                std::vector<std::vector<double>> out(c.outputs, std::vector<double>(n, 1.0));
                double* outputs[3] = {nullptr, nullptr, nullptr};
                for (int k = 0; k < c.outputs; ++k) {
                    outputs[k] = out[k].data();
                }
                std::vector<int32_t> status(n, -1);
                const std::size_t refused =
                    call(way, c.procedure, n, deriv, inputs, outputs, status.data());
                std::size_t want_refused = 0, differ = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    double got[3] = {nan, nan, nan};
                    for (int k = 0; k < c.outputs; ++k) {
                        got[k] = out[k][i];
                    }
                    want_refused += status[i] != 0 ? 1u : 0u;
                    const auto same = same_as_direct(c, deriv, rows[i].data(), got, status[i]);
                    if (!same && ++differ <= 5) {
                        ADD_FAILURE() << way.name << ": " << same.message();
                    }
                }
                EXPECT_EQ(differ, 0u)
                    << way.name << ", " << c.name << " deriv " << deriv << ": elements that differ";
                EXPECT_EQ(refused, want_refused) << c.name;
                EXPECT_GT(n - refused, n / 10) << c.name;
                const bool ranged =
                    c.procedure == HYDRIX_SATEH2O || c.procedure == HYDRIX_DYLQH2O ||
                    c.procedure == HYDRIX_COMPLQH2O || c.procedure == HYDRIX_ENLQH2O ||
                    c.procedure == HYDRIX_VKILQH2O || c.procedure == HYDRIX_DYLQBRINEHAAS1970;
                if (ranged) {
                    EXPECT_GT(refused, n / 10) << c.name << ": the grid reaches beyond the range";
                }
            }
        }
    }
}

// Every count from 0 to 37 from every offset 0 to 3, each way, both requests, with and
// without a status array, and without the slope arrays when no slope is
// asked for: the blocks of sixteen, eight and four and the scalar remainder
// meet at every place, each element is the direct call, and nothing is
// written before the first element or past the last.
TEST(ProcedureArray, ShortCountsAndOffsetsWriteTheirElementsOnly) {
    constexpr std::size_t most = 37, width = most + 3 + 2;
    const std::vector<Way> all_ways = ways();
    for (const Case& c : cases) {
        const std::vector<std::vector<double>> rows = dense_grid(c.procedure);
        for (std::size_t offset = 0; offset < 4; ++offset) {
            std::vector<std::vector<double>> in(c.inputs, std::vector<double>(width));
            for (int k = 0; k < c.inputs; ++k) {
                for (std::size_t i = 0; i < width; ++i) {
                    in[k][i] = rows[(offset * width + i) % rows.size()][k];
                }
            }
            for (std::size_t n = 0; n <= most; ++n) {
                for (int form = 0; form < 4 * static_cast<int>(all_ways.size()); ++form) {
                    const Way& way = all_ways[form / 4];
                    const int32_t deriv = form & 1;
                    const bool with_status = (form & 2) != 0;
                    std::vector<std::vector<double>> out(c.outputs,
                                                         std::vector<double>(width, 1.0));
                    std::vector<int32_t> status(width, -1);
                    const double* inputs[3] = {nullptr, nullptr, nullptr};
                    double* outputs[3] = {nullptr, nullptr, nullptr};
                    for (int k = 0; k < c.inputs; ++k) {
                        inputs[k] = in[k].data() + 1 + offset;
                    }
                    for (int k = 0; k < c.outputs; ++k) {
                        const bool slope = k > 0 && c.procedure != HYDRIX_SATEH2O;
                        outputs[k] = slope && deriv == 0 ? nullptr : out[k].data() + 1 + offset;
                    }
                    const std::size_t refused =
                        call(way, c.procedure, n, deriv, inputs, outputs,
                             with_status ? status.data() + 1 + offset : nullptr);
                    std::size_t want_refused = 0;
                    for (std::size_t i = 0; i < width; ++i) {
                        const bool inside = i >= 1 + offset && i < 1 + offset + n;
                        double got[3] = {nan, nan, nan};
                        for (int k = 0; k < c.outputs; ++k) {
                            if (outputs[k] != nullptr) {
                                got[k] = out[k][i];
                                if (!inside) {
                                    ASSERT_EQ(got[k], 1.0) << c.name << " n " << n << " wrote " << i
                                                           << " outside its elements";
                                }
                            }
                        }
                        if (!inside) {
                            ASSERT_EQ(status[i], -1) << c.name << " n " << n;
                            continue;
                        }
                        double x[3] = {nan, nan, nan};
                        for (int k = 0; k < c.inputs; ++k) {
                            x[k] = in[k][i];
                        }
                        double y[3] = {nan, nan, nan};
                        const int32_t s = c.direct(deriv, x, y);
                        want_refused += s != 0 ? 1u : 0u;
                        ASSERT_TRUE(same_as_direct(c, deriv, x, got, with_status ? status[i] : s))
                            << way.name << ", n " << n << " offset " << offset << " element " << i;
                    }
                    ASSERT_EQ(refused, want_refused) << c.name << " n " << n;
                }
            }
        }
    }
}

TEST(ProcedureArray, ZeroRadicandStatesAreTheEdgeTheyClaimToBe) {
    for (const auto& [p, tc] : zero_radicand) {
        double rho = nan, h = nan, unused = nan;
        int32_t density = 0, enthalpy = 0, with_slopes = 0;
        dylqh2o(&rho, &unused, &unused, 0, &p, &tc, &density);
        enlqh2o(&h, &unused, &unused, 0, &p, &tc, &enthalpy);
        dylqh2o(&rho, &unused, &unused, 1, &p, &tc, &with_slopes);
        EXPECT_EQ(density, 0) << p << " Pa, " << tc << " degC";
        EXPECT_EQ(enthalpy, 2) << p << " Pa, " << tc << " degC";
        EXPECT_EQ(with_slopes, 2) << p << " Pa, " << tc << " degC";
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
