/* A host linked against a DLL of the Windows zip through its import library:
   the MSVC one (hydrix.lib, linked by lld-link with no C runtime, so the
   entry point is start) or the mingw-w64 one (libhydrix.dll.a, gcc). Exit 0
   when psat(100 degC) comes back as 101325 Pa to the nearest pascal and,
   on x64, the hydrix_ interface answers too. */
#include "hydrix.h"
#include "hydrix_ext.h"

#ifdef _MSC_VER
int _fltused; /* what the compiler expects the C runtime to define */
#endif

int start(void) {
    double tc = 100.0, psat = 0.0, slope = 0.0;
    saprh2o(&psat, &slope, 0, &tc);
    if (!(psat > 101324.5 && psat < 101325.5))
        return 1;
#ifdef _WIN64
    if (hydrix_version()[0] != '0' || hydrix_status_meaning(2)[0] == '\0')
        return 2;
#endif
    return 0;
}

#ifdef __MINGW32__
int main(void) {
    return start();
}
#endif
