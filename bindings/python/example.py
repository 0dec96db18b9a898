"""Liquid water at 1 bar and 20 degC, a state outside the liquid region, an
array call and a range query."""
import numpy as np

import hydrix

rho = hydrix.dylqh2o(1e5, 20.0)
print(f"rho = {rho.rho:.3f} kg/m3, drho/dT = {rho.drhodt:.4f} kg/m3/K")
print(f"psat(100 degC) = {hydrix.saprh2o(100.0).psat:.0f} Pa")
try:
    hydrix.dylqh2o(1e5, 350.0)
except hydrix.HydrixError as e:
    print(f"1 bar, 350 degC: status {e.status}, {e.meaning}")

# Arrays: one library call, broadcast like a numpy ufunc, one status each.
tc = np.array([20.0, 200.0, 350.0])
rho = hydrix.dylqh2o(1e5, tc)                   # errors="nan" for arrays
print("rho:", np.round(rho.rho, 2), "status:", rho.status)     # [998.32 863.54 nan] [0 0 2]
try:
    hydrix.dylqh2o(1e5, tc, errors="raise")
except hydrix.HydrixError as e:
    print(e)                                    # ... status 2, ... at index (2,) (1 refused)
print("shape:", hydrix.dylqh2o([[1e5], [1e7]], tc).rho.shape)  # (2, 3)
where = hydrix.check_range("liquid", 1e5, tc)
print("inside:", where.inside, "|", where.text[1])  # [ True False False] | vapour side: ...
