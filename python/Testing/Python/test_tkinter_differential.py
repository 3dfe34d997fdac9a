"""The host's _tkinter against the stock module: the calls of
tkinter_differential_cases run once in a plain /usr/bin/python3.11 with its
own _tkinter and once here; results and exception types must agree, but
for the differences listed in INTENDED."""

import json
import os
import subprocess
import unittest

import tkinter_differential_cases as cases

STOCK_PYTHON = '/usr/bin/python3.11'

# Differences on purpose: case name -> why.
INTENDED = {
    'call bytearray': 'a bytearray goes to Tcl as a byte array, as bytes do '
                      '(the stock module passes str() of it)',
}


class DifferentialTest(unittest.TestCase):
    def test_same_outcomes_as_the_stock_module(self):
        here = os.path.dirname(os.path.abspath(cases.__file__))
        stock_run = subprocess.run(
            [STOCK_PYTHON, '-I', os.path.join(here, 'tkinter_differential_cases.py')],
            capture_output=True, text=True, timeout=120)
        self.assertEqual(stock_run.returncode, 0, stock_run.stderr)
        stock = json.loads(stock_run.stdout)
        ours = json.loads(json.dumps(cases.run_cases()))
        self.assertEqual(sorted(stock), sorted(ours))
        for name, _ in cases.CASES:
            with self.subTest(case=name):
                if name in INTENDED:
                    self.assertNotEqual(ours[name], stock[name],
                                        'listed as intended but the same: ' + name)
                else:
                    self.assertEqual(ours[name], stock[name])


if __name__ == '__main__':
    unittest.main()
