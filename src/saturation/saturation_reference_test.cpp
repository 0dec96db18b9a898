// The saturation procedures of the Linux library against the reference table of
// tests/data: every row within its own rtol.
#include "reference_test.h"

TEST(SaturationReference, EveryRowWithinItsTolerance) {
    hydrix::test::check_reference_rows({"saprh2o", "sateh2o", "surftenh2o"});
}
