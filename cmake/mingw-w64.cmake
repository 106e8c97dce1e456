# Shared part of the MinGW-w64 toolchain files: Debian's cross compilers with the win32
# thread model (the program has a single thread), windres, and Wine to run what is built.
# Expects KESVO_MINGW_TRIPLE (e.g. i686-w64-mingw32) and KESVO_WINEARCH (win32 or win64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${KESVO_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${KESVO_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${KESVO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KESVO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# add_test() and ctest run the .exe files through Wine, in a prefix of their own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${KESVO_WINEARCH})
# GCC 12 warns falsely about overlapping copies in std::string assignments of literals
# (GCC bug 105329) when it inlines them for i686.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
