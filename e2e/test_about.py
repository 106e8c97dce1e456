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
    s.screenshot(k.window, 'main-window')
    box = {}

    def open_about_by_keys():
        before = s.visible_windows(k.proc.pid)
        k.menu('alt+h')
        s.keys('a')
        box['a11y'] = k.top_level(h.ABOUT_CAPTION, h.TIMEOUT)
        box['x'] = k.new_window(before + [k.window], 'about box')
        k.focus(box['x'])  # what a window manager does with a new modal box

    def about_contents():
        open_about_by_keys()
        want = ['Kesvo Version 0.07', 'URL:', args.homepage] + ([args.copyright] if args.copyright else [])
        labels = [a.get_name() for a in h.walk(box['a11y']) if a.get_role_name() == 'label']
        missing = [w for w in want if w not in labels]
        if missing:
            raise AssertionError('the box lacks %r; its labels are %r' % (missing, labels))
        k.button('OK', box['a11y'])
        s.screenshot(box['x'], 'about-box')
        mx, my, mw, mh = k.extents(k.main)
        ax, ay, aw, ah = k.extents(box['a11y'])
        dx, dy = (ax + aw / 2) - (mx + mw / 2), (ay + ah / 2) - (my + mh / 2)
        print('     about box centre is %+.0f,%+.0f px from the main window\'s' % (dx, dy))
        if abs(dx) > mw / 4 or abs(dy) > mh / 4:
            raise AssertionError('the box is not centred over the main window: %r in %r'
                                 % ((ax, ay, aw, ah), (mx, my, mw, mh)))
    t.check('Alt+H A opens the about box with name, version, copyright and address', about_contents)

    def keys_go_to_box():
        s.keys('5', 'Return')
        k.wait_closed(h.ABOUT_CAPTION)
        t.expect(display='0', tape=[])
        s.keys('5')
        t.expect(display='5')
    t.check('while the box is open keys go to it and Enter closes it; then keys work again', keys_go_to_box)

    def about_by_mouse_escape():
        k.click(k.wait_named(('menu', 'menu item'), 'ﾍﾙﾌﾟ(&H)'))
        k.click(k.wait_named(('menu item',), 'ﾊﾞｰｼﾞｮﾝ情報(&A)'))
        about = k.top_level(h.ABOUT_CAPTION, h.TIMEOUT)
        k.focus(k.new_window([k.window], 'about box'))
        s.keys('Escape')
        k.wait_closed(h.ABOUT_CAPTION)
        if not k.alive():
            raise AssertionError('Escape in the about box ended the program')
        t.expect(display='5')
        del about
    t.check('the Help menu by mouse opens the box; Escape closes only the box', about_by_mouse_escape)

    def address_click():
        open_about_by_keys()
        k.click(k.named(box['a11y'], ('label',), args.homepage))
        h.wait_for(lambda: s.opened() == [home], 'the home page to be opened')
        for other in ['URL:'] + ([args.copyright] if args.copyright else []):
            k.click(k.named(box['a11y'], ('label',), other))
        t.stays(display='5')
        if s.opened() != [home] or h.ABOUT_CAPTION not in k.top_levels():
            raise AssertionError('after the clicks: opened %r, windows %r' % (s.opened(), list(k.top_levels())))
        k.click(k.button('OK', box['a11y']))
        k.wait_closed(h.ABOUT_CAPTION)
    t.check('a click on the address opens the home page with "/", the box stays; other labels do nothing',
            address_click)

    def home_page_item():
        k.menu('alt+h')
        s.keys('p')
        h.wait_for(lambda: s.opened() == [home, home], 'the home page to be opened again')
        if h.ABOUT_CAPTION in k.top_levels():
            raise AssertionError('the home-page item opened the about box')
    t.check('the Help menu\'s home-page item opens the same address', home_page_item)

    def help_page():
        s.keys('F1')
        url = h.wait_for(lambda: s.opened()[2:3], 'F1 to open the help page')[0]
        parts = urllib.parse.urlparse(url)
        path = urllib.request.url2pathname(parts.path)
        if parts.scheme != 'file' or not os.path.isfile(path):
            raise AssertionError('F1 opened %r, not a help page that ships with the program' % url)
        k.menu('alt+h')
        s.keys('h')
        h.wait_for(lambda: s.opened()[3:] == [url], 'the Help item to open the same page')
    t.check('F1 and the Help item open the help page that ships with the program', help_page)

    def unit_menu():
        for key, item, unit, shown in UNIT_ITEMS:
            s.keys('Delete', *(['F2'] if unit != 'Pa' else []), '1')
            t.expect(display='1')
            popup = k.menu('alt+p')
            items = [k.wait_named(('menu item',), it) for _, it, _, _ in UNIT_ITEMS]
            marked = [a.get_name() for a in items if a.get_state_set().contains(k.At.StateType.CHECKED)]
            if marked:
                raise AssertionError('the unit menu shows a check mark at %r' % marked)
            del popup
            s.keys(key)
            t.expect(checked=[unit], display=shown)
    t.check('the unit menu converts like the buttons, without check marks', unit_menu)


if __name__ == '__main__':
    h.main(body)
