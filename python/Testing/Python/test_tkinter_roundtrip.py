"""Random values survive the trip to Tcl and back (property-based)."""

import os
import tempfile
import unittest

# Hypothesis keeps a cache of Unicode tables; keep it out of the source tree.
os.environ.setdefault('HYPOTHESIS_STORAGE_DIRECTORY', os.path.join(
    os.environ.get('OSTREL_BUILD_DIR', tempfile.gettempdir()), 'hypothesis'))

from hypothesis import HealthCheck, given, settings, strategies as st  # noqa: E402

import _tkinter

# Fixed examples and no database, so CI sees the same cases every run.
ROUND_TRIP = settings(max_examples=150, deadline=None, derandomize=True, database=None,
                      suppress_health_check=[HealthCheck.too_slow])

# Any character but lone surrogates: NUL, the whole BMP and beyond it.
texts = st.text(alphabet=st.characters(blacklist_categories=('Cs',)), max_size=12)
scalars = st.one_of(
    texts,
    st.binary(max_size=12),
    st.integers(min_value=-2**200, max_value=2**200),
    st.floats(allow_nan=False),
    st.booleans(),
)
# Tcl has no empty list of its own (it is the empty string), so lists are not empty.
values = st.recursive(
    scalars,
    lambda inner: st.one_of(st.lists(inner, min_size=1, max_size=4),
                            st.lists(inner, min_size=1, max_size=4).map(tuple)),
    max_leaves=10,
)


def as_tcl_keeps_it(value):
    """What comes back: tuples for lists, 1 and 0 for True and False."""
    if isinstance(value, (list, tuple)):
        return tuple(as_tcl_keeps_it(item) for item in value)
    if isinstance(value, bool):
        return int(value)
    return value


class RoundTripTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tk = _tkinter.create(None, 'test', 'Tk', 0, 1, 1)
        cls.tk.createcommand('giveBack', lambda: cls.current)

    @classmethod
    def tearDownClass(cls):
        cls.tk.deletecommand('giveBack')

    @ROUND_TRIP
    @given(st.lists(values, min_size=1, max_size=5))
    def test_values_come_back_equal(self, words):
        tk = self.tk
        expected = as_tcl_keeps_it(words)
        self.assertEqual(tk.call('list', *words), expected)
        for value, back in zip(words, expected):
            tk.setvar('roundTrip', value)
            self.assertEqual(tk.getvar('roundTrip'), back)
            type(self).current = value
            self.assertEqual(tk.call('giveBack'), back)

    @ROUND_TRIP
    # splitlist refuses a text with NUL, as the stock module does.
    @given(st.lists(texts.filter(lambda t: '\x00' not in t), max_size=6))
    def test_splitlist_of_merge_gives_the_parts(self, parts):
        merged = self.tk.merge(*parts)
        self.assertEqual(self.tk.splitlist(merged), tuple(parts))
        self.assertEqual(self.tk.call('llength', merged), len(parts))


if __name__ == '__main__':
    unittest.main()
