"""The liquid state over a chunked array on a local cluster of two worker
processes, checked against the same evaluation in memory.

The library keeps no state: each worker process loads it and evaluates its
chunks, and nothing has to be shared, locked or set up beyond `import hydrix`.
"""
import dask.array as da
import numpy as np
from distributed import Client, LocalCluster

import hydrix


def liquid_properties(p, tc):
    """Density, enthalpy and viscosity of one chunk, stacked on a new first
    axis; NaN where the state lies outside the liquid region."""
    state = hydrix.liquid_state(p, tc, slopes=False)
    return np.stack([state.rho, state.h, state.mu])


def on_cluster(client, p, tc):
    """liquid_properties over dask arrays p and tc, computed by `client`."""
    stacked = da.map_blocks(liquid_properties, p, tc, dtype=np.float64, new_axis=0,
                            chunks=((3,),) + p.chunks)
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
          f"{np.isnan(computed[0]).sum()} outside the liquid region, "
          f"{'the same' if same else 'NOT the same'} as in memory")
    return 0 if same else 1


if __name__ == "__main__":
    raise SystemExit(main())
