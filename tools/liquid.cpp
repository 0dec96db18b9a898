// hydrix liquid: compressed liquid water, IFC-67 sub-region 1.
#include "groups.h"
#include "hydrix.hpp"

namespace hydrix::cli {
namespace {

void liquid_row(const double* in, Cell* out, Validities& validity) {
    const double p = in[0], tc = in[1];
    const ValueSlopes rho = hydrix::dylqh2o(p, tc);
    const Value kappa = hydrix::complqh2o(p, tc);
    const ValueSlopes h = hydrix::enlqh2o(p, tc);
    const ValueSlopes mu = hydrix::vdilqh2o(p, tc);
    const Value nu = hydrix::vkilqh2o(p, tc);
    // The viscosity correlation has no validity test of its own; outside
    // sub-region 1 the row is not a liquid state and shows no numbers.
    std::int32_t status = status_success;
    for (const std::int32_t s : {rho.status, kappa.status, h.status, nu.status})
        if (status == status_success)
            status = s;
    fill(out,
         {rho.value, rho.ddp, rho.ddt, kappa.value, h.value, h.ddp, h.ddt, mu.value, mu.ddp, mu.ddt,
          nu.value},
         status);
    validity[0] = check_range(HYDRIX_RANGE_LIQUID, p, tc, 0.0);
}

} // namespace

const Group& liquid_group() {
    static const Group g{
        "liquid",
        "compressed liquid water, IFC-67 sub-region 1",
        {{"p", Quantity::pressure, "1e5"}, {"tc", Quantity::temperature, "0:90:10"}},
        phase_outputs(),
        liquid_row};
    return g;
}

} // namespace hydrix::cli
