"""`pip install .` as a user runs it: a copy of the source tree (as a fresh
clone has it) installed offline into a new virtual environment, imported from
another directory with no environment variable, called, its examples run in
place, then uninstalled; and the message of a virtual environment that lacks
the build tools."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                    os.pardir))

PROBE = """
import importlib.metadata, json, hydrix
from hydrix import _library
print(json.dumps({"package": hydrix.__file__, "library": _library.PATH,
                  "version": hydrix.__version__,
                  "metadata": importlib.metadata.version("hydrix"),
                  "rho": hydrix.dylqh2o(1e5, 20.0).rho,
                  "rho_array": hydrix.liquid_state([1e5], [20.0]).rho.tolist()}))
"""


def copy_sources(target):
    """The files a clone has (and any not yet committed), without build trees."""
    listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            cwd=ROOT, capture_output=True)
    if listed.returncode != 0:  # not a git checkout
        shutil.copytree(ROOT, target, ignore=shutil.ignore_patterns(
            ".git", "build*", "out", "__pycache__", "*.egg-info"))
        return
    for name in listed.stdout.decode().split("\0"):
        if name and os.path.isfile(os.path.join(ROOT, name)):
            os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, name), os.path.join(target, name))


def clean_env(**extra):
    """The environment of a user who has set nothing for hydrix."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("HYDRIX_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH", "LD_PRELOAD")}
    env.update(extra)
    return env


def run(*args, cwd, env=None, check=True):
    done = subprocess.run(args, cwd=cwd, env=env or clean_env(), capture_output=True, text=True)
    if check and done.returncode != 0:
        raise AssertionError(f"{' '.join(args)}: exit {done.returncode}\n{done.stdout}\n"
                             f"{done.stderr}")
    return done


class PipInstall(unittest.TestCase):
    def test_install_import_call_uninstall(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "hydrix")
            copy_sources(source)
            venv = os.path.join(tmp, "venv")
            run(sys.executable, "-m", "venv", "--system-site-packages", venv, cwd=tmp)
            python = os.path.join(venv, "bin", "python")
            run(python, "-m", "pip", "install", "--no-build-isolation", "--no-index", "--quiet",
                source, cwd=tmp)

            elsewhere = os.path.join(tmp, "elsewhere")
            os.mkdir(elsewhere)
            found = json.loads(run(python, "-c", PROBE, cwd=elsewhere).stdout)
            package = os.path.dirname(found["package"])
            self.assertTrue(package.startswith(venv), found["package"])
            self.assertEqual(found["library"], os.path.join(package, "libhydrix.so"))
            self.assertEqual(found["version"], found["metadata"])
            self.assertAlmostEqual(found["rho"], 998.3227, places=4)
            self.assertEqual(found["rho_array"], [found["rho"]])

            # HYDRIX_LIBRARY still overrides the copy inside the package.
            wrong = os.path.join(tmp, "no", "libhydrix.so")
            refused = run(python, "-c", "import hydrix", cwd=elsewhere, check=False,
                          env=clean_env(HYDRIX_LIBRARY=wrong))
            self.assertNotEqual(refused.returncode, 0)
            self.assertIn(wrong, refused.stderr)

            # The examples run in place, the source tree's package first on
            # sys.path: it finds the installed package's library.
            for script, words in (("example.py", "rho = 998.3"),
                                  ("dask_example.py", "the same as in memory")):
                with self.subTest(example=script):
                    done = run(python, os.path.join(source, "bindings", "python", script),
                               cwd=elsewhere)
                    self.assertIn(words, done.stdout)

            run(python, "-m", "pip", "uninstall", "--yes", "--quiet", "hydrix", cwd=tmp)
            gone = run(python, "-c", "import hydrix", cwd=elsewhere, check=False)
            self.assertIn("No module named 'hydrix'", gone.stderr)
            self.assertFalse(os.path.exists(package), "uninstall leaves the package behind")


class PlainVirtualEnvironment(unittest.TestCase):
    def test_says_what_is_missing(self):
        # A venv without the system's packages has an old setuptools and no
        # wheel: the build stops with one message that names the Debian
        # packages and the venv to make, not with a ModuleNotFoundError.
        with tempfile.TemporaryDirectory() as tmp:
            source = os.path.join(tmp, "hydrix")
            copy_sources(source)
            venv = os.path.join(tmp, "venv")
            run(sys.executable, "-m", "venv", venv, cwd=tmp)
            python = os.path.join(venv, "bin", "python")
            has = run(python, "-c", "import wheel", cwd=tmp, check=False).returncode == 0
            if has:
                self.skipTest("this Python's venv has wheel of its own")
            done = run(python, "-m", "pip", "install", "--no-build-isolation", "--no-index",
                       source, cwd=tmp, check=False)
            self.assertNotEqual(done.returncode, 0)
            said = done.stdout + done.stderr
            for words in ("python3-wheel", "python3-setuptools", "--system-site-packages",
                          "no 'wheel'"):
                self.assertIn(words, said)
            self.assertNotIn("ModuleNotFoundError", said)


if __name__ == "__main__":
    unittest.main()
