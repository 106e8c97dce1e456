"""The keyboard with IBus + Mozc switched on: the same checks as with fcitx5 + Mozc."""

import harness as h
import input_method
import test_input_method


def body(s, t, args):
    test_input_method.body(s, t, args, backend=input_method.IBus)


if __name__ == '__main__':
    h.main(body, unprivileged=('--kesvo',))
