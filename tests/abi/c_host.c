/* A host in plain C against the public header, linked to the Linux library:
   the header compiles as C and the procedures answer by their plain names. */
#include <math.h>
#include <stdio.h>

#include "hydrix.h"

int main(void) {
    int failures = 0;
    double tc = 100.0, psat = 0.0, dpsatdt = 0.0;
    saprh2o(&psat, &dpsatdt, 1, &tc);
    if (fabs(psat - 101325.0) > 1.0) {
        printf("FAIL saprh2o(100 degC) = %.9g Pa\n", psat);
        ++failures;
    }
    double p = 101325.0, tguess = 0.0, tsat = 0.0, dtsatdp = 0.0;
    int32_t ierr = -1;
    sateh2o(&tsat, &dtsatdp, &p, &tguess, &ierr);
    if (ierr != 0 || fabs(tsat - 100.0) > 1e-4) {
        printf("FAIL sateh2o(101325 Pa) = %.9g degC, ierr %d\n", tsat, (int)ierr);
        ++failures;
    }
    double sigma = 0.0;
    tc = 20.0;
    surftenh2o(&sigma, &tc);
    if (fabs(sigma - 0.0728) > 0.00005) {
        printf("FAIL surftenh2o(20 degC) = %.9g N/m\n", sigma);
        ++failures;
    }
    printf("%s, library %s\n", failures ? "FAILED" : "ok", HYDRIX_VERSION_STRING);
    return failures != 0;
}
