"""The manual page hydrix.1 (HYDRIX_MANPAGE): man renders it without a
warning, it holds the program's help and every group's, and `cmake --install`
puts it where man looks (HYDRIX_BUILD_DIR, CMAKE_COMMAND)."""
import os
import subprocess
import tempfile
import unittest

PAGE = os.environ["HYDRIX_MANPAGE"]
ENV = dict(os.environ, LC_ALL="C.UTF-8", MANPAGER="cat", PAGER="cat", MANWIDTH="80")
ENV.pop("LD_PRELOAD", None)


def render(path):
    p = subprocess.run(["man", "--warnings", "-l", path], capture_output=True, text=True, env=ENV)
    return p.returncode, p.stdout, p.stderr


class ManualPage(unittest.TestCase):
    def test_renders_with_the_help_of_every_group(self):
        code, out, err = render(PAGE)
        self.assertEqual((code, err), (0, ""))
        for part in ("HYDRIX(1)", "NAME", "SYNOPSIS", "OPTIONS", "GROUPS", "--units LIST",
                     "--columns LIST", "--pairs", "--input FILE", "--strict", "--sep CHAR",
                     "--ascii", "--bom", "--decimal-comma", "Exit status:", "Range of validity:"):
            self.assertIn(part, out)
        for group in ("saturation", "liquid", "steam", "brine", "ph", "call"):
            self.assertIn(f"Usage: hydrix {group}", out)
        # UTF-8 came through (help2man reads the help in a UTF-8 locale).
        self.assertIn("°C", out)
        self.assertNotIn("??", out)
        # roff escapes came through: the example's \n and the dot-led lines.
        self.assertIn(r"\n10,150\n", out)
        # Every option's text says all it means: the help flag's to its end.
        self.assertIn("group's inputs, outputs, range of validity and an example", " ".join(out.split()))

    def test_installed(self):
        with tempfile.TemporaryDirectory() as prefix:
            subprocess.run([os.environ["CMAKE_COMMAND"], "--install", os.environ["HYDRIX_BUILD_DIR"],
                            "--prefix", prefix], check=True, capture_output=True)
            installed = os.path.join(prefix, "share", "man", "man1", "hydrix.1")
            with open(installed, "rb") as a, open(PAGE, "rb") as b:
                self.assertEqual(a.read(), b.read())
            self.assertEqual(render(installed)[0], 0)
            # The one command of the quick start's page installs the program too.
            program = os.path.join(prefix, "bin", "hydrix")
            p = subprocess.run([program, "liquid", "--p", "1bar", "--tc", "20", "--csv"],
                               capture_output=True, text=True, env=ENV)
            self.assertEqual((p.returncode, p.stderr), (0, ""))
            self.assertIn(",ok\n", p.stdout)


if __name__ == "__main__":
    unittest.main()
