// What a key of the X keyboard is to the window system: its virtual key, and the character it types; the lock
// keys the desktop has on.
#pragma once

#include <X11/Xlib.h>

namespace w32d {

// The virtual key of a keysym (the US layout's keys, the function, editing and keypad keys); 0 for none.
unsigned KeysymToVk(KeySym k);
// The virtual key of a key by the keysyms of its first two levels (plain and with Shift): a key that shows a
// digit on either is that digit's key, whatever sign it types (the digit row of the French and Belgian
// layouts); else the key of its plain keysym; 0 for none.
unsigned KeyVk(KeySym plain, KeySym shifted);
// The character a keysym types (Latin-1 and Unicode keysyms, the keypad's digits and signs, and the older keysyms
// of the other scripts); 0 for a keysym that types none (function, editing and modifier keys, dead keys).
char32_t KeysymToChar(KeySym k);

// The keys pressed and let go in our windows: their virtual keys, and the lock keys the desktop has on.
class X11KeyReader {
 public:
  explicit X11KeyReader(::Display *dpy) : dpy_(dpy) {}
  // The virtual key of a key event that typed `typed`. A keypad key goes by the keysym Num Lock gives it (a
  // digit, or the key it moves by); a key that types one of the first two keysyms of the active layout (group)
  // by the key's keysyms (the same key whatever the modifiers: a letter in either case, a sign of the digit
  // row), and where the active layout has none of its own there (a Cyrillic or Greek letter) by the first
  // other layout that has, else by its place on the keyboard: so commands and mnemonics act on every layout;
  // anything else (a sign of a third level, as AltGr gives it, or a letter outside ASCII on a key of its own)
  // by the keysym it gives now, mostly none: it goes in as its character. A release is the key its press was,
  // whatever the modifiers or the layout changed in between; 0 for one whose press went in as its character.
  unsigned vk(const XKeyEvent &k, KeySym typed);
  // The press went to the input method and typed nothing: its release is not told either.
  void typesNothing(const XKeyEvent &k);
  // The lock keys on after a key event (DisplayEvent::kCapsLock, kNumLock): as its state has them, but for a
  // press of a lock key, which turns its lock over (the state tells the modifiers before the event); -1
  // (unknown) after the release of one.
  int locksAfter(const XKeyEvent &k);
  // The lock keys on now, as the server has them; -1 when it does not say.
  int locksNow();
  // The keys down as the keyboard came to one of our windows (KeymapNotify), as bits of their virtual keys
  // (key `vk` in bit vk % 8 of byte vk / 8); what is up was let go elsewhere.
  void held(const XKeymapEvent &k, unsigned char bits[32]);
  // The keyboard map changed.
  void mapChanged() {
    numLockMask_ = 0;
    positionsRead_ = false;
  }

 private:
  static constexpr unsigned kAsCharacter = ~0u;
  unsigned numLockMask();
  // The virtual key of a key by the keysyms of a layout (group), else of the first other layout with one,
  // else by its place; 0 for none.
  unsigned keyVk(KeyCode code, int group);
  // The letter or digit key at the key's place on the keyboard (its name: AD01 is Q), or the keypad's decimal
  // key; 0 for another place.
  unsigned positionVk(KeyCode code);

  ::Display *dpy_;
  unsigned pressedVk_[256] = {};  // by keycode: the virtual key of a key pressed in our windows, still down
  unsigned numLockMask_ = 0;      // the modifier Num Lock sets; 0: not yet read from the keyboard map
  unsigned char positionVk_[256] = {};  // by keycode: the letter or digit key of its place
  bool positionsRead_ = false;
};

}  // namespace w32d
