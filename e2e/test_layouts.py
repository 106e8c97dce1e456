"""Keyboard layouts: the program started under a Japanese layout, then the layout changed
while it runs. Keys are matched by the key, not by the character it types."""

import harness as h

JP_ROWS = [
    ('JP: the ;+ key is ＋, unshifted and shifted',
     [('1 2 semicolon 3 Return', dict(display='15', tape=[(' ', '12'), ('+', '3'), ('=', '15')])),
      ('2 plus 3 Return', dict(display='5'))]),
    ('JP: the :* key is ×, unshifted and shifted',
     [('4 colon 5 Return', dict(display='20', tape=[(' ', '4'), ('*', '5'), ('=', '20')])),
      ('4 asterisk 6 Return', dict(display='24'))]),
    ('JP: Shift+8 types 8 (the key shows "(")',
     [('1 shift+8 2', dict(display='182'))]),
    ('JP: the -= key is － also with Shift',
     [('9 minus 4 Return', dict(display='5')),
      ('9 equal 3 Return', dict(display='6'))]),
    ('JP: Shift+2 types 2 (the key shows \'"\')',
     [('1 shift+2', dict(display='12'))]),
    ('JP: the @` and ^~ keys are no calculator keys',
     [('5 at grave asciicircum 6', dict(display='56', tape=[]))]),
]

US_ROWS = [
    ('US after JP: the ;: key is × again and =+ is ＋',
     [('3 semicolon 4 Return', dict(display='12')),
      ('2 equal 3 Return', dict(display='5')),
      ('1 shift+8', dict(display='18'))]),
]


def body(s, t, args):
    s.set_layout('jp')
    h.start_kesvo(s, t, args)
    t.check('start state under a Japanese layout',
            lambda: t.expect(display='0', memory='0', checked=['Pa'], tape=[]))

    def reset():
        s.keys('Delete')
        t.expect(display='0')

    for what, steps in JP_ROWS:
        t.check(what, t.play, steps, reset)
    # Every key above has been handled (each row waited for its display), so the
    # program reads the new layout before any of the keys below.
    s.set_layout('us')
    for what, steps in US_ROWS:
        t.check(what, t.play, steps, reset)
    s.set_layout('jp')
    t.check('JP again: the ;+ key is ＋ and the :* key is ×', t.play,
            [('2 semicolon 3 Return', dict(display='5')),
             ('2 colon 3 Return', dict(display='6'))], reset)


if __name__ == '__main__':
    h.main(body)
