# SPDX-License-Identifier: MIT
"""Prints MODULE.CLASS, one a line, for each unittest.TestCase class with
tests that the *_test.py files named define: what CTest registers, found
as unittest finds them, so that a class runs whatever its name. A file
with a test that no TestCase class holds (a test_ function at module
level) or with no test at all stops the listing with its name, since
nothing would run it. Run from the files' folder, with the harness on
PYTHONPATH (the files import both).

Usage: list_tests.py FILE..."""
import importlib
import inspect
import os
import sys
import unittest


def test_classes(module):
    """The names of the module's own TestCase classes that hold tests."""
    loader = unittest.TestLoader()
    return [name for name, value in vars(module).items()
            if inspect.isclass(value) and issubclass(value, unittest.TestCase)
            and value.__module__ == module.__name__
            and loader.getTestCaseNames(value)]


def unheld_tests(module):
    """Test functions outside any class: unittest never runs them."""
    return [name for name, value in vars(module).items()
            if name.startswith("test") and inspect.isfunction(value)
            and value.__module__ == module.__name__]


def main(files):
    if not files:
        sys.exit(__doc__)
    for path in files:
        name = os.path.splitext(os.path.basename(path))[0]
        module = importlib.import_module(name)
        unheld, classes = unheld_tests(module), test_classes(module)
        if unheld:
            sys.exit(f"{path}: {', '.join(unheld)} in no unittest.TestCase class: "
                     "nothing would run it")
        if not classes:
            sys.exit(f"{path}: no unittest.TestCase class with a test: nothing to run")
        for test_class in classes:
            print(f"{name}.{test_class}")


if __name__ == "__main__":
    main(sys.argv[1:])
