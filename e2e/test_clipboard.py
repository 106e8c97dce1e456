"""The clipboard, with real keys and the context menus; what was copied is read back by
another program (xclip), and what another program copied is pasted."""

import harness as h

# Texts that another program copies over a typed 7, and what the display shows after
# Ctrl+V and then 8: a number that the keys could have typed enters as if typed (and the 8
# goes on from it); anything else changes nothing (so the 8 follows the 7).
PASTES = [
    ('  -1,234.5  ', '-1234.58'),
    ('１２３', '1238'),
    ('2e+3', '2e+38'),
    ('abc', '78'),
    ('12345678901', '78'),
    ('1.2.3', '78'),
    ('', '78'),
]


def _reset(s, t):
    return lambda: (s.keys('Delete'), t.expect(display='0'))


def _copied(s, text):
    def check():
        h.wait_for(lambda: s.clipboard() == text, 'the clipboard to hold %r (it holds %r)'
                   % (text, s.clipboard()))
    check.__name__ = 'clipboard %r' % text
    return check


def keyboard_checks(s, t):
    """Copy and paste by keys alone, which every platform's session can send."""
    reset = _reset(s, t)

    def copied(text):
        return _copied(s, text)

    t.check('Ctrl+C and Ctrl+Insert copy the display as shown, and change nothing', t.play, [
        ('1 2 period 5 0 ctrl+c', dict(display='12.50')),
        (copied('12.50'), dict(display='12.50', tape=[])),
        ('plus 1 slash 3 Return ctrl+Insert', dict(display='4.5')),
        (copied('4.5'), dict(display='4.5')),
    ], reset)
    t.check('Ctrl+S, Ctrl+P and Ctrl+E stay √, ％ and EXP', t.play, [
        ('9 ctrl+s', dict(display='3')),
        ('5 ctrl+e 2 Return', dict(display='500')),
        ('1 0 ctrl+p', dict(display='0.1')),
    ], reset)

    def paste(text, shown):
        def step():
            s.set_clipboard(text)
            s.keys('ctrl+v', '8')
        step.__name__ = 'paste %r' % text
        return step, dict(display=shown)
    steps = []
    for text, shown in PASTES:
        steps += [('Delete 7', dict(display='7')), paste(text, shown)]
    t.check('Ctrl+V pastes a number the keys could type, and refuses anything else', t.play, steps, reset)

    def shift_insert():
        s.set_clipboard('2e+3')
        s.keys('shift+Insert')
    t.check('Shift+Insert pastes; the pasted text goes on as if typed', t.play, [
        (shift_insert, dict(display='2e+3')),
        ('Return', dict(display='2000', tape=[('=', '2000')])),
    ], reset)



def body(s, t, args):
    k = h.start_kesvo(s, t, args)
    t.check('start state', lambda: t.expect(display='0', memory='0', checked=['Pa'], tape=[]))
    keyboard_checks(s, t)
    reset = _reset(s, t)

    def copied(text):
        return _copied(s, text)

    def menu_item(control, key):
        def step():
            k.context_menu(control)
            s.keys(key)
        step.__name__ = 'context menu of %s, %s' % (control.get_name(), key)
        return step

    t.check('the display\'s context menu copies and pastes; the memory display\'s copies', t.play, [
        ('4 2 F9 Delete 1 period 5', dict(display='1.5', memory='42')),
        (menu_item(k.display, 'c'), dict(display='1.5')),
        (copied('1.5'), {}),
        (menu_item(k.memory, 'c'), dict(display='1.5')),
        (copied('42'), {}),
        ('Delete', dict(display='0')),
        (menu_item(k.display, 'v'), dict(display='42')),
        ('F6', dict(memory='0')),
    ], reset)

    def tape_line_menu(index, key):
        def step():
            k.context_menu(k.tape.get_child_at_index(index))
            s.keys(key)
        step.__name__ = 'tape line %d, %s' % (index, key)
        return step

    def tape_menu():
        lines = k.tape_lines()
        t.play([
            (tape_line_menu(1, 'l'), {}),
            (copied(lines[1]), {}),
            (tape_line_menu(0, 'a'), {}),
            (copied('\n'.join(lines) + '\n'), {}),
        ])
    t.check('the tape\'s context menu copies the line under the pointer, or every line', tape_menu)


if __name__ == '__main__':
    h.main(body)
