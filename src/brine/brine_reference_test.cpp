// The brine procedures of the Linux library against the reference table of
// tests/data: every row within its own rtol.
#include "reference_test.h"

TEST(BrineReference, EveryRowWithinItsTolerance) {
    hydrix::test::check_reference_rows({"saprbrinehaas1976", "dylqbrinehaas1970"});
}
