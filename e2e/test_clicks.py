"""The mouse: real clicks at the buttons' places on screen, as the accessibility
interface reports them."""

import harness as h

KEYPAD = ['OFF', 'AC', 'C', '＝', '０', '１', '２', '３', '４', '５', '６', '７', '８', '９', '．', '＋', '－', '×',
          '／', '+/-', 'EXP', '％', '√', 'MC', 'MR', 'M-', 'M+']
UNITS = ['Pa', 'mbar', 'Torr', 'atm']


# Each row: what it shows, then steps of (clicks or keys, what the window shows afterwards).
ROWS = [
    ('digit buttons; the eleventh digit is refused',
     [('click １ ２ ３ ４ ５ ６ ７ ８ ９ ０ １', dict(display='1234567890'))]),
    ('× and ＝', [('click ７ × ６ ＝', dict(display='42', tape=[(' ', '7'), ('*', '6'), ('=', '42')]))]),
    ('／ and － chain left to right',
     [('click ８ ／ ２ － １ ＝', dict(display='3', tape=[(' ', '8'), ('/', '2'), ('-', '1'), ('=', '3')]))]),
    ('． and ＝ with the displayed value as right operand',
     [('click １ ． ５ ＋ ＝', dict(display='3', tape=[(' ', '1.5'), ('+', '1.5'), ('=', '3')]))]),
    ('√', [('click ９ √', dict(display='3', tape=[(' ', '9'), ('s', '3')]))]),
    ('％', [('click ２ ０ ０ × １ ０ ％', dict(display='20', tape=[(' ', '200'), ('*', '10'), ('%', '20')]))]),
    ('EXP', [('click ２ EXP', dict(display='2e')), ('click ＋ ３', dict(display='2e+3')),
             ('click ＝', dict(display='2000', tape=[('=', '2000')]))]),
    ('+/-', [('click ５ +/-', dict(display='-5')), ('click +/-', dict(display='5'))]),
    ('C keeps the pending ＋', [('click ５ ＋ ３ C ２ ＝', dict(display='7'))]),
    ('AC drops the pending ＋', [('click ５ ＋ ３ AC ２ ＝', dict(display='2'))]),
    ('M+ MR M- MC',
     [('click ５ M+', dict(memory='5', display='5', tape=[('=', '5')])),
      ('click ３ M+ MR', dict(memory='8', display='8')),
      ('click ２ M-', dict(memory='6', display='2')),
      ('click MC', dict(memory='0', display='2'))]),
    ('a unit button pushes itself in and converts',
     [('click １ mbar', dict(display='0.01', checked=['mbar'])),
      ('click mbar', dict(display='0.01', checked=['mbar'])),
      ('click Torr', dict(display='7.5e-003', checked=['Torr'])),
      ('click atm', dict(display='9.87e-006', checked=['atm'])),
      ('click Pa', dict(display='1', checked=['Pa'], tape=[]))]),
]


def body(s, t, args):
    k = h.start_kesvo(s, t, args)

    def start_state():
        t.expect(display='0', memory='0', checked=['Pa'], tape=[])
        geometry = s.run('xdotool', 'getwindowgeometry', str(k.window))
        if 'Position: 0,0' not in geometry:
            raise AssertionError('the window does not open at the top-left corner: %s' % geometry.strip())
    t.check('start state, at the top-left corner', start_state)

    def every_button():
        missing = []
        for c in KEYPAD + UNITS:
            try:
                e = k.extents(k.button(c))
                if e[2] <= 0 or e[3] <= 0:
                    missing.append('%s (no area)' % c)
            except AssertionError as err:
                missing.append('%s (%s)' % (c, err))
        if missing:
            raise AssertionError('missing: ' + ', '.join(missing))
    t.check('every button is there under its caption', every_button)

    def reset():
        k.press('AC', 'MC', 'Pa')
        t.expect(display='0', memory='0', checked=['Pa'])

    def first_sum():
        k.press('１', '２', '＋', '３', '＝')
        t.expect(display='15', tape=['                 12', '[+]               3', '[=]              15'])
    t.check('１ ２ ＋ ３ ＝ shows 15 and writes the tape flush right', first_sum)
    for what, steps in ROWS:
        t.check(what, t.play, steps, reset)

    def enter_and_space():
        # A click leaves the focus on the button; Enter must not press it, Space must.
        k.press('７')
        t.expect(display='7')
        s.keys('plus', '2', 'Return')
        t.stays(display='9')
        s.keys('space')
        t.expect(display='7')
    t.check('after a click, Enter is ＝ and does not press the focused button; Space does', t.play,
            [(enter_and_space, dict(tape=[(' ', '7'), ('+', '2'), ('=', '9')]))], reset)


if __name__ == '__main__':
    h.main(body)
