// The window layer's text edge: the engine and the resource tables keep 8-bit UTF-8
// text (the engine writes ASCII only); the Windows API of this Unicode build takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace kesvo::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

} // namespace kesvo::win32
