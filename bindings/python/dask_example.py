"""The liquid state over a chunked array on a local cluster of two worker
processes, checked against the same evaluation in memory.

The library keeps no state: each worker process loads it and evaluates its
chunks, and nothing has to be shared, locked or set up beyond `import hydrix`.

Run in place (python3 bindings/python/dask_example.py) this folder comes
first on sys.path, so its hydrix package, the sources, hides an installed one;
the sources find a library all the same: HYDRIX_LIBRARY, a build of this
source tree, or the installed package's copy.
"""
import dask.array as da
import numpy as np
from distributed import Client, LocalCluster

import hydrix


def liquid_properties(p, tc):
    """Density, enthalpy and viscosity of one chunk, stacked on a new first
    axis, and a fourth row that is 1 where the state lies inside the range of
    the liquid formulation (IFC-67 sub-region 1) and 0 outside it. The values
    are NaN only where the library refuses the state (status 2: above 350
    degC or 100 MPa, or an input NaN); a state outside the liquid region that
    the equations still reach, such as steam at 1 bar and 200 degC, gets its
    extrapolated values and a 0 in the fourth row."""
    state = hydrix.liquid_state(p, tc, slopes=False, warn_extrapolated=False)
    return np.stack([state.rho, state.h, state.mu, state.inside.astype(np.float64)])


def on_cluster(client, p, tc):
    """liquid_properties over dask arrays p and tc, computed by `client`."""
    stacked = da.map_blocks(liquid_properties, p, tc, dtype=np.float64, new_axis=0,
                            chunks=((4,),) + p.chunks)
    return client.compute(stacked).result()


def main():
    rng = np.random.default_rng(7)
    p = da.from_array(rng.uniform(1e5, 3e7, 200_000), chunks=25_000)
    tc = da.from_array(rng.uniform(0.0, 360.0, 200_000), chunks=25_000)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        computed = on_cluster(client, p, tc)
    in_memory = liquid_properties(p.compute(), tc.compute())
    same = np.array_equal(computed, in_memory, equal_nan=True)
    print(f"{p.size} states in {p.numblocks[0]} chunks on 2 processes: "
          f"{int(p.size - computed[3].sum())} outside the liquid region, of which "
          f"{np.isnan(computed[0]).sum()} refused (NaN) and the others extrapolated; "
          f"{'the same' if same else 'NOT the same'} as in memory")
    return 0 if same else 1


if __name__ == "__main__":
    raise SystemExit(main())
