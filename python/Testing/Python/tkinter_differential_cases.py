"""The table of the differential test of _tkinter (test_tkinter_differential):
calls whose results and exception types must be those of the stock module.

Run as a script (by the stock /usr/bin/python3.11) it prints the outcomes as
JSON; imported, run_cases() gives the same for the _tkinter in use.
"""

import json
import sys

import _tkinter
import tkinter

# (name, expression); `tk` is an interpreter object without Tk, `obj(v)`
# a Tcl value of v that comes back as a _tkinter.Tcl_Obj (a dict value).
CASES = [
    # Values of every Tcl type through call.
    ('call str', "tk.call('set', 'dv', 'text')"),
    ('call non-ascii', "tk.call('set', 'dv', 'str\\u20ac\\U0001f4bb\\xbd')"),
    ('call nul', "tk.call('set', 'dv', 'a\\x00b')"),
    ('call escaped bytes', "tk.call('set', 'dv', '<\\udce2\\udc82\\udcac>')"),
    ('call escaped pair', "tk.call('set', 'dv', '<\\udced\\udca0\\udcbd\\udced\\udcb2\\udcbb>')"),
    ('call lone escape', "tk.call('set', 'dv', '\\udcbd')"),
    ('call lone surrogate', "tk.call('set', 'dv', '\\ud800')"),
    ('call int', "tk.call('set', 'dv', 42)"),
    ('call wide', "tk.call('set', 'dv', -2**63)"),
    ('call bignum', "tk.call('set', 'dv', 2**100)"),
    ('call negative bignum', "tk.call('set', 'dv', -2**70)"),
    ('call float', "tk.call('set', 'dv', 1/3)"),
    ('call inf', "tk.call('set', 'dv', float('-inf'))"),
    ('call nan', "tk.call('set', 'dv', float('nan'))"),
    ('call bool', "tk.call('set', 'dv', True)"),
    ('call bytes', "tk.call('set', 'dv', b'\\xff\\x00a')"),
    ('call bytearray', "tk.call('set', 'dv', bytearray(b'ab'))"),
    ('call nested tuple', "tk.call('set', 'dv', (1, 'a b', (2.5, b'x'), []))"),
    ('call list', "tk.call('set', 'dv', [1, [2, 3]])"),
    ('call empty tuple', "tk.call('set', 'dv', ())"),
    ('call none ends', "tk.call('set', 'dv', 'x', None, 'ignored')"),
    ('call other object', "tk.call('set', 'dv', 3+4j)"),
    ('call one tuple', "tk.call(('set', 'dv', 7))"),
    ('expr int', "tk.call('expr', '6*7')"),
    ('expr double', "tk.call('expr', '1.5')"),
    ('expr bignum', "tk.call('expr', '-2**70')"),
    ('expr comparison', "tk.call('expr', '1 < 2')"),
    ('list of types', "tk.call('list', 1, 2.5, 'a', b'b', (1, 2))"),
    ('dict value', "obj(('a', 1, 'b', (1, 2)))"),
    ('byte array text', "tk.call('encoding', 'convertfrom', 'identity', b'\\xbd')"),
    ('boolean string', "tk.call('set', 'dv', tk.call('string', 'trim', 'yes'))"),
    ('wantobjects 0', "(tk.wantobjects(0), tk.call('expr', '1+1'), tk.wantobjects(1))"),
    # splitlist and splitdict.
    ('splitlist text', "tk.splitlist('a {b c} 1 2.5')"),
    ('splitlist empty', "tk.splitlist('')"),
    ('splitlist tuple', "tk.splitlist((1, 'a'))"),
    ('splitlist list', "tk.splitlist([1, 'a'])"),
    ('splitlist bytes', "tk.splitlist(b'a \\xe2\\x82\\xac')"),
    ('splitlist unbalanced', "tk.splitlist('{a')"),
    ('splitlist nul', "tk.splitlist('a\\x00 b')"),
    ('splitlist int', "tk.splitlist(5)"),
    ('splitlist typed', "tk.splitlist(obj(('a', (1, 2, 3), 'b', 2.5, 'c', b'\\xe2')))"),
    ('splitlist nested typed', "tk.splitlist(obj(('a', ((1.5,), 'x y'))))"),
    ('splitdict typed', "tkinter._splitdict(tk, obj(('-a', 1, '-b', (1, 2), '-c', 'x')))"),
    ('splitdict text', "tkinter._splitdict(tk, '-a 1 -b {1 2}')"),
    ('splitdict odd', "tkinter._splitdict(tk, 'a b c')"),
    # getint, getdouble, getboolean.
    ('getint text', "tk.getint('42')"),
    ('getint spaced beyond 64 bits', "tk.getint(' 9223372036854775808 ')"),
    ('getint hex', "tk.getint('0x10')"),
    ('getint huge', "tk.getint(str(-2**200))"),
    ('getint int', "tk.getint(2**70)"),
    ('getint Tcl_Obj', "tk.getint(obj(('k', 2**70)).string.split()[1])"),
    ('getint float', "tk.getint(1.5)"),
    ('getint bad', "tk.getint('x')"),
    ('getint empty', "tk.getint('')"),
    ('getint nul', "tk.getint('1\\x00')"),
    ('getdouble text', "tk.getdouble('1.5e3')"),
    ('getdouble int', "tk.getdouble(3)"),
    ('getdouble float', "tk.getdouble(2.5)"),
    ('getdouble bad', "tk.getdouble('x')"),
    ('getboolean words', "[tk.getboolean(w) for w in ('yes', 'off', 'TRUE', '0')]"),
    ('getboolean int', "[tk.getboolean(i) for i in (42, 0, -1, 2**70)]"),
    ('getboolean bool', "tk.getboolean(True)"),
    ('getboolean number text', "tk.getboolean('1.0')"),
    ('getboolean bad', "tk.getboolean('maybe')"),
    ('getboolean float', "tk.getboolean(1.5)"),
    ('getboolean nul', "tk.getboolean('a\\x00')"),
    # Expressions.
    ('exprlong empty', "tk.exprlong('')"),
    ('exprlong', "tk.exprlong('2**62')"),
    ('exprlong double', "tk.exprlong('7.9')"),
    ('exprlong too large', "tk.exprlong('2**64')"),
    ('exprlong text', "tk.exprlong('\"abc\"')"),
    ('exprlong blank', "tk.exprlong(' ')"),
    ('exprdouble empty', "tk.exprdouble('')"),
    ('exprdouble', "tk.exprdouble('1/3.')"),
    ('exprdouble error', "tk.exprdouble('1/0')"),
    ('exprboolean empty', "tk.exprboolean('')"),
    ('exprboolean', "tk.exprboolean('yes')"),
    ('exprboolean bad', "tk.exprboolean('x')"),
    ('exprstring', "tk.exprstring('1+1')"),
    ('exprstring empty', "tk.exprstring('')"),
    ('expr nul', "tk.exprlong('1\\x00')"),
    # Variables.
    ('setvar getvar', "(tk.setvar('dv', 'a b'), tk.getvar('dv'))"),
    ('setvar tuple', "(tk.setvar('dv', (1, 'x')), tk.getvar('dv'))"),
    ('setvar bool', "(tk.globalsetvar('dv', False), tk.globalgetvar('dv'))"),
    ('array element', "(tk.setvar('da(k)', 3), tk.getvar('da', 'k'), tk.getvar('da(k)'))"),
    ('two names', "(tk.setvar('db', 'k', 2.5), tk.getvar('db(k)'))"),
    ('bytes name', "(tk.setvar(b'dc', 1), tk.getvar(b'dc'))"),
    ('Tcl_Obj name', "tk.getvar(obj(('dv', 1)).string.split()[0])"),
    ('nul name', "tk.setvar('d\\x00v', 1)"),
    ('nul bytes name', "tk.setvar(b'd\\x00v', 1)"),
    ('nul getvar', "tk.getvar('d\\x00v')"),
    ('int name', "tk.getvar(5)"),
    ('missing variable', "tk.getvar('noSuchVariableHere')"),
    ('unset missing', "tk.unsetvar('noSuchVariableHere')"),
    ('unset', "(tk.setvar('dd', 1), tk.unsetvar('dd'), tk.call('info', 'exists', 'dd'))"),
    # Commands implemented in Python.
    ('command result types', "(tk.createcommand('dcmd', lambda *a: a), "
                             "tk.call('dcmd', 1, 'two', 3.5), tk.deletecommand('dcmd'))"),
    ('command returns int', "(tk.createcommand('dcmd', lambda: 7), tk.call('dcmd'), "
                            "tk.deletecommand('dcmd'))"),
    ('command returns none', "(tk.createcommand('dcmd', lambda: None), tk.call('dcmd'), "
                             "tk.deletecommand('dcmd'))"),
    ('command escaped text', "(tk.createcommand('dcmd', lambda a: a), "
                             "tk.call('dcmd', '<\\udce2\\udc82\\udcac>'), tk.deletecommand('dcmd'))"),
    ('command raises', "(tk.createcommand('dcmd', lambda: 1 / 0), tk.call('catch', 'dcmd'), "
                       "tk.deletecommand('dcmd'))"),
    ('command not callable', "tk.createcommand('dcmd', 5)"),
    ('delete missing command', "tk.deletecommand('noSuchCommandHere')"),
    # Errors.
    ('Tcl error', "tk.call('error', 'boom')"),
    ('unknown command', "tk.call('noSuchCommandHere')"),
    ('eval error', "tk.eval('set')"),
    ('eval nul', "tk.eval('a\\x00')"),
    ('eval result', "tk.eval('list a {b c}')"),
    ('eval list', "tk.eval('lrange {a b c} 1 end')"),
]


def describe(value):
    """A JSON-able picture of a result: types and values, NaN included."""
    if isinstance(value, _tkinter.Tcl_Obj):
        return ['Tcl_Obj', value.typename, value.string]
    if isinstance(value, (tuple, list)):
        return [type(value).__name__, [describe(v) for v in value]]
    if isinstance(value, dict):
        return ['dict', sorted([repr(k), describe(v)] for k, v in value.items())]
    return [type(value).__name__, repr(value)]


def run_cases():
    tk = _tkinter.create(None, 'differential', 'Tk', 0, 1, 0)

    def obj(items):
        tk.call('set', 'dictValue', tk.call('dict', 'create', *items))
        return tk.globalgetvar('dictValue')

    outcomes = {}
    for name, expression in CASES:
        try:
            outcomes[name] = describe(eval(expression, {'tk': tk, 'obj': obj, 'tkinter': tkinter}))
        except Exception as error:  # the type is the outcome
            outcomes[name] = ['raises', type(error).__name__]
    return outcomes


if __name__ == '__main__':
    json.dump(run_cases(), sys.stdout, indent=1, sort_keys=True)
