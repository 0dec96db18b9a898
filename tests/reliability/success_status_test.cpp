// A status of success is never a failure dressed as a value, and a state the
// equations can evaluate is not refused. The refused rows are finite inputs
// far outside every formulation, at which the intermediates of sub-region 1
// overflow (found by the fuzzer): such a state must come back with status 2,
// not with an infinity, a NaN or a zero density under status 0. The accepted
// rows are corners of the ranges, where every output must be a finite number
// under status 0.
#include <gtest/gtest.h>

#include <cmath>

#include "native.h"

namespace {

using namespace hydrix::reliability;

struct Case {
    const char* name;
    double in[3];      // slot order: p, tc; wtpct, p, tc for the brine
    std::int32_t ierr; // the status the call must report
};

const Case kCases[] = {
    {"dylqh2o", {1e250, 100.0, 0.0}, 2},            // beta^2 overflows: NaN density
    {"dylqh2o", {1e160, 20.0, 0.0}, 2},             // density 0, NaN temperature slope
    {"dylqh2o", {1e5, 1e30, 0.0}, 2},               // theta^19 overflows: density 0, NaN slopes
    {"enlqh2o", {1e100, 20.0, 0.0}, 2},             // infinite enthalpy
    {"enlqh2o", {1e5, 1e30, 0.0}, 2},               // NaN enthalpy
    {"complqh2o", {1e250, 100.0, 0.0}, 2},          // NaN compressibility
    {"vkilqh2o", {1e130, 1200.0, 0.0}, 2},          // infinite kinematic viscosity
    {"dylqbrinehaas1970", {10.0, 1e250, 100.0}, 2}, // NaN brine density
    // Corners of the ranges: accepted, every output finite.
    {"dylqh2o", {1e8, 0.01, 0.0}, 0},
    {"dylqh2o", {1e8, 350.0, 0.0}, 0},
    {"enlqh2o", {1e5, 0.01, 0.0}, 0},
    {"enlqh2o", {1e8, 350.0, 0.0}, 0},
    {"complqh2o", {1e8, 0.01, 0.0}, 0},
    {"vkilqh2o", {1e5, 0.01, 0.0}, 0},
    {"vkilqh2o", {1e8, 350.0, 0.0}, 0},
    {"dylqbrinehaas1970", {0.0, 1e5, 75.0}, 0},
    {"dylqbrinehaas1970", {29.9, 1e8, 325.0}, 0},
};

TEST(SuccessStatus, ComesWithFiniteOutputs) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.name << "(" << c.in[0] << ", " << c.in[1] << ", " << c.in[2] << ")");
        const Bound b = bind(c.name);
        ASSERT_NE(b.fn, nullptr) << c.name;
        const Export& e = *b.row;
        double o[3] = {from_bits(kUntouchedBits), from_bits(kUntouchedBits),
                       from_bits(kUntouchedBits)};
        double* out[] = {&o[0], &o[1], &o[2]};
        const double* in[] = {&c.in[0], &c.in[1], &c.in[2]};
        std::int32_t ierr = 0;
        b.call(out, in, 1, &ierr);
        ASSERT_EQ(ierr, c.ierr);
        for (int k = 0; k < outputs(e); ++k) {
            if (ierr == 0) {
                EXPECT_TRUE(std::isfinite(o[k])) << "status 0 with output " << k << " = " << o[k];
            } else if (e.on_failure == OnFailure::quiet_nan) {
                EXPECT_TRUE(is_quiet_nan(o[k])) << "output " << k << " = " << o[k];
            } else {
                EXPECT_EQ(bits_of(o[k]), kUntouchedBits) << "output " << k << " written";
            }
        }
    }
}

} // namespace
