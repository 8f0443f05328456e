// What a key of the X keyboard is to the window system: its virtual key, and the character it types.
#pragma once

#include <X11/Xlib.h>

namespace w32d {

// The virtual key of a keysym (the US layout's keys, the function, editing and keypad keys); 0 for none.
unsigned KeysymToVk(KeySym k);
// The character a keysym types (Latin-1 and Unicode keysyms, and the older keysyms of the other scripts);
// 0 for a keysym that types none (function, editing and modifier keys, dead keys).
char32_t KeysymToChar(KeySym k);

}  // namespace w32d
