"""The real kesvo window under valgrind memcheck, on its own X server.

It starts the program under memcheck, does a calculation with keys and clicks, opens the
about box from the Help menu and closes it, changes the unit and presses "OFF". Then it
reads memcheck's XML report and fails on any invalid read or write (or other memory
error) anywhere, and on any definite or indirect leak whose allocation passes through the
program's own code. Leaks that lie wholly inside the toolkit and the system libraries are
counted and listed, not failed; the suppression file next to this script keeps the
toolkit's one-time allocations out of the report.

Usage: window_memcheck.py --kesvo PATH --artifacts DIR
"""

import argparse
import os
import sys
import time
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'e2e'))
import harness as h  # noqa: E402

# Everything is slower under memcheck: the start takes tens of seconds.
START_TIMEOUT = 180.0
STEP_TIMEOUT = 60.0
EXIT_TIMEOUT = 300.0

MEMORY_ERRORS = {'InvalidRead', 'InvalidWrite', 'InvalidFree', 'MismatchedFree', 'InvalidMemPool',
                 'Overlap', 'UninitCondition', 'UninitValue', 'SyscallParam', 'ClientCheck',
                 'InvalidJump', 'FishyValue'}
LEAKS = {'Leak_DefinitelyLost', 'Leak_IndirectlyLost'}


def write_wrapper(session, kesvo, xml_file):
    """A stand-in executable that becomes kesvo under memcheck in the same process, so
    that the harness finds the program's windows by its process id as usual."""
    path = os.path.join(session.bin_dir, 'kesvo-memcheck')
    opts = ['--tool=memcheck', '--leak-check=full', '--show-leak-kinds=definite,indirect',
            '--errors-for-leak-kinds=definite,indirect', '--num-callers=40', '--child-silent-after-fork=yes',
            '--xml=yes', '--xml-file=' + xml_file, '--gen-suppressions=all',
            '--suppressions=' + os.path.join(HERE, 'toolkit.supp')]
    with open(path, 'w') as f:
        f.write('#!/bin/sh\nexec valgrind %s "%s"\n' % (' '.join("'%s'" % o for o in opts), kesvo))
    os.chmod(path, 0o755)
    return path


def body(s, t, args, xml_file):
    exe = write_wrapper(s, os.path.abspath(args.kesvo), xml_file)
    h.START_TIMEOUT = START_TIMEOUT
    h.Kesvo.top_level.__defaults__ = (START_TIMEOUT,)
    k = h.start_kesvo(s, t, argparse.Namespace(kesvo=exe))

    def expect(**want):
        t.expect(timeout=STEP_TIMEOUT, **want)

    def calculation():
        expect(display='0', memory='0', checked=['Pa'])
        s.keys('1', '2', 'KP_Add')
        expect(display='12')
        k.press('３')
        expect(display='3')
        k.press('＝')
        expect(display='15', tape=[h.tape_line(' ', '12'), h.tape_line('+', '3'), h.tape_line('=', '15')])
        k.press('M+')
        expect(memory='15')
    t.check('a calculation by keys and clicks', calculation)

    def about_box():
        k.click(k.wait_named(('menu', 'menu item'), 'ﾍﾙﾌﾟ(&H)', STEP_TIMEOUT))
        k.click(k.wait_named(('menu item',), 'ﾊﾞｰｼﾞｮﾝ情報(&A)', STEP_TIMEOUT))
        box = k.top_level(h.ABOUT_CAPTION, STEP_TIMEOUT)
        k.focus(k.new_window([k.window], 'about box', STEP_TIMEOUT))
        ok = k.button('OK', box)
        # Under memcheck the box is placed over its parent a while after it shows.
        h.wait_for(lambda: stable(k, ok), 'the about box to settle', STEP_TIMEOUT)
        k.click(ok)
        try:
            k.wait_closed(h.ABOUT_CAPTION, 10)
        except AssertionError:
            # The window tests judge the OK button; here the box only has to go.
            print('     note: OK did not close the about box; closing it with Escape', flush=True)
            s.keys('Escape')
            k.wait_closed(h.ABOUT_CAPTION, STEP_TIMEOUT)
    t.check('the about box from the Help menu, opened and closed', about_box)

    def unit_change():
        k.press('mbar')
        expect(display='0.15', checked=['mbar'])
    t.check('a unit change', unit_change)

    def off():
        k.press('OFF')
        code = k.wait_exit(EXIT_TIMEOUT)
        if code != 0:
            raise AssertionError('kesvo under memcheck ended with %d' % code)
    t.check('"OFF" ends the program', off)

    t.check('memcheck finds no memory error and no leak from the program', lambda: judge(xml_file, args.kesvo))


def stable(k, a):
    first = k.extents(a)
    time.sleep(0.5)
    return first == k.extents(a) and first[2] > 0


def frames(error):
    for frame in error.iter('frame'):
        yield {c.tag: c.text or '' for c in frame}


def describe(error):
    what = error.findtext('what') or error.findtext('xwhat/text') or error.findtext('kind')
    stack = ['    %s (%s)' % (f.get('fn', '?'), os.path.basename(f.get('obj', '?'))) for f in frames(error)]
    return '%s\n%s' % (what, '\n'.join(stack[:20]))


def judge(xml_file, kesvo):
    root = ET.parse(xml_file).getroot()
    own = os.path.realpath(kesvo)
    errors = root.findall('error')
    memory = [e for e in errors if e.findtext('kind') in MEMORY_ERRORS]
    leaks = [e for e in errors if e.findtext('kind') in LEAKS]
    ours = [e for e in leaks if any(os.path.realpath(f.get('obj', '')) == own for f in frames(e))]
    lost = sum(int(e.findtext('xwhat/leakedbytes') or 0) for e in leaks if e not in ours)
    suppressed = sum(int(p.findtext('count') or 0) for p in root.findall('suppcounts/pair'))
    print('     memcheck: %d memory errors, %d leak records (%d bytes) in the toolkit, %d through the '
          'program\'s code; %d suppressed' % (len(memory), len(leaks) - len(ours), lost, len(ours), suppressed))
    for e in leaks:
        if e not in ours:
            print('     toolkit: ' + describe(e).replace('\n', '\n     '))
    problems = memory + ours
    if problems:
        raise AssertionError('\n'.join(describe(e) for e in problems))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--kesvo', required=True)
    ap.add_argument('--artifacts', required=True)
    args, rest = ap.parse_known_args()
    os.makedirs(args.artifacts, exist_ok=True)
    xml_file = os.path.join(os.path.abspath(args.artifacts), 'memcheck.xml')
    if os.path.exists(xml_file):
        os.remove(xml_file)
    sys.argv = [sys.argv[0], '--kesvo', args.kesvo, '--artifacts', args.artifacts] + rest
    h.main(lambda s, t, a: body(s, t, a, xml_file))


if __name__ == '__main__':
    main()
