// hydrix liquid: compressed liquid water, IFC-67 sub-region 1.
#include "groups.h"
#include "hydrix_ext.h"

namespace hydrix::cli {
namespace {

void liquid_row(const double* in, Cell* out, Validities& validity) {
    const double p = in[0], tc = in[1];
    // One evaluation gives what dylqh2o, complqh2o, enlqh2o, vdilqh2o and
    // vkilqh2o give, bit for bit; the state is refused where any of them
    // refuses it. The viscosity correlation has no validity test of its
    // own: outside sub-region 1 the row is not a liquid state and shows no
    // numbers.
    hydrix_properties s{};
    const std::int32_t status = hydrix_liquid_state(p, tc, 1, &s);
    fill_state(out, s, status, check_range(HYDRIX_RANGE_LIQUID, p, tc, 0.0), validity[0]);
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
