"""A minimal desktop clipboard manager, as the freedesktop clipboard-manager convention has
it: it owns CLIPBOARD_MANAGER; when a program that owns CLIPBOARD ends, the program asks it
to SAVE_TARGETS, and it takes the text over and keeps serving CLIPBOARD itself.

Run it as a program on the test's X server; it prints "ready" once it owns the selection.
"""

import sys

from Xlib import X, Xatom, display
from Xlib.protocol import event


def main():
    d = display.Display()
    atom = d.intern_atom
    manager, clipboard, save_targets = atom('CLIPBOARD_MANAGER'), atom('CLIPBOARD'), atom('SAVE_TARGETS')
    targets, utf8, prop = atom('TARGETS'), atom('UTF8_STRING'), atom('KESVO_E2E_SAVED')
    w = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
    w.set_selection_owner(manager, X.CurrentTime)
    d.flush()
    if d.get_selection_owner(manager) != w:
        sys.exit('cannot own CLIPBOARD_MANAGER')
    print('ready', flush=True)
    saved = None

    def notify(req, property):
        req.requestor.send_event(event.SelectionNotify(
            time=req.time, requestor=req.requestor, selection=req.selection, target=req.target,
            property=property))
        d.flush()

    while True:
        e = d.next_event()
        if e.type != X.SelectionRequest:
            continue
        if e.selection == manager and e.target == save_targets:
            # Fetch the text while the ending program still serves it, then answer. No
            # timestamp: the program's own clock may be behind the one it owned CLIPBOARD by.
            w.convert_selection(clipboard, utf8, prop, X.CurrentTime)
            d.flush()
            while True:
                n = d.next_event()
                if n.type == X.SelectionNotify and n.requestor == w:
                    break
            if n.property != X.NONE:
                saved = w.get_full_property(prop, X.AnyPropertyType).value
            print('saved %r' % saved if n.property != X.NONE else 'the program refused to hand over', flush=True)
            if saved is not None:
                w.set_selection_owner(clipboard, X.CurrentTime)
                d.flush()
            notify(e, e.property)
        elif e.selection == clipboard and saved is not None and e.target in (targets, utf8):
            if e.target == targets:
                e.requestor.change_property(e.property, Xatom.ATOM, 32, [targets, utf8])
            else:
                e.requestor.change_property(e.property, utf8, 8, saved)
            notify(e, e.property)
        else:
            notify(e, X.NONE)


if __name__ == '__main__':
    main()
