"""Wells from a table: a pandas DataFrame in, the properties back as columns
on its index (Debian: python3-pandas)."""
import pandas as pd

import hydrix

wells = pd.DataFrame({"p": [1e5, 2e7, 1e5, float("nan")], "tc": [20.0, 300.0, 200.0, 50.0]},
                     index=pd.Index(["A-1", "A-2", "B-1", "B-2"], name="well"))
state = hydrix.liquid_state(wells["p"], wells["tc"], slopes=False, warn_extrapolated=False)
wells["rho"] = state.rho            # Series on the wells' index: NaN where refused (B-2)
wells["inside"] = state.inside      # False for B-1, steam extrapolated from the liquid
wells["status"] = state.status
print(wells.round({"rho": 2}).to_string())
