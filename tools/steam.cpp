// hydrix steam: superheated steam, IFC-67 sub-region 2.
#include "groups.h"
#include "hydrix_ext.h"

namespace hydrix::cli {
namespace {

void steam_row(const double* in, Cell* out, Validities& validity) {
    const double p = in[0], tc = in[1];
    // One evaluation gives what dyvph2o, compvph2o, envph2o, vdivph2o and
    // vkivph2o give, bit for bit. The steam procedures test nothing: a
    // state outside sub-region 2 gets the equation's value, shown as
    // extrapolated while it is one water can have.
    hydrix_properties s{};
    const std::int32_t status = hydrix_steam_state(p, tc, 1, &s);
    fill_state(out, s, status, check_range(HYDRIX_RANGE_STEAM, p, tc, 0.0), validity[0]);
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
