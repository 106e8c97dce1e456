# Cross-builds Kesvo for 32-bit Windows: cmake --toolchain cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_PROCESSOR i686)
set(KESVO_MINGW_TRIPLE i686-w64-mingw32)
set(KESVO_WINEARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
