// Values, slopes and status from C++, without pointers.
#include <cstdio>

#include "hydrix.hpp"

int main() {
    const hydrix::ValueSlopes rho = hydrix::dylqh2o(1e5, 20.0);
    // The status travels inside the result, so it is tested before the value and slope are used.
    if (!rho.ok())
        return 1;
    std::printf("rho(1 bar, 20 degC) = %.3f kg/m3, drho/dp = %.3e kg/m3/Pa\n", rho.value, rho.ddp);

    const hydrix::ValueSlope tsat = hydrix::sateh2o(101325.0);
    std::printf("tsat(1 atm) = %.3f degC\n", tsat.value);

    // Water at 1 bar boils near 100 degC, so this state is not liquid; the exit code ignores it.
    const hydrix::ValueSlopes hot = hydrix::dylqh2o(1e5, 350.0);
    std::printf("1 bar, 350 degC: %s\n", hot.ok() ? "liquid" : hydrix::status_meaning(hot.status));
    return 0;
}
