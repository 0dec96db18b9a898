// A status of success is never a failure dressed as a value: where a
// procedure with a status leaves it saying success, every output it wrote is
// a finite number. The rows are finite inputs far outside every formulation,
// at which the intermediates of sub-region 1 overflow (found by the fuzzer):
// such a state is one the equations cannot evaluate, and must come back with
// status 2, not with an infinity, a NaN or a zero density under status 0.
#include <gtest/gtest.h>

#include <cmath>

#include "native.h"

namespace {

using namespace hydrix::reliability;

struct Case {
    const char* name;
    double in[3]; // slot order: p, tc; wtpct, p, tc for the brine
};

// Preset 0 for the liquid four; the two that set the status on entry
// overwrite it.
const Case kCases[] = {
    {"dylqh2o", {1e250, 100.0, 0.0}},            // beta^2 overflows: NaN density
    {"dylqh2o", {1e160, 20.0, 0.0}},             // density 0, NaN temperature slope
    {"dylqh2o", {1e5, 1e30, 0.0}},               // theta^19 overflows: density 0, NaN slopes
    {"enlqh2o", {1e100, 20.0, 0.0}},             // infinite enthalpy
    {"enlqh2o", {1e5, 1e30, 0.0}},               // NaN enthalpy
    {"complqh2o", {1e250, 100.0, 0.0}},          // NaN compressibility
    {"vkilqh2o", {1e130, 1200.0, 0.0}},          // infinite kinematic viscosity
    {"dylqbrinehaas1970", {10.0, 1e250, 100.0}}, // NaN brine density
};

TEST(SuccessStatus, ComesWithFiniteOutputs) {
    for (const Case& c : kCases) {
        const Bound b = bind(c.name);
        ASSERT_NE(b.fn, nullptr) << c.name;
        const Export& e = *b.row;
        double o[3] = {0.0, 0.0, 0.0};
        double* out[] = {&o[0], &o[1], &o[2]};
        const double* in[] = {&c.in[0], &c.in[1], &c.in[2]};
        std::int32_t ierr = 0;
        b.call(out, in, 1, &ierr);
        if (ierr != 0)
            continue; // refused: nothing claims to be a value
        for (int k = 0; k < outputs(e); ++k) {
            EXPECT_TRUE(std::isfinite(o[k]))
                << c.name << "(" << c.in[0] << ", " << c.in[1] << ", " << c.in[2]
                << "): status 0 with output " << k << " = " << o[k];
        }
    }
}

} // namespace
