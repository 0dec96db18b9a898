// hydrix steam: superheated steam, IFC-67 sub-region 2.
#include "groups.h"
#include "hydrix.hpp"

namespace hydrix::cli {
namespace {

void steam_row(const double* in, Cell* out, Validities& validity) {
    const double p = in[0], tc = in[1];
    // The steam procedures test nothing: every state gets the equation's value.
    const ValueSlopes rho = hydrix::dyvph2o(p, tc);
    const Value kappa = hydrix::compvph2o(p, tc);
    const ValueSlopes h = hydrix::envph2o(p, tc);
    const ValueSlopes mu = hydrix::vdivph2o(p, tc);
    const Value nu = hydrix::vkivph2o(p, tc);
    fill(out,
         {rho.value, rho.ddp, rho.ddt, kappa.value, h.value, h.ddp, h.ddt, mu.value, mu.ddp, mu.ddt,
          nu.value},
         status_success);
    validity[0] = check_range(HYDRIX_RANGE_STEAM, p, tc, 0.0);
}

} // namespace

const Group& steam_group() {
    static const Group g{
        "steam",
        "superheated steam, IFC-67 sub-region 2",
        {{"p", Quantity::pressure, "1e5"}, {"tc", Quantity::temperature, "100:800:50"}},
        phase_outputs(),
        steam_row};
    return g;
}

} // namespace hydrix::cli
