"""Liquid water at 1 bar and 20 degC, and a state outside the liquid region."""
import hydrix

rho = hydrix.dylqh2o(1e5, 20.0)
print(f"rho = {rho.rho:.3f} kg/m3, drho/dT = {rho.drhodt:.4f} kg/m3/K")
print(f"psat(100 degC) = {hydrix.saprh2o(100.0).psat:.0f} Pa")
try:
    hydrix.dylqh2o(1e5, 350.0)
except hydrix.HydrixError as e:
    print(f"1 bar, 350 degC: status {e.status}, {e.meaning}")
