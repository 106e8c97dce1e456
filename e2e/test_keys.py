"""The keyboard on a US layout: real key events into the running window."""

import harness as h

# Each row: what it shows, then steps of (keys, what the window shows afterwards).
# 'tape' lists the lines that the row has written, as (operator, text).
ROWS = [
    ('main keyboard digits; the eleventh digit is refused',
     [('1 2 3 4 5 6 7 8 9 0 1', dict(display='1234567890'))]),
    ('Shift and Ctrl leave the 8 key an 8',
     [('4 shift+8 ctrl+8', dict(display='488'))]),
    ('Return is ＝ and the keypad + is ＋',
     [('1 2 KP_Add 3 Return', dict(display='15', tape=[(' ', '12'), ('+', '3'), ('=', '15')]))]),
    ('keypad * and keypad Enter',
     [('7 KP_Multiply 6 KP_Enter', dict(display='42', tape=[(' ', '7'), ('*', '6'), ('=', '42')]))]),
    ('the =+ key is ＋ with and without Shift',
     [('2 equal 3 plus 4 Return', dict(display='9', tape=[(' ', '2'), ('+', '3'), ('+', '4'), ('=', '9')]))]),
    ('main and keypad minus',
     [('9 minus 4 KP_Subtract 1 Return', dict(display='4', tape=[(' ', '9'), ('-', '4'), ('-', '1'), ('=', '4')]))]),
    ('main and keypad slash',
     [('8 slash 2 KP_Divide 2 Return', dict(display='2', tape=[(' ', '8'), ('/', '2'), ('/', '2'), ('=', '2')]))]),
    ('the ;: key is × with and without Shift',
     [('3 semicolon 4 colon 2 Return', dict(display='24'))]),
    ('main and keypad point',
     [('1 period 5 plus 1 KP_Decimal 5 Return', dict(display='3', tape=[(' ', '1.5'), ('+', '1.5'), ('=', '3')]))]),
    ('Backspace is C: only the typed number goes',
     [('5 plus 3 BackSpace', dict(display='0')),
      ('2 Return', dict(display='7', tape=[(' ', '5'), ('+', '2'), ('=', '7')]))]),
    ('Delete is AC: the pending ＋ goes too',
     [('5 plus 3 Delete', dict(display='0')),
      ('2 Return', dict(display='2', tape=[(' ', '5'), ('=', '2')]))]),
    ('E is EXP, with Shift and with Caps Lock',
     [('2 e 3 Return', dict(display='2000')),
      ('3 shift+e 2 Return', dict(display='300')),
      ('Caps_Lock 4 e 1 Return Caps_Lock', dict(display='40'))]),
    ('P is ％, also with Shift',
     [('2 0 0 KP_Multiply 1 0 p', dict(display='20', tape=[(' ', '200'), ('*', '10'), ('%', '20')])),
      ('1 0 shift+p', dict(display='0.1'))]),
    ('S is √, also with Shift',
     [('9 s', dict(display='3', tape=[(' ', '9'), ('s', '3')])),
      ('1 6 shift+s', dict(display='4'))]),
    ('F5 F2 F3 F4 choose atm, Pa, mbar, Torr and push the unit button in',
     [('1 F5', dict(display='9.87e-006', checked=['atm'])),
      ('F2', dict(display='1', checked=['Pa'])),
      ('F3', dict(display='0.01', checked=['mbar'])),
      ('F4', dict(display='7.5e-003', checked=['Torr'])),
      ('F4', dict(display='7.5e-003', checked=['Torr'])),
      ('F2', dict(display='1', checked=['Pa'], tape=[]))]),
    ('F9 F7 F8 F6 are M+ MR M- MC',
     [('5 F9', dict(memory='5', display='5', tape=[('=', '5')])),
      ('3 F9 F7', dict(memory='8', display='8', tape=[('=', '5'), ('=', '3')])),
      ('1 0 F8', dict(memory='-2', display='10')),
      ('F6', dict(memory='0', display='10'))]),
    ('F12 is +/-',
     [('5 F12', dict(display='-5')),
      ('F12', dict(display='5'))]),
    ('a key refused during ERROR is still consumed; C clears it',
     [('1 slash 0 Return', dict(display='ERROR', tape=[(' ', '1'), ('/', '0'), ('=', 'ERROR')])),
      ('5 Return', dict(display='ERROR', tape=[(' ', '1'), ('/', '0'), ('=', 'ERROR')])),
      ('BackSpace 5', dict(display='5'))]),
]

# Num Lock off: the keypad digits are navigation keys, keypad . is Delete (AC), the
# operators and Enter stay.
NUM_LOCK_OFF_ROWS = [
    ('Num Lock off: keypad + and Enter still work',
     [('1 KP_Add 2 KP_Enter', dict(display='3'))]),
    ('Num Lock off: keypad . is AC',
     [('5 plus 3 KP_Delete', dict(display='0')),
      ('2 Return', dict(display='2', tape=[(' ', '5'), ('=', '2')]))]),
    ('Num Lock off: keypad digits do nothing',
     [('5 KP_Up KP_Home KP_End', dict(display='5'))]),
]

NUM_LOCK_ON_ROWS = [
    ('Num Lock on: keypad digits',
     [('KP_1 KP_2 KP_3 KP_4 KP_5 KP_6 KP_7 KP_8 KP_9 KP_0', dict(display='1234567890'))]),
]


def body(s, t, args):
    k = h.start_kesvo(s, t, args)

    def start_state():
        t.expect(display='0', memory='0', checked=['Pa'], tape=[])
        if not k.display.get_state_set().contains(k.At.StateType.FOCUSED):
            focused = [a.get_name() for a in h.walk(k.main, skip=('list',))
                       if a.get_state_set().contains(k.At.StateType.FOCUSED)]
            raise AssertionError('the keyboard focus is on %r, not on the display' % focused)
        s.keys('space', '1')  # the first key after Space shows it was handled in order
        t.expect(display='1', tape=[])
        if not k.alive():
            raise AssertionError('Space at start-up ended the program')
    t.check('start state; Space at start-up presses no button', start_state)

    def reset():
        s.keys('Delete', 'F6', 'F2')
        t.expect(display='0', memory='0', checked=['Pa'])

    def held_key():
        s.xdo('keydown', '7')
        try:
            t.expect(display='7777777777')  # repeats until the digit limit
        finally:
            s.xdo('keyup', '7')

    s.set_num_lock(False)  # a fresh server starts with it off; say so
    for what, steps in NUM_LOCK_OFF_ROWS:
        t.check(what, t.play, steps, reset)
    s.set_num_lock(True)
    for what, steps in NUM_LOCK_ON_ROWS + ROWS:
        t.check(what, t.play, steps, reset)
    t.check('a held digit key repeats up to the digit limit', t.play, [(held_key, {})], reset)

    def long_tape():
        s.keys('Delete', '1', *['Return'] * 110, delay=5)  # one "=" line each
        t.expect(display='1')
        h.wait_for(lambda: len(k.tape_lines()) == 101 and k.tape_lines()[-1] == h.tape_line('=', '1'),
                   'the tape to hold its newest 101 lines (it holds %d)' % len(k.tape_lines()))
        items = list(h._children(k.tape))
        states = [a.get_state_set() for a in items]
        if not states[-1].contains(k.At.StateType.SHOWING) or states[0].contains(k.At.StateType.SHOWING):
            shown = [i for i, st in enumerate(states) if st.contains(k.At.StateType.SHOWING)]
            raise AssertionError('the tape shows lines %s to %s of %d, not the newest'
                                 % (shown[:1], shown[-1:], len(items)))
        selected = [i for i, st in enumerate(states) if st.contains(k.At.StateType.SELECTED)]
        if selected:
            raise AssertionError('the tape shows lines %r selected' % selected)
    t.check('the tape keeps its newest 101 lines, scrolled to the newest, none selected', long_tape)

    def enter_keeps_window():
        s.keys('Return', 'Return', 'KP_Enter')
        t.stays(display='0')
        if not k.alive():
            raise AssertionError('Enter ended the program')
    t.check('Enter never closes the window', t.play, [(enter_keeps_window, {})], reset)


if __name__ == '__main__':
    h.main(body)
