// The steam procedures of the Linux library against the reference table of
// tests/data: every row within its own rtol.
#include "reference_test.h"

TEST(SteamReference, EveryRowWithinItsTolerance) {
    hydrix::test::check_reference_rows({"dyvph2o", "compvph2o", "envph2o", "vdivph2o", "vkivph2o"});
}
