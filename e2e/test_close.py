"""Ending the program: Escape, "OFF" and the close box each end the process with exit code 0."""

import harness as h


def body(s, t, args):
    def ends(how):
        k = h.start_kesvo(s, t, args)
        s.keys('5')
        t.expect(display='5')
        how(k)
        code = k.wait_exit()
        if code != 0:
            raise AssertionError('kesvo ended with %d' % code)

    t.check('Escape ends the program', ends, lambda k: s.keys('Escape'))
    t.check('"OFF" ends the program', ends, lambda k: k.press('OFF'))
    t.check('the close box (the window manager\'s close request) ends the program', ends,
            lambda k: s.request_close(k.window))


if __name__ == '__main__':
    h.main(body)
