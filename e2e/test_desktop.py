"""What the desktop around the window sees: a change of the display reaches assistive
technology as a text change, every button tells a screen reader what it does, what was
copied outlives the program when a clipboard manager runs, and at a scale factor of 2 the
window has twice the pixels (screenshots of both are saved)."""

import os
import sys
import time

import harness as h

MANAGER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'clipboard_manager.py')


def body(s, t, args):
    k = h.start_kesvo(s, t, args)
    R = k.At.Role  # matched by role, as role names differ between at-spi2-core releases

    def announced():
        from gi.repository import GLib
        events = []

        def on_event(e):
            try:
                events.append((e.source.get_name(), e.type, str(e.any_data)))
            except Exception:  # a source that went away meanwhile
                pass

        def seen():
            return any(name == h.DISPLAY_NAME and 'insert' in kind and '7' in data
                       for name, kind, data in events)
        listener = k.At.EventListener.new(on_event)
        listener.register('object:text-changed')
        try:
            s.keys('Delete', '7')
            context = GLib.MainContext.default()
            end = time.monotonic() + h.TIMEOUT
            while not seen() and time.monotonic() < end:
                while context.iteration(False):
                    pass
                time.sleep(h.POLL)
        finally:
            listener.deregister('object:text-changed')
        if not seen():
            raise AssertionError('no text change of the display with "7" was announced; events: %r' % events)
    t.check('a change of the display is announced as a text change', announced)

    def described():
        buttons = [a for a in h.walk(k.main) if a.get_role() in (R.PUSH_BUTTON, R.CHECK_BOX)]
        if len(buttons) != 31:
            raise AssertionError('%d buttons, expected 31' % len(buttons))
        bare = [a.get_name() for a in buttons if not a.get_description()]
        if bare:
            raise AssertionError('buttons without a description: %r' % bare)
        root = k.button('√')
        if root.get_name() != 'square root':
            raise AssertionError('"√" is called %r' % root.get_name())
    t.check('every button has a name and a description for screen readers', described)

    def survives():
        manager = s.spawn('clipboard-manager', [sys.executable, MANAGER])
        log = os.path.join(s.artifacts, 'clipboard-manager.log')
        h.wait_for(lambda: manager.poll() is not None or 'ready' in open(log).read(), 'the clipboard manager')
        if manager.poll() is not None:
            raise h.HarnessError('the clipboard manager ended (see clipboard-manager.log)')
        s.keys('Delete', '6', '0', '2', '1', '4', 'ctrl+c')
        h.wait_for(lambda: s.clipboard() == '60214', 'the copied display on the clipboard')
        s.keys('Escape')
        code = k.wait_exit()
        if code != 0:
            raise AssertionError('kesvo ended with %d' % code)
        try:
            h.wait_for(lambda: s.clipboard() == '60214', 'the clipboard after the end')
        except AssertionError:
            raise AssertionError('after the end the clipboard holds %r' % s.clipboard())
    t.check('what was copied is still on the clipboard after the program ended', survives)

    def scaled():
        # At a scale factor of 2 the window is drawn with twice the pixels each way, its
        # layout unchanged in the logical coordinates that the accessibility interface gives.
        seen = {}
        for scale in ('1', '2'):
            s.env['QT_SCALE_FACTOR'] = scale
            run = h.start_kesvo(s, t, args)
            rects = {a.get_name(): run.extents(a) for a in h.walk(run.main)
                     if a.get_role() in (R.PUSH_BUTTON, R.CHECK_BOX, R.TEXT, R.LIST)}
            seen[scale] = rects, png_size(s.screenshot(run.window, 'main-window-scale-' + scale))
            s.keys('Escape')
            run.wait_exit()
        s.env.pop('QT_SCALE_FACTOR')
        (rects1, size1), (rects2, size2) = seen['1'], seen['2']
        if size2 != (size1[0] * 2, size1[1] * 2):
            raise AssertionError('the window is %r at scale 1 and %r at scale 2' % (size1, size2))
        if len(rects1) != 34 or rects2 != rects1:  # 31 buttons and the three read-outs
            moved = {n: (r, rects2.get(n)) for n, r in rects1.items() if rects2.get(n) != r}
            raise AssertionError('%d controls; moved at scale 2: %r' % (len(rects1), moved))
    t.check('at a scale factor of 2 the window has twice the pixels and the same layout', scaled)


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], 'big'), int.from_bytes(head[20:24], 'big')


if __name__ == '__main__':
    h.main(body)
