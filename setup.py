"""Builds the Python package with the library inside it.

The metadata is in pyproject.toml; what lives here is the step setuptools
cannot declare: before the package is copied into the wheel, CMake builds
libhydrix.so from this source tree (the library alone, no tests) and the
shared object joins the package beside __init__.py, where the package looks
first. The version is the CMake project's release (MAJOR.MINOR.PATCH), read from
CMakeLists.txt, as the library's hydrix_version() gives it.
"""
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.dist import Distribution

try:
    from wheel.bdist_wheel import bdist_wheel
except ImportError:  # setuptools 70.1 and later carry their own
    try:
        from setuptools.command.bdist_wheel import bdist_wheel
    except ImportError:
        import setuptools
        sys.exit(
            "hydrix: building the package needs bdist_wheel, from the 'wheel' package or from "
            "setuptools 70.1 or later; this Python (" + sys.executable + ") has setuptools "
            + setuptools.__version__ + " and no 'wheel'. With --no-build-isolation pip builds "
            "with what the environment has. On Debian: apt install python3-setuptools "
            "python3-wheel python3-venv python3-numpy, and make the environment with "
            "/usr/bin/python3 -m venv --system-site-packages ENV so that it sees them (a venv "
            "without --system-site-packages has neither wheel nor numpy); where a package "
            "index is reachable, pip install wheel numpy into the environment instead.")

ROOT = Path(__file__).resolve().parent
LIBRARY = "hydrix.dll" if sys.platform == "win32" else "libhydrix.so"


def project_version():
    """MAJOR.MINOR.PATCH of the CMake project, as hydrix_version() gives it."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    version = re.search(r"project\(hydrix\s+VERSION\s+([0-9.]+)", text).group(1)
    return ".".join(version.split(".")[:3])


class build_py_with_library(build_py):
    """build_py, then the library from CMake into the built package."""

    def run(self):
        super().run()
        build_temp = Path(self.get_finalized_command("build").build_temp) / "cmake"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(os.cpu_count() or 1, 6)))
        if shutil.which("cmake") is None:
            raise RuntimeError("building hydrix needs CMake 3.25 or later and a C++17 compiler "
                               "(Debian: cmake g++)")
        subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build_temp),
                        "-DCMAKE_BUILD_TYPE=Release", "-DHYDRIX_BUILD_TESTS=OFF"], check=True)
        subprocess.run(["cmake", "--build", str(build_temp), "--target", "hydrix",
                        "--config", "Release", "-j", jobs], check=True)
        built = [p for p in build_temp.rglob(LIBRARY) if p.is_file()]
        if not built:
            raise RuntimeError(f"CMake built no {LIBRARY} under {build_temp}")
        # The real file, not the symbolic link: the package loads it by path.
        target = Path(self.build_lib) / "hydrix" / LIBRARY
        shutil.copyfile(built[0].resolve(), target)


class bdist_wheel_for_platform(bdist_wheel):
    """A wheel for this platform (it carries a shared object) that any
    Python 3 can load: the package reaches the library through ctypes."""

    def finalize_options(self):
        super().finalize_options()
        self.root_is_pure = False

    def get_tag(self):
        _, _, platform = super().get_tag()
        return "py3", "none", platform


class LibraryDistribution(Distribution):
    def has_ext_modules(self):
        return True


setup(version=project_version(),
      distclass=LibraryDistribution,
      cmdclass={"build_py": build_py_with_library, "bdist_wheel": bdist_wheel_for_platform})
