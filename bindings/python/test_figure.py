"""The README's Python figure (scripts/python_isobars.py) redrawn into a
temporary file: a PNG image with a solid and a dashed part on every isobar."""
import importlib.util
import os
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                      "scripts", "python_isobars.py")


def load_script():
    found = importlib.util.spec_from_file_location("python_isobars", SCRIPT)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


class Isobars(unittest.TestCase):
    def test_redraws_a_png_with_extrapolated_parts_marked(self):
        script = load_script()
        with tempfile.TemporaryDirectory() as tmp:
            output = os.path.join(tmp, "isobars.png")
            drawn = script.draw(output)
            with open(output, "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
            self.assertGreater(os.path.getsize(output), 10_000)
        for _, label, colour in script.ISOBARS:
            with self.subTest(isobar=label):
                styles = {style for c, style in drawn if c == colour}
                self.assertEqual(styles, {"-", "--"})


if __name__ == "__main__":
    unittest.main()
