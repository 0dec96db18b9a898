// The liquid procedures of the Linux library against the reference table of
// tests/data: every row within its own rtol.
#include "reference_test.h"

TEST(LiquidReference, EveryRowWithinItsTolerance) {
    hydrix::test::check_reference_rows({"dylqh2o", "complqh2o", "enlqh2o", "vdilqh2o", "vkilqh2o"});
}
