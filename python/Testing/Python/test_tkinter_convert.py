"""Values between Python and Tcl: call arguments and results, text, numbers,
lists, the Tcl_Obj wrapper, and splitting, merging and flattening."""

import unittest

import _tkinter


def host_app(wantobjects=1):
    return _tkinter.create(None, 'test', 'Tk', 0, wantobjects, 1)


class CallArgumentsTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()
        self.tk.eval('proc argsOf {args} {return $args}')

    def test_none_ends_the_argument_list(self):
        tk = self.tk
        tk.call('set', 'x', 'kept')
        self.assertEqual(tk.call('set', 'x', None, 'junk'), 'kept')
        self.assertEqual(tk.call('argsOf', 'a', None, 'b'), ('a',))
        # A None inside a list is a word of its own.
        self.assertEqual(tk.call('argsOf', ('a', None)), (('a', 'None'),))

    def test_tuple_and_list_become_one_tcl_list(self):
        tk = self.tk
        self.assertEqual(tk.call('llength', (1, 2, 3)), 3)
        self.assertEqual(tk.call('llength', [1, 2]), 2)
        self.assertEqual(tk.call('llength', ('a b', [], 'c')), 3)
        self.assertEqual(tk.call('lindex', ['x', ['y', 'z']], 1, 0), 'y')
        # A single tuple is the whole command.
        self.assertEqual(tk.call(('set', 'whole', 'vector')), 'vector')

    def test_scalars_by_type(self):
        tk = self.tk
        cases = [
            (True, 1, 'int'),  # Tcl 8.6 keeps booleans as integers
            (False, 0, 'int'),
            (1, 1, 'int'),
            (-(2**63), -(2**63), 'int'),
            (2**63, 2**63, 'bignum'),
            (-(2**200), -(2**200), 'bignum'),
            (2.5, 2.5, 'double'),
            (b'\x00\xffraw', b'\x00\xffraw', 'bytearray'),
            (bytearray(b'ab'), b'ab', 'bytearray'),
        ]
        for value, back, tcl_type in cases:
            with self.subTest(value=value):
                self.assertEqual(tk.call('set', 'v', value), back)
                self.assertEqual(type(tk.call('set', 'v')), type(back))
                self.assertIn(tcl_type, tk.call('tcl::unsupported::representation', value))
        self.assertEqual(tk.call('expr', '2**70'), 2**70)
        self.assertEqual(tk.call('expr', '-(2**70) - 1'), -(2**70) - 1)
        # Other objects go as their str().
        self.assertEqual(tk.call('set', 'v', {'k': 1}), "{'k': 1}")
        self.assertEqual(tk.call('set', 'v', [None]), ('None',))

    def test_booleans_from_tcl(self):
        tk = self.tk
        tk.eval('set flag [string trim " yes"]; expr {!$flag}')  # now a booleanString
        self.assertIn('booleanString', tk.eval('tcl::unsupported::representation $flag'))
        self.assertIs(tk.getvar('flag'), True)
        self.assertEqual(tk.call('string', 'is', 'true', 'no'), 0)

    def test_conversion_failure_calls_nothing(self):
        tk = self.tk

        class Unprintable:
            def __str__(self):
                raise KeyError('no text')

        tk.call('set', 'untouched', 'before')
        with self.assertRaises(KeyError):
            tk.call('set', 'untouched', ('ok', Unprintable()))
        self.assertEqual(tk.call('set', 'untouched'), 'before')

    def test_self_containing_list_raises_instead_of_crashing(self):
        loop = []
        loop.append(loop)
        with self.assertRaises(RecursionError):
            self.tk.call('llength', loop)
        deep = self.tk.eval('set x {}; for {set i 0} {$i < 100000} {incr i} {set x [list $x]}; '
                            'return')
        self.assertEqual(deep, '')
        with self.assertRaises(RecursionError):
            self.tk.getvar('x')
        self.tk.call('unset', 'x')


class TextTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_text_round_trips(self):
        tk = self.tk
        for text in ['', 'plain', 'caf\u00e9 \u20ac', 'a\x00b', '\x00', '\U0001F600 x \U0010FFFF',
                     '\uffff\ud7ff']:
            with self.subTest(text=text):
                self.assertEqual(tk.call('set', 'v', text), text)
                self.assertEqual(tk.eval('set v'), text)
                self.assertEqual(tk.eval('string range $v 0 end'), text)

    def test_tcl_sees_characters_as_tcl_8_6_does(self):
        tk = self.tk
        # NUL is one character; beyond the BMP is a surrogate pair.
        self.assertEqual(tk.call('string', 'length', 'a\x00b'), 3)
        self.assertEqual(tk.call('string', 'length', '\U0001F600'), 2)
        self.assertEqual(tk.call('string', 'index', 'a\x00b', 1), '\x00')
        self.assertEqual(tk.eval('format %c 0x2603'), '\u2603')
        self.assertEqual(tk.eval('set q "a\\0b"'), 'a\x00b')

    def test_lone_surrogate_raises(self):
        for call in [lambda: self.tk.call('set', 'v', '\ud800'),
                     lambda: self.tk.eval('set v \udc00'),
                     lambda: self.tk.getvar('v\ud800')]:
            with self.assertRaises(UnicodeEncodeError):
                call()

    def test_non_ascii_everywhere(self):
        tk = self.tk
        tk.setvar('gr\u00fc\u00dfe', '\u00e9t\u00e9')
        self.assertEqual(tk.eval('set gr\u00fc\u00dfe'), '\u00e9t\u00e9')
        self.assertEqual(tk.splitlist('\u00e9 {\u00fc \U0001F600}'), ('\u00e9', '\u00fc \U0001F600'))
        with self.assertRaises(_tkinter.TclError) as caught:
            tk.eval('error "\u00e9chec \U0001F600"')
        self.assertEqual(str(caught.exception), '\u00e9chec \U0001F600')

    def test_bad_bytes_in_tcl_text_do_not_fail(self):
        # A byte array read as text: every byte is a character.
        tk = self.tk
        tk.call('set', 'raw', b'\xff\xfeA')
        self.assertEqual(tk.eval('string length $raw'), '3')
        self.assertEqual(tk.eval('set raw'), '\xff\xfeA')


class TclObjTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_foreign_type_comes_back_wrapped_and_goes_back_unchanged(self):
        tk = self.tk
        tk.eval('set d [dict create a 1 b 2]')
        value = tk.getvar('d')
        self.assertIsInstance(value, _tkinter.Tcl_Obj)
        self.assertEqual(value.typename, 'dict')
        self.assertEqual(value.string, 'a 1 b 2')
        self.assertIs(value.string, value.string)
        self.assertEqual(str(value), 'a 1 b 2')
        self.assertRegex(repr(value), r'^<dict object at 0x[0-9a-f]+>$')
        # Passing it back hands Tcl the very same value.
        tk.call('set', 'd2', value)
        self.assertEqual(tk.eval('string equal [tcl::unsupported::representation $d] '
                                 '[tcl::unsupported::representation $d2]'), '1')
        self.assertEqual(tk.call('dict', 'get', value, 'b'), '2')

    def test_command_name_object(self):
        tk = self.tk
        tk.eval('proc cmdProbe {} {return ok}; set c cmdProbe; $c')
        value = tk.getvar('c')
        self.assertIsInstance(value, _tkinter.Tcl_Obj)
        self.assertEqual(value.typename, 'cmdName')
        self.assertEqual(tk.call(value), 'ok')

    def test_comparison_and_hash(self):
        tk = self.tk
        a = tk.call('dict', 'create', 'x', 1)
        b = tk.call('dict', 'create', 'x', 1)
        c = tk.call('dict', 'create', 'y', 1)
        self.assertIsNot(a, b)
        self.assertTrue(a == b and not a != b)
        self.assertTrue(a < c and c > a and a <= b and not a > b)
        self.assertNotEqual(a, 'x 1')
        with self.assertRaises(TypeError):
            hash(a)
        with self.assertRaises(AttributeError):
            a.typename = 'list'

    def test_nul_in_string_form(self):
        tk = self.tk
        value = tk.call('dict', 'create', 'k', 'a\x00b')
        self.assertEqual(value.string, 'k a\x00b')


class SplitMergeTest(unittest.TestCase):
    def setUp(self):
        self.tk = host_app()

    def test_split(self):
        split = self.tk.split
        cases = [
            ('a {b c}', ('a', ('b', 'c'))),
            ('{a b}', 'a b'),
            ('{', '{'),
            ('', ''),
            ('a {b {c d}} e', ('a', ('b', ('c', 'd')), 'e')),
            (b'x {y z}', ('x', ('y', 'z'))),
            (('a b', 'c', ('d e',)), (('a', 'b'), 'c', (('d', 'e'),))),
            (['a b', 'c'], (('a', 'b'), 'c')),
        ]
        for arg, result in cases:
            with self.subTest(arg=arg):
                self.assertEqual(split(arg), result)
        unchanged = ('a', 'b', 1)
        self.assertIs(split(unchanged), unchanged)

    def test_splitlist(self):
        tk = self.tk
        cases = [
            ('a {b c}', ('a', 'b c')),
            ('', ()),
            (b'\xc3\xa9 x', ('\u00e9', 'x')),
            (bytearray(b'p q'), ('p', 'q')),
            (['l', 1], ('l', 1)),
            (tk.call('dict', 'create', 'a', 'b c'), ('a', 'b c')),
        ]
        for arg, result in cases:
            with self.subTest(arg=arg):
                self.assertEqual(tk.splitlist(arg), result)
        unchanged = (1, (2,))
        self.assertIs(tk.splitlist(unchanged), unchanged)
        with self.assertRaises(_tkinter.TclError) as caught:
            tk.splitlist('{')
        self.assertEqual(str(caught.exception), 'unmatched open brace in list')
        with self.assertRaises(TypeError):
            tk.splitlist(5)

    def test_merge(self):
        merge = self.tk.merge
        self.assertEqual(merge('a b', 'c'), '{a b} c')
        self.assertEqual(merge(('x', 'y'), 'z'), '{x y} z')
        self.assertEqual(merge(('x', ('y', 'z'))), 'x {y z}')
        self.assertEqual(merge(['x', ('y', 'z')]), '{x {y z}}')
        self.assertEqual(merge('a', None, 'b'), 'a')
        self.assertEqual(merge(), '')
        self.assertEqual(merge(1, 2.5, '\u00e9'), '1 2.5 \u00e9')
        self.assertEqual(self.tk.globalcall('list', ('a', 'b c')), '{a {b c}}')

    def test_flatten(self):
        flatten = _tkinter._flatten
        self.assertEqual(flatten([1, (2, [3, None]), None]), (1, 2, 3))
        self.assertEqual(flatten([]), ())
        self.assertEqual(flatten(((),)), ())
        self.assertEqual(flatten([[i] for i in range(200)]), tuple(range(200)))
        with self.assertRaises(TypeError) as caught:
            flatten('abc')
        self.assertEqual(str(caught.exception), 'argument must be sequence')
        with self.assertRaises(TypeError) as caught:
            flatten(5)
        self.assertIn('int', str(caught.exception))
        loop = []
        loop.append(loop)
        with self.assertRaises(ValueError) as caught:
            flatten(loop)
        self.assertEqual(str(caught.exception), 'nesting too deep in _flatten')

    def test_deep_text_does_not_crash_split(self):
        text = 'a ' + '{a ' * 3000 + '}' * 3000
        with self.assertRaises(RecursionError):
            self.tk.split(text)


if __name__ == '__main__':
    unittest.main()
