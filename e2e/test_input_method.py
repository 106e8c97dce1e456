"""The keyboard with a Japanese input method switched on (fcitx5 + Mozc): every key does
what it does without one, no key goes into a composition, and only the program writes its
displays. Mozc refuses to run as root, so the test runs as the user nobody."""

import harness as h
import input_method
import test_keys


def body(s, t, args, backend=input_method.Fcitx5):
    im = backend(s)
    im.start()
    k = h.start_kesvo(s, t, args)

    def set_up():
        if not input_method.loaded_qt_plugin(k.proc.pid, im.qt_plugin):
            raise AssertionError('kesvo did not load %s' % im.qt_plugin)
        im.switch(True)
        taken, preedits = im.probe()
        if not taken or not preedits:
            raise AssertionError('the input method did not compose "1" (taken %r, pre-edit %r)' % (taken, preedits))
        k.focus(k.window)
        t.expect(display='0', memory='0', checked=['Pa'], tape=[])
    if not t.check('%s is on and composes "1" for a program of its own' % im.name, set_up):
        return  # without it the rest shows nothing

    def reset():
        s.keys('Delete', 'F6', 'F2')
        t.expect(display='0', memory='0', checked=['Pa'])

    def switched(on):
        def step():
            im.switch(on)
        step.__name__ = 'input method ' + ('on' if on else 'off')
        return step

    s.set_num_lock(True)
    rows = test_keys.NUM_LOCK_ON_ROWS + test_keys.ROWS
    for what, steps in rows:
        t.check('input method on: ' + what, t.play, steps, reset)

    t.check('switched off and on again while running, a calculation goes on', t.play, [
        ('1 2 plus', dict(display='12')),
        (switched(False), dict(display='12')),
        ('3 KP_Multiply', dict(display='15')),
        (switched(True), dict(display='15')),
        ('2 Return', dict(display='30', tape=[(' ', '12'), ('+', '3'), ('*', '2'), ('=', '30')])),
        ('F5 F2 Delete', dict(display='0', checked=['Pa'])),
    ], reset)

    t.check('with a clicked button holding the focus, keys still go to the key table', t.play, [
        ('click ７', dict(display='7')),
        ('plus 2 Return', dict(display='9', tape=[(' ', '7'), ('+', '2'), ('=', '9')])),
    ], reset)

    def paste_full_width():
        s.set_clipboard('１２３')
        s.keys('ctrl+v', '8')
    t.check('full-width digits pasted go in as typed', t.play, [
        ('Delete 7', dict(display='7')),
        (paste_full_width, dict(display='1238')),
    ], reset)

    def stays_off():
        im.switch(False)
        s.keys('1', 'plus', '2', 'Return')
        t.expect(display='3')
        im.switch(True)
    t.check('switched off, the same keys still work', t.play, [(stays_off, dict(display='3'))], reset)


if __name__ == '__main__':
    h.main(body, unprivileged=('--kesvo',))
