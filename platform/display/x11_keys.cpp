// The keys of the X keyboard as virtual keys and characters, and its lock keys.
#include "x11_keys.h"

#include "display.h"

#include <win32/user.h>

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace w32d {

namespace {

// The older keysyms of the other scripts (Latin 2 to 9, Cyrillic, Greek, Hebrew, Arabic, Thai, Korean, kana,
// technical and publishing signs) and their characters, as the X headers give them; made at configure time.
const std::pair<unsigned long, char32_t> kLegacyKeysyms[] = {
#include "x11_keysym_chars.inc"
};

}  // namespace

unsigned KeysymToVk(KeySym k) {
  // Either case gives the capital's code: XK_b is one past XK_a, so it becomes 'B'.
  if (k >= XK_a && k <= XK_z) return static_cast<unsigned>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<unsigned>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<unsigned>('0' + (k - XK_0));
  if (k >= XK_F1 && k <= XK_F12) return static_cast<unsigned>(VK_F1 + (k - XK_F1));
  if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<unsigned>(VK_NUMPAD0 + (k - XK_KP_0));
  switch (k) {
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    // The keypad's moving keys, as typed without Num Lock, share the virtual keys of the separate
    // ones; its digits were told apart above.
    case XK_Left: case XK_KP_Left: return VK_LEFT;
    case XK_Right: case XK_KP_Right: return VK_RIGHT;
    case XK_Up: case XK_KP_Up: return VK_UP;
    case XK_Down: case XK_KP_Down: return VK_DOWN;
    case XK_Home: case XK_KP_Home: return VK_HOME;
    case XK_End: case XK_KP_End: return VK_END;
    case XK_Prior: case XK_KP_Prior: return VK_PRIOR;
    case XK_Next: case XK_KP_Next: return VK_NEXT;
    case XK_Insert: case XK_KP_Insert: return VK_INSERT;
    case XK_Delete: case XK_KP_Delete: return VK_DELETE;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: return VK_MENU;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Pause: return VK_PAUSE;
    case XK_KP_Multiply: return VK_MULTIPLY;
    case XK_KP_Add: return VK_ADD;
    case XK_KP_Subtract: return VK_SUBTRACT;
    case XK_KP_Decimal: case XK_KP_Separator: return VK_DECIMAL;  // the layouts with a decimal comma
    case XK_KP_Begin: return VK_CLEAR;
    case XK_KP_Divide: return VK_DIVIDE;
    case XK_semicolon: return VK_OEM_1;
    case XK_equal: case XK_plus: return VK_OEM_PLUS;  // the "+" key of every layout (the US one's "=")
    case XK_comma: return VK_OEM_COMMA;
    case XK_minus: return VK_OEM_MINUS;
    case XK_period: return VK_OEM_PERIOD;
    case XK_slash: return VK_OEM_2;
    case XK_grave: return VK_OEM_3;
    case XK_bracketleft: return VK_OEM_4;
    case XK_backslash: return VK_OEM_5;
    case XK_bracketright: return VK_OEM_6;
    case XK_apostrophe: return VK_OEM_7;
    case XK_Menu: return VK_APPS;
  }
  return 0;
}

unsigned KeyVk(KeySym plain, KeySym shifted) {
  // The plain keysym is tried first. On a French layout the key with XK_ampersand and XK_1 gives
  // '1', where KeysymToVk(XK_ampersand) would give 0.
  for (KeySym k : {plain, shifted})
    if (k >= XK_0 && k <= XK_9) return static_cast<unsigned>('0' + (k - XK_0));
  return KeysymToVk(plain);
}

// Goes from the keypad through the keysyms that contain their character to the table of older
// ones. A Unicode keysym just loses its offset: 0x10020AC gives 0x20AC.
char32_t KeysymToChar(KeySym k) {
  if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<char32_t>('0' + (k - XK_KP_0));
  switch (k) {  // the keypad's signs, as Num Lock gives them
    case XK_KP_Space: return ' ';
    case XK_KP_Equal: return '=';
    case XK_KP_Multiply: return '*';
    case XK_KP_Add: return '+';
    case XK_KP_Separator: return ',';
    case XK_KP_Subtract: return '-';
    case XK_KP_Decimal: return '.';
    case XK_KP_Divide: return '/';
  }
  // In these two ranges the keysym is the character's own number; the control characters between
  // them are left out.
  if ((k >= 0x20 && k <= 0x7E) || (k >= 0xA0 && k <= 0xFF)) return static_cast<char32_t>(k);
  // Keysyms 0x1000000 and above name the character directly (control characters excepted).
  if (k >= 0x10000A0 && k <= 0x110FFFF) return static_cast<char32_t>(k - 0x1000000);
  if (k < 0x100 || k >= 0x10000) return 0;
  // Sorted once, at the first call that gets here, so the included table may be in any order.
  static const std::vector<std::pair<unsigned long, char32_t>> sorted = [] {
    std::vector<std::pair<unsigned long, char32_t>> v(std::begin(kLegacyKeysyms), std::end(kLegacyKeysyms));
    std::sort(v.begin(), v.end());
    return v;
  }();
  // Paired with character 0, the key sorts before any other entry of the same keysym, so the
  // search lands on the first of them.
  auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(static_cast<unsigned long>(k), char32_t{0}));
  return it != sorted.end() && it->first == k ? it->second : 0;
}

unsigned X11KeyReader::vk(const XKeyEvent &k, KeySym typed) {
  // Holds 0 when no press is on record, kAsCharacter for a press without a virtual key, else the
  // press's virtual key.
  unsigned &pressed = pressedVk_[k.keycode & 0xFF];
  // A release without a recorded press goes on below and is worked out like a press, but not
  // recorded.
  if (k.type == KeyRelease && pressed) {
    const unsigned vk = std::exchange(pressed, 0u);
    return vk == kAsCharacter ? 0 : vk;
  }
  const auto code = static_cast<KeyCode>(k.keycode);
  int group = XkbGroupForCoreState(k.state);
  // A key with fewer layouts than the keyboard (Space, Enter, the keypad) types those of its first.
  if (group && XkbKeycodeToKeysym(dpy_, code, group, 0) == NoSymbol) group = 0;
  const KeySym plain = XkbKeycodeToKeysym(dpy_, code, group, 0), shifted = XkbKeycodeToKeysym(dpy_, code, group, 1);
  unsigned vk = 0;
  // Without Num Lock this key types XK_KP_Delete, which has no character, so it falls to the
  // keypad case and becomes VK_DELETE.
  if (positionVk(code) == VK_DECIMAL && KeysymToChar(typed)) vk = VK_DECIMAL;  // a sign from the keypad's decimal key
  else if (IsKeypadKey(typed)) vk = KeysymToVk(typed);
  else if (typed == plain || typed == shifted || !KeysymToChar(typed)) vk = keyVk(code, group);
  if (!vk) vk = KeysymToVk(typed);
  // A press with no virtual key is recorded too; otherwise its release would be worked out afresh
  // and could name a key never reported as pressed.
  if (k.type == KeyPress) pressed = vk ? vk : kAsCharacter;
  return vk;
}

void X11KeyReader::typesNothing(const XKeyEvent &k) { pressedVk_[k.keycode & 0xFF] = kAsCharacter; }

unsigned X11KeyReader::keyVk(KeyCode code, int group) {
  const auto groupVk = [&](int g) {
    return KeyVk(XkbKeycodeToKeysym(dpy_, code, g, 0), XkbKeycodeToKeysym(dpy_, code, g, 1));
  };
  if (const unsigned vk = groupVk(group)) return vk;
  // With a Russian layout active and a US one beside it, the key of XK_Cyrillic_ef has no virtual
  // key of its own and gets 'A' from the US group.
  for (int g = 0; g < XkbNumKbdGroups; ++g)  // the first group with a key of its own (a Latin one)
    if (g != group)
      if (const unsigned vk = groupVk(g)) return vk;
  return positionVk(code);
}

unsigned X11KeyReader::positionVk(KeyCode code) {
  if (!positionsRead_) {
    // Set before the server is asked: if the names cannot be read, the table stays all 0 and is
    // not asked for again until mapChanged().
    positionsRead_ = true;
    std::fill(std::begin(positionVk_), std::end(positionVk_), 0u);
    // The keys of the letter block and the digit row, and the keypad's decimal key, by the names the keyboard
    // gives their places.
    static const struct {
      const char *row;
      const char *keys;
    } kRows[] = {{"AE", "1234567890"}, {"AD", "QWERTYUIOP"}, {"AC", "ASDFGHJKL"}, {"AB", "ZXCVBNM"}};
    if (XkbDescPtr xkb = XkbGetMap(dpy_, 0, XkbUseCoreKbd)) {
      if (XkbGetNames(dpy_, XkbKeyNamesMask, xkb) == Success && xkb->names && xkb->names->keys)
        for (int c = xkb->min_key_code; c <= xkb->max_key_code; ++c) {
          const char *name = xkb->names->keys[c].name;  // four letters, not ended by a zero
          if (std::strncmp(name, "KPDL", XkbKeyNameLength) == 0) positionVk_[c] = VK_DECIMAL;
          for (const auto &row : kRows) {
            const size_t count = std::strlen(row.keys);
            if (name[0] != row.row[0] || name[1] != row.row[1] || name[2] < '0' || name[2] > '9' || name[3] < '0' ||
                name[3] > '9')
              continue;
            // The digits count places from 1: AD03 is place 3 and gives 'E', AE10 gives '0'. AC10
            // is beyond the nine letters of its row and stays 0.
            const size_t place = static_cast<size_t>((name[2] - '0') * 10 + (name[3] - '0'));
            if (place >= 1 && place <= count) positionVk_[c] = static_cast<unsigned char>(row.keys[place - 1]);
          }
        }
      XkbFreeKeyboard(xkb, 0, True);
    }
  }
  return positionVk_[code];
}

int X11KeyReader::locksAfter(const XKeyEvent &k) {
  const int locks = ((k.state & LockMask) ? DisplayEvent::kCapsLock : 0) |
                    ((k.state & numLockMask()) ? DisplayEvent::kNumLock : 0);
  // XLookupKeysym takes a pointer to a non-const event, hence the copy.
  XKeyEvent copy = k;
  const KeySym key = XLookupKeysym(&copy, 0);
  const int lock = key == XK_Caps_Lock ? DisplayEvent::kCapsLock : key == XK_Num_Lock ? DisplayEvent::kNumLock : 0;
  if (!lock) return locks;
  // The state is from before the press, so the exclusive or gives what follows: Caps Lock off
  // becomes on, and on becomes off.
  return k.type == KeyPress ? locks ^ lock : -1;
}

int X11KeyReader::locksNow() {
  XkbStateRec st{};
  if (XkbGetState(dpy_, XkbUseCoreKbd, &st) != Success) return -1;
  // Only locked modifiers count, not one that is merely held down.
  return ((st.locked_mods & LockMask) ? DisplayEvent::kCapsLock : 0) |
         ((st.locked_mods & numLockMask()) ? DisplayEvent::kNumLock : 0);
}

void X11KeyReader::held(const XKeymapEvent &k, unsigned char bits[32]) {
  // X keycodes start at 8. Keycode 38 is bit 6 of byte 4 in the key vector.
  for (int code = 8; code < 256; ++code) {
    unsigned &pressed = pressedVk_[code];
    if (!(k.key_vector[code / 8] & (1 << (code % 8)))) {
      pressed = 0;  // let go elsewhere
      continue;
    }
    // Such a key has no virtual key to report, and kAsCharacter as an index would reach far
    // outside `bits`.
    if (pressed == kAsCharacter) continue;
    // A key pressed elsewhere has no record, so it is worked out from the first layout and not
    // recorded. Bits are only set here, never cleared, so whatever the caller left in `bits`
    // stays.
    const unsigned vk = pressed ? pressed : keyVk(static_cast<KeyCode>(code), 0);
    if (vk) bits[vk / 8] |= static_cast<unsigned char>(1u << (vk % 8));
  }
}

unsigned X11KeyReader::numLockMask() {
  // A keyboard without Num Lock leaves the mask 0: the lock then reads as off, and the map is
  // asked again at the next call.
  if (!numLockMask_) numLockMask_ = XkbKeysymToModifiers(dpy_, XK_Num_Lock);
  return numLockMask_;
}

}  // namespace w32d
