#!/usr/bin/env bash
# The Debian packages that building, running and testing Kesvo need, by purpose.
# Sourced by the other scripts.
KESVO_DEPS_BUILD=(g++ cmake make libgtest-dev)
KESVO_DEPS_UI=(qt6-base-dev libxkbcommon-x11-dev fonts-vlgothic)
KESVO_DEPS_RUN=(libqt6widgets6 fonts-vlgothic)
KESVO_DEPS_E2E=(xvfb xauth xdotool x11-xkb-utils xclip x11-apps at-spi2-core python3-gi gir1.2-atspi-2.0 dbus-x11 imagemagick python3-xlib)
KESVO_DEPS_BENCH=(libbenchmark-dev xvfb libxcb1-dev dbus-daemon xfonts-base)
# The key-to-pixels measurement: damage reports and XTest from its xcb helper.
KESVO_DEPS_LATENCY=(libxcb-damage0-dev libxcb-xtest0-dev)
# The desktop files and the Debian package: validators, CPack's .deb with its library
# dependencies (dpkg-shlibdeps, file).
KESVO_DEPS_DESKTOP=(desktop-file-utils appstream dpkg-dev file)
# The libFuzzer targets (clang and its sanitizer runtimes) and valgrind for the run of the
# real window (which also needs the end-to-end packages).
KESVO_DEPS_FUZZ=(clang libclang-rt-14-dev cmake make)
KESVO_DEPS_VALGRIND=(valgrind)
# The Windows build: MinGW-w64 cross compilers (win32 thread model), Wine for its test
# (wine32 is an i386 package: it needs the i386 architecture) and the dialog fonts.
KESVO_DEPS_WINDOWS=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 cmake make wine wine64 fonts-wine fonts-ipafont-gothic)
KESVO_DEPS_WINDOWS_X86_TEST=(wine32)
