"""No key lost: bursts of keys with no pause through the real window, a held key, and keys
while the about box opens and closes, each compared with kesvo-keys on the same keys."""

import random
import time

import harness as h

BURSTS = 3
BURST_KEYS = 2000
SEED = 20261220

# Key (X keysym name) -> the kesvo-keys token it stands for, with how often a burst uses it.
# Digits are the most frequent, so that numbers get long enough to meet the digit limit.
KEYS = [
    *[(str(d), str(d), 6) for d in range(10)],
    *[('KP_%d' % d, str(d), 2) for d in range(10)],
    ('period', '.', 2), ('KP_Decimal', '.', 1),
    ('KP_Add', '+', 3), ('minus', '-', 2), ('KP_Subtract', '-', 1),
    ('KP_Multiply', '*', 3), ('slash', '/', 2), ('KP_Divide', '/', 1),
    ('Return', '=', 3), ('KP_Enter', '=', 1),
    ('BackSpace', 'C', 1), ('Delete', 'AC', 1),
    ('s', 'sqrt', 1), ('p', '%', 1), ('e', 'EXP', 1), ('F12', '+/-', 1),
    ('F2', 'Pa', 1), ('F3', 'mbar', 1), ('F4', 'Torr', 1), ('F5', 'atm', 1),
    ('F6', 'MC', 1), ('F7', 'MR', 1), ('F8', 'M-', 1), ('F9', 'M+', 1),
]
TOKEN = {key: token for key, token, _ in KEYS}
# Keys that do nothing in the about box but would close it or press its button.
SAFE_IN_BOX = [k for k, _, _ in KEYS if k[0].isdigit() or k.startswith('KP_') and k != 'KP_Enter']


def burst(rng, n):
    keys, weights = zip(*[(k, w) for k, _, w in KEYS])
    return rng.choices(keys, weights, k=n)


def body(s, t, args):
    k = h.start_kesvo(s, t, args)
    s.set_num_lock(True)  # the keypad's digits are digits
    x = h.XKeys(s)
    watch = h.KeyWatch(s, k.window)
    rng = random.Random(SEED)
    sent = []  # kesvo-keys tokens of every key that the calculator should have run

    def same_as_kesvo_keys(what):
        want = h.kesvo_keys_state(args.kesvo_keys, sent)
        try:
            t.expect(timeout=20, display=want['display'], memory=want['memory'], checked=[want['unit']],
                     tape=want['tape'])
        except AssertionError as e:
            raise AssertionError('%s, after %d keys: %s' % (what, len(sent), e))

    def bursts():
        for n in range(BURSTS):
            keys = burst(rng, BURST_KEYS)
            watch.clear()
            x.tap(keys)
            sent.extend(TOKEN[key] for key in keys)
            seen = watch.presses(len(keys))
            if seen != [x.code(key) for key in keys]:
                raise h.HarnessError('the X server delivered %d of %d key presses to the window'
                                     % (len(seen), len(keys)))
            same_as_kesvo_keys('burst %d' % (n + 1))
    t.check('%d bursts of %d keys with no pause' % (BURSTS, BURST_KEYS), bursts)

    def held_key():
        # M+ held down with 1 on display: each repeat adds 1 to memory and a line to the tape.
        x.tap(['Delete', 'F6', '1'])
        sent.extend(['AC', 'MC', '1'])
        watch.clear()
        x.hold('F9', 1.5)
        repeats = watch.presses(1).count(x.code('F9'))
        if repeats < 5:
            raise h.HarnessError('the X server repeated the held key only %d times' % repeats)
        sent.extend(['M+'] * repeats)
        same_as_kesvo_keys('F9 held for %d presses' % repeats)
    t.check('a held key runs once for every repeat', held_key)

    def about_box():
        opening = [str(d) for d in range(10)] * 3
        x.tap(['alt+h', 'a'] + opening)  # keys right behind the one that opens the box
        k.top_level(h.ABOUT_CAPTION, h.TIMEOUT)
        k.focus(k.x_window(h.ABOUT_CAPTION))  # what a window manager does with a new modal box
        x.tap(burst_of(SAFE_IN_BOX, 300))  # while it is open: the box's, not the calculator's
        watch.clear()
        # Escape, and keys a millisecond apart behind it: the X server hands each to the
        # window that has the keyboard when it comes, the box until the main window takes
        # the keyboard back by itself (nobody else gives it back before they are all sent).
        after = []
        x.tap(['Escape'])
        end = time.monotonic() + h.TIMEOUT
        while len(after) < 400 or (watch.count() < 100 and time.monotonic() < end):
            after.append(burst(rng, 1)[0])
            x.tap(after[-1:])
            time.sleep(0.001)
        k.wait_closed(h.ABOUT_CAPTION)
        # The keys that met the main window, and only those, ran.
        reached = watch.presses(0, settle=0.5)
        codes = [x.code(key) for key in after]
        if not reached or reached != codes[len(codes) - len(reached):]:
            raise AssertionError('after Escape the main window got %d keys, which should be the last of the %d'
                                 ' sent' % (len(reached), len(after)))
        sent.extend(TOKEN[key] for key in after[len(after) - len(reached):])
        print('     note: %d of %d keys after Escape reached the main window' % (len(reached), len(after)),
              flush=True)
        x.tap(['7', 'KP_Add', '8', 'Return'])
        sent.extend(['7', '+', '8', '='])
        same_as_kesvo_keys('the about box opened and closed')

    def burst_of(keys, n):
        return [rng.choice(keys) for _ in range(n)]
    t.check('keys while the about box opens, is open and closes', about_box)


if __name__ == '__main__':
    h.main(body)
