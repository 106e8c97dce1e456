"""Menus, the about box and the home-page link, with a screenshot of each window."""

import os
import urllib.parse
import urllib.request

import harness as h

# The unit menu's items with their mnemonics, and what 1 shows after each: 1 Pa in
# mbar, Torr and atm, then 1 atm in Pa.
UNIT_ITEMS = [('b', 'mbar (&B)', 'mbar', '0.01'), ('t', 'Torr (&T)', 'Torr', '7.5e-003'),
              ('a', 'atm (&A)', 'atm', '9.87e-006'), ('p', 'Pa (&P)', 'Pa', '101317.1225')]


def body(s, t, args):
    k = h.start_kesvo(s, t, args)
    home = args.homepage + '/'
    t.check('start state', lambda: t.expect(display='0', memory='0', checked=['Pa'], tape=[]))
    shot = s.screenshot(k.window, 'main-window')
    box = {}

    def blue_pixels(png, window, control, inset):
        """Blue pixels of a control in a window's screenshot, inset pixels inside its edge."""
        wx, wy = k.extents(window)[:2]
        x, y, w, h = k.extents(control)
        found = s.colours(png, (x - wx + inset, y - wy + inset, w - 2 * inset, h - 2 * inset))
        return sum(n for (r, g, b), n in found.items() if b >= 160 and r <= 100 and g <= 100)

    def colours():
        found = {name: blue_pixels(shot, k.main, a, 3) for name, a in (('display', k.display),
                                                                         ('memory', k.memory))}
        if not found['display'] or found['memory']:
            raise AssertionError('blue pixels: %r; the display\'s text should be blue, the memory\'s not'
                                 % found)
    t.check('the display shows its text in blue, the memory display in the default colour', colours)

    def fresh():
        """No box open, the main window focused, 5 on display: each check starts here."""
        if h.ABOUT_CAPTION in k.top_levels():
            k.focus(k.new_window([k.window], 'about box'))
            s.keys('Escape')
            k.wait_closed(h.ABOUT_CAPTION)
        k.focus(k.window)
        s.keys('Delete', '5')
        t.expect(display='5')

    def open_about_by_keys():
        before = s.visible_windows(k.proc.pid)
        k.menu('alt+h')
        s.keys('a')
        box['a11y'] = k.top_level(h.ABOUT_CAPTION, h.TIMEOUT)
        box['x'] = k.new_window(before + [k.window], 'about box')
        k.focus(box['x'])  # what a window manager does with a new modal box

    def about_contents():
        fresh()
        open_about_by_keys()
        want = ['Kesvo Version ' + h.VERSION, 'URL:', args.homepage] + ([args.copyright] if args.copyright else [])
        labels = [a.get_name() for a in h.walk(box['a11y']) if a.get_role_name() == 'label']
        missing = [w for w in want if w not in labels]
        if missing:
            raise AssertionError('the box lacks %r; its labels are %r' % (missing, labels))
        k.button('OK', box['a11y'])
        about_shot = s.screenshot(box['x'], 'about-box')
        found = {name: blue_pixels(about_shot, box['a11y'], k.the(box['a11y'], ('label',), name), 0)
                 for name in (args.homepage, 'URL:')}
        if not found[args.homepage] or found['URL:']:
            raise AssertionError('blue pixels: %r; the address should be blue, "URL:" not' % found)
        link = k.the(box['a11y'], ('label',), args.homepage)
        lx, ly, lw, lh = k.extents(link)
        bx, by = k.extents(box['a11y'])[:2]
        edge = s.colours(about_shot, (lx - bx + lw - 2, ly - by, 2, lh))
        if any(b >= 160 and r <= 100 and g <= 100 for r, g, b in edge):
            # Left-aligned text that fits leaves its label's last columns empty.
            print('     note: the address does not fit its label and is cut at the right', flush=True)
        mx, my, mw, mh = k.extents(k.main)
        ax, ay, aw, ah = k.extents(box['a11y'])
        dx, dy = (ax + aw / 2) - (mx + mw / 2), (ay + ah / 2) - (my + mh / 2)
        if abs(dx) > 2 or abs(dy) > 2:
            raise AssertionError('the box is not centred over the main window: %r in %r'
                                 % ((ax, ay, aw, ah), (mx, my, mw, mh)))
    t.check('Alt+H A opens the about box, centred, with name, version, copyright and the blue address',
            about_contents)

    def close_with(key):
        def body():
            fresh()
            open_about_by_keys()
            s.keys('7', key)  # the 7 is the box's, not the calculator's
            k.wait_closed(h.ABOUT_CAPTION)
            t.expect(display='5', tape=[])
            if not k.alive():
                raise AssertionError('%s in the about box ended the program' % key)
            s.keys('7')
            t.expect(display='57')
        return body
    for key in ('Return', 'Escape'):
        t.check('keys go to the open box and %s closes only the box; then keys work again' % key,
                close_with(key))

    def about_by_mouse():
        fresh()
        k.click(k.wait_named(('menu', 'menu item'), 'ﾍﾙﾌﾟ(&H)'))
        k.click(k.wait_named(('menu item',), 'ﾊﾞｰｼﾞｮﾝ情報(&A)'))
        about = k.top_level(h.ABOUT_CAPTION, h.TIMEOUT)
        k.click(k.button('OK', about))
        k.wait_closed(h.ABOUT_CAPTION)
        t.expect(display='5')
    t.check('the Help menu by mouse opens the box; OK closes it', about_by_mouse)

    def address_click():
        fresh()
        open_about_by_keys()
        k.click(k.the(box['a11y'], ('label',), args.homepage))
        h.wait_for(lambda: s.opened() == [home], 'the home page to be opened')
        for other in ['URL:'] + ([args.copyright] if args.copyright else []):
            k.click(k.the(box['a11y'], ('label',), other))
        t.stays(display='5')
        if s.opened() != [home] or h.ABOUT_CAPTION not in k.top_levels():
            raise AssertionError('after the clicks: opened %r, windows %r' % (s.opened(), list(k.top_levels())))
    t.check('a click on the address opens the home page with "/", the box stays; other labels do nothing',
            address_click)

    def home_page_item():
        fresh()
        n = len(s.opened())
        k.menu('alt+h')
        s.keys('p')
        h.wait_for(lambda: s.opened()[n:] == [home], 'the home page to be opened')
        if h.ABOUT_CAPTION in k.top_levels():
            raise AssertionError('the home-page item opened the about box')
    t.check('the Help menu\'s home-page item opens the same address', home_page_item)

    def help_page():
        fresh()
        n = len(s.opened())
        s.keys('F1')
        url = h.wait_for(lambda: s.opened()[n:n + 1], 'F1 to open the help page')[0]
        parts = urllib.parse.urlparse(url)
        path = urllib.request.url2pathname(parts.path)
        if parts.scheme != 'file' or not os.path.isfile(path):
            raise AssertionError('F1 opened %r, not a help page that ships with the program' % url)
        k.menu('alt+h')
        s.keys('h')
        h.wait_for(lambda: s.opened()[n + 1:] == [url], 'the Help item to open the same page')
        t.expect(display='5')
    t.check('F1 and the Help item open the help page that ships with the program', help_page)

    def unit_menu():
        fresh()
        for key, item, unit, shown in UNIT_ITEMS:
            s.keys('Delete', *(['F2'] if unit != 'Pa' else []), '1')
            t.expect(display='1')
            k.menu('alt+p')
            items = [k.wait_named(('menu item',), it) for _, it, _, _ in UNIT_ITEMS]
            marked = [a.get_name() for a in items if a.get_state_set().contains(k.At.StateType.CHECKED)]
            if marked:
                raise AssertionError('the unit menu shows a check mark at %r' % marked)
            s.keys(key)
            t.expect(checked=[unit], display=shown)
    t.check('the unit menu converts like the buttons, without check marks', unit_menu)


if __name__ == '__main__':
    h.main(body)
