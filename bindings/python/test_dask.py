"""The liquid state on a local Dask cluster of processes against the same
evaluation in memory (dask_example.py)."""
import os
import unittest

import dask.array as da
import numpy as np
from distributed import Client, LocalCluster

import dask_example
import hydrix


class LocalClusterOfProcesses(unittest.TestCase):
    def test_chunks_on_two_worker_processes_match_memory(self):
        rng = np.random.default_rng(3)
        p = rng.uniform(1e5, 3e7, 40_000)
        tc = rng.uniform(0.0, 360.0, 40_000)  # some refused: above 350 degC
        with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                          dashboard_address=None) as cluster, Client(cluster) as client:
            computed = dask_example.on_cluster(client, da.from_array(p, chunks=5_000),
                                               da.from_array(tc, chunks=5_000))
            pids = set(client.run(os.getpid).values())
        self.assertEqual(len(pids), 2)
        self.assertNotIn(os.getpid(), pids)
        self.assertEqual(computed.shape, (4, p.size))
        expected = hydrix.liquid_state(p, tc, slopes=False, warn_extrapolated=False)
        for row, field in enumerate(("rho", "h", "mu")):
            with self.subTest(field=field):
                self.assertTrue(np.array_equal(computed[row], getattr(expected, field),
                                               equal_nan=True))
        refused = np.isnan(computed[0])
        self.assertTrue(refused.any() and not refused.all())
        self.assertTrue(np.array_equal(refused, expected.status != 0))
        # What the example's docstring says: NaN only where refused, and the
        # states outside the liquid region are more than those.
        inside = computed[3] == 1.0
        self.assertTrue(np.array_equal(inside, expected.inside))
        self.assertFalse((inside & refused).any())
        self.assertGreater((~inside).sum(), refused.sum())


if __name__ == "__main__":
    unittest.main()
