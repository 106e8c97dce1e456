#!/usr/bin/env bash
# The Debian packages that building, running and testing Kesvo need, by purpose.
# Sourced by the other scripts.
KESVO_DEPS_BUILD=(g++ cmake make libgtest-dev)
KESVO_DEPS_UI=(qt6-base-dev libxkbcommon-x11-dev fonts-vlgothic libwayland-dev qt6-base-private-dev)
KESVO_DEPS_RUN=(libqt6widgets6 fonts-vlgothic)
KESVO_DEPS_E2E=(xvfb xauth xdotool x11-xkb-utils xclip x11-apps at-spi2-core python3-gi gir1.2-atspi-2.0 dbus-x11 imagemagick python3-xlib)
# The end-to-end tests with a Japanese input method switched on (fcitx5 + Mozc, IBus + Mozc);
# setpriv runs them as an unprivileged user, since Mozc refuses root.
KESVO_DEPS_INPUT_METHOD=(fcitx5 fcitx5-modules fcitx5-mozc mozc-server fcitx5-frontend-qt6
                         ibus ibus-mozc gir1.2-ibus-1.0 util-linux)
# The end-to-end test of the desktop themes: Qt's gtk3 platform theme (GTK's Adwaita, its dark
# variant and HighContrast are built into GTK 3).
KESVO_DEPS_THEMES=(qt6-gtk-platformtheme)
# The end-to-end tests on Wayland: a headless compositor with the virtual-keyboard protocol,
# Qt's Wayland platform and the Wayland clipboard tools.
KESVO_DEPS_WAYLAND=(sway qt6-wayland wl-clipboard)
# The window manager of the end-to-end test of where the windows open.
KESVO_DEPS_WM=(openbox)
KESVO_DEPS_BENCH=(libbenchmark-dev xvfb libxcb1-dev dbus-daemon xfonts-base)
# The key-to-pixels measurement: damage reports and XTest from its xcb helper.
KESVO_DEPS_LATENCY=(libxcb-damage0-dev libxcb-xtest0-dev)
# The desktop files and the Debian package: validators, CPack's .deb with its library
# dependencies (dpkg-shlibdeps, file).
KESVO_DEPS_DESKTOP=(desktop-file-utils appstream dpkg-dev file)
# The libFuzzer targets (clang and its sanitizer runtimes) and valgrind for the run of the
# real window (which also needs the end-to-end packages). The runtimes must be those of the
# clang++ that builds: of the installed one, else Debian's default (which comes with clang).
kesvo_clang_runtime() {
  local version
  version=$(clang++ -dumpversion 2>/dev/null) || version=""
  if [ -n "$version" ]; then echo "libclang-rt-${version%%.*}-dev"; else echo libclang-rt-dev; fi
}
KESVO_DEPS_FUZZ=(clang "$(kesvo_clang_runtime)" cmake make)
KESVO_DEPS_VALGRIND=(valgrind)
# The Windows build: MinGW-w64 cross compilers (win32 thread model), Wine for its test
# (wine32 is an i386 package: it needs the i386 architecture) and the dialog fonts.
KESVO_DEPS_WINDOWS=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 cmake make wine wine64 fonts-wine fonts-ipafont-gothic)
KESVO_DEPS_WINDOWS_X86_TEST=(wine32)
# Parallel build jobs: every processor, unless KESVO_JOBS says how many (on a shared machine).
KESVO_JOBS=${KESVO_JOBS:-$(nproc)}
