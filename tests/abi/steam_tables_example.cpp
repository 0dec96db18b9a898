// The steam tables from C++ (hydrix.hpp, C++11): the example of
// docs/steam-tables.md, run by the tests.
#include <cstdio>

#include "hydrix.hpp"

int main() {
    // A saturation table every 50 degC.
    std::printf("  tc [degC]      p [Pa]  rho_l [kg/m3]  rho_v [kg/m3]  h_lv [J/kg]\n");
    for (double tc = 0.0; tc <= 350.0; tc += 50.0) {
        const hydrix::Saturated s = hydrix::saturated_at_temperature(tc);
        if (!s.ok())
            return 1;
        std::printf("%11.0f %11.6g %14.6g %14.6g %12.6g\n", s.tc, s.p, s.rho_l, s.rho_v, s.h_lv);
    }
    const hydrix::Saturated hot = hydrix::saturated_at_temperature(360.0);
    std::printf("360 degC: %s\n", hydrix::status_meaning(hot.status));

    // Temperature, phase and quality at (p, h), with the slopes.
    const hydrix::PhState w = hydrix::state_at_ph(1e6, 2e6);
    if (!w.ok() || w.phase != hydrix::phase_two_phase)
        return 1;
    std::printf("1 MPa, 2 MJ/kg: two-phase, x = %.4f, tc = %.3f degC, rho = %.3f kg/m3, "
                "drho/dh = %.4e\n",
                w.x, w.tc, w.rho, w.drho_dh);
    const hydrix::PhState steam = hydrix::state_at_ph(1e6, 3e6);
    std::printf("1 MPa, 3 MJ/kg: %s, tc = %.3f degC, dtc/dp = %.4e K/Pa\n",
                steam.phase == hydrix::phase_steam ? "steam" : "?", steam.tc, steam.dtc_dp);
    const hydrix::PhState gap = hydrix::state_at_ph(20e6, 2e6);
    std::printf("20 MPa, 2 MJ/kg: %s\n", gap.ok() ? "?" : hydrix::status_meaning(gap.status));
    return 0;
}
