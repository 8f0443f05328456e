// Characters typed as such, not as keys: a letter of the keyboard map that no key of the US layout gives
// comes this way (and tests type any character so).
#pragma once

#include <win32/user.h>

#define VK_PACKET 0xE7

// A press and a release of VK_PACKET, whose WM_KEYDOWN carries `ch` in the bits above its low word and which
// TranslateMessage turns into WM_CHAR with the character whole.
W32_API void W32InjectChar(char32_t ch);
