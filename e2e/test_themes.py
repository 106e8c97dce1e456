"""Light, dark and high-contrast desktop themes: the display's digits and the pushed-in
unit button, measured from screenshots of the real window. The GTK themes come through
Qt's gtk3 platform theme, which reads GTK_THEME at start-up: no settings daemon is needed."""


import harness as h

GTK = dict(QT_QPA_PLATFORMTHEME='gtk3')
# (name, screenshot, environment, whether the display must show pure blue). Qt 6.4's gtk3
# theme hands the HighContrast themes on with its light palette; newer ones take their colours.
THEMES = [
    ('light (Qt default)', 'theme-light', {}, True),
    ('Adwaita', 'theme-adwaita', dict(GTK, GTK_THEME='Adwaita'), True),
    ('Adwaita dark', 'theme-adwaita-dark', dict(GTK, GTK_THEME='Adwaita:dark'), False),
    ('HighContrast', 'theme-highcontrast', dict(GTK, GTK_THEME='HighContrast'), False),
    ('HighContrastInverse', 'theme-highcontrastinverse', dict(GTK, GTK_THEME='HighContrastInverse'), False),
]
GTK_PLUGIN = 'libqgtk3.so'
DIGITS = '88888888'
MIN_TEXT_CONTRAST = 4.5  # WCAG, normal text
MIN_STATE_CONTRAST = 3.0  # WCAG, a control's state against its other state


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = map(linear, rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def most_common(found, but=()):
    rest = {c: n for c, n in found.items() if c not in but}
    return max(rest, key=rest.get)


def body(s, t, args):
    base_env = dict(s.env)
    for name, shot, env, pure_blue in THEMES:
        s.env = dict(base_env, **env)
        k = None
        try:
            k = h.Kesvo(s, args.kesvo)
            t.k = k
            if env and not gtk_theme_loaded(k.proc.pid):
                raise h.HarnessError('kesvo did not load %s for %s (Debian: qt6-gtk-platformtheme)'
                                     % (GTK_PLUGIN, name))
            t.check(name + ': the digits stand out from their field, the pushed-in unit button from the rest',
                    measure, s, t, k, name, shot, pure_blue)
        finally:
            if k:
                h._end(k.proc)


def gtk_theme_loaded(pid):
    with open('/proc/%d/maps' % pid) as f:
        return GTK_PLUGIN in f.read()


def measure(s, t, k, name, shot_name, pure_blue):
    s.keys(*DIGITS)
    t.expect(display=DIGITS, checked=['Pa'])
    shot = s.screenshot(k.window, shot_name)
    wx, wy = k.extents(k.main)[:2]

    def colours(a, inset):
        x, y, w, hh = k.extents(a)
        return s.colours(shot, (x - wx + inset, y - wy + inset, w - 2 * inset, hh - 2 * inset))

    display = colours(k.display, 3)
    field = most_common(display)
    # The strokes' solid core: the colour farthest from the field that every digit shows;
    # the others are their smoothed edges.
    solid = [c for c, n in display.items() if c != field and n >= len(DIGITS)]
    digits = max(solid, key=lambda c: contrast(c, field))
    ratio = contrast(digits, field)
    r, g, b = digits
    print('     %s: digits %r on %r, %.2f:1' % (name, digits, field, ratio), flush=True)
    if ratio < MIN_TEXT_CONTRAST:
        raise AssertionError('the digits %r on %r have %.2f:1' % (digits, field, ratio))
    if pure_blue and digits != (0, 0, 255):
        raise AssertionError('on a light field the digits are %r, not pure blue' % (digits,))
    if not (b > r and b > g):
        raise AssertionError('the digits %r are not blue' % (digits,))

    unit = {u.get_name(): u for u in k.units}
    pushed = most_common(colours(unit[h.SPOKEN['Pa']], 4))
    raised = {n: most_common(colours(unit[h.SPOKEN[n]], 4)) for n in ('mbar', 'Torr', 'atm')}
    print('     %s: pushed-in face %r, raised faces %r' % (name, pushed, sorted(set(raised.values()))), flush=True)
    for n, face in raised.items():
        if contrast(pushed, face) < MIN_STATE_CONTRAST:
            raise AssertionError('the pushed-in Pa face %r has only %.2f:1 against the raised %s face %r'
                                 % (pushed, contrast(pushed, face), n, face))


if __name__ == '__main__':
    h.main(body)
