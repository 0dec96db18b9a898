// hydrix brine: Haas (1976) vapour pressure and Haas (1970) density of NaCl brine.
#include "groups.h"
#include "hydrix.hpp"

namespace hydrix::cli {
namespace {

void brine_row(const double* in, Cell* out, Validities& validity) {
    const double wtpct = in[0], p = in[1], tc = in[2];
    // The vapour pressure has no status; only the density can be refused.
    const Value psat = hydrix::saprbrinehaas1976(wtpct, tc);
    const Value rho = hydrix::dylqbrinehaas1970(wtpct, p, tc);
    fill(out, {psat.value}, status_success);
    fill(out + 1, {rho.value}, rho.status);
    out[1].range = 1;
    validity[0] = check_range(HYDRIX_RANGE_BRINE_VAPOUR_PRESSURE, p, tc, wtpct);
    validity[1] = check_range(HYDRIX_RANGE_BRINE, p, tc, wtpct);
}

} // namespace

const Group& brine_group() {
    static const Group g{"brine",
                         "sodium-chloride brine, Haas (1976) vapour pressure and Haas (1970) "
                         "density",
                         {{"wtpct", Quantity::salinity, "0,10,20"},
                          {"p", Quantity::pressure, "2e7"},
                          {"tc", Quantity::temperature, "75:325:25"}},
                         {{"psat", Quantity::pressure, Quantity::none, "vapour pressure"},
                          {"rho", Quantity::density, Quantity::none, "liquid density"}},
                         brine_row};
    return g;
}

} // namespace hydrix::cli
