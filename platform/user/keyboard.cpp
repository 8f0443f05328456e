// Key state, characters from keys, and TranslateMessage.
#include "input_state.h"
#include "internal.h"
#include "thread_queue.h"

#include "display.h"

#include <win32/char_input.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <utility>

using namespace w32u;

namespace {
// US keyboard layout: unshifted and shifted characters of the punctuation keys.
struct OemKey {
  // Virtual key code, matched by ToAscii and returned by VkKeyScanA, which search the table in
  // opposite directions.
  UINT vk;
  char plain, shifted;
};
const OemKey kOem[] = {{VK_OEM_1, ';', ':'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
                       {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
                       {VK_OEM_3, '`', '~'}, {VK_OEM_4, '[', '{'}, {VK_OEM_5, '\\', '|'},
                       {VK_OEM_6, ']', '}'}, {VK_OEM_7, '\'', '"'}};
// Indexed by the digit on the key: entry 5 is '%', the character of Shift+5.
const char kShiftedDigits[] = ")!@#$%^&*(";

// Compares every field but the pointer position. TranslateMessage uses it to make sure that the
// character kept in typedKey belongs to the very message it was given.
bool SameMessage(const MSG &a, const MSG &b) {
  return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam && a.time == b.time;
}

// The low bit is the toggle and flips only when the key goes from up to down, so auto-repeat
// leaves it alone. From 0x00 a press gives 0x81, a repeat keeps 0x81, the release gives 0x01 and
// the next press 0x80.
void SetKey(BYTE *keys, int vk, bool down) {
  if (down) {
    if (!(keys[vk] & 0x80)) keys[vk] ^= 0x01;
    keys[vk] |= 0x80;
  } else {
    keys[vk] &= static_cast<BYTE>(~0x80);
  }
}
}  // namespace

namespace w32u {

void SetLocks(BYTE *keys, int locks) {
  if (locks < 0) return;
  for (auto [vk, lock] : {std::pair{VK_CAPITAL, w32d::DisplayEvent::kCapsLock}, std::pair{VK_NUMLOCK, w32d::DisplayEvent::kNumLock}})
    keys[vk] = static_cast<BYTE>((keys[vk] & ~0x01) | ((locks & lock) ? 0x01 : 0));
}

void TranslateKeyState(const MSG &m, int locks) {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  BYTE *keys = Input().keys;
  const bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_MBUTTONDOWN ||
                     m.message == WM_LBUTTONDBLCLK || m.message == WM_RBUTTONDBLCLK ||
                     m.message == WM_MBUTTONDBLCLK || (m.message >= WM_NCLBUTTONDOWN && m.message <= WM_NCMBUTTONDBLCLK);
  // Bit 30 marks a key that was already down. Repeats of a held Alt must not be counted, or its
  // release would no longer be exactly one above its press and Alt alone would not be recognised.
  const bool altRepeat = m.wParam == VK_MENU && (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) &&
                         (m.lParam & (1L << 30));
  if (press || (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST && !altRepeat)) ++Input().keySerial;
  switch (m.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: SetKey(keys, static_cast<int>(m.wParam & 0xFF), true); break;
    case WM_KEYUP: case WM_SYSKEYUP: SetKey(keys, static_cast<int>(m.wParam & 0xFF), false); break;
    default:
      // Client mouse messages carry the buttons in wParam, so a button change is picked up from
      // whichever of them is retrieved. Non-client messages lie outside this range: their wParam
      // is a hit-test code.
      if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST && m.message != WM_MOUSEWHEEL) {
        SetKey(keys, VK_LBUTTON, (m.wParam & MK_LBUTTON) != 0);
        SetKey(keys, VK_RBUTTON, (m.wParam & MK_RBUTTON) != 0);
        SetKey(keys, VK_MBUTTON, (m.wParam & MK_MBUTTON) != 0);
      }
  }
  // Done last, so that the desktop's lock state overrides a toggle that SetKey has just flipped.
  SetLocks(keys, locks);
}

void ReleaseHeldKeys() {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  InputState &st = Input();
  // Breaks an Alt press still pending: pressed at count 5, it would now be released at 7 instead
  // of 6, and so does not pass for Alt pressed alone.
  ++st.keySerial;
  // Only the down bits go, mouse buttons included; the toggles of the lock keys stay.
  for (BYTE *keys : {st.keys, st.async, st.cooked})
    for (int vk = 0; vk < 256; ++vk) keys[vk] &= static_cast<BYTE>(~0x80);
}

// The keys below VK_BACK are the mouse buttons, which the keyboard does not hold. A key down only in the
// display's word (not seen going down here) stays up, but for the modifiers, which give the next key and click
// their meaning.
void MatchKeysHeld(BYTE *keys, const unsigned char held[32]) {
  for (int vk = VK_BACK; vk < 256; ++vk) {
    // One bit per key, lowest bit first: VK_CONTROL (17) is bit 1 of byte 2.
    const bool down = (held[vk / 8] & (1 << (vk % 8))) != 0;
    if (!down) keys[vk] &= static_cast<BYTE>(~0x80);
    else if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) keys[vk] |= 0x80;
  }
}

void InjectDisplayKey(UINT vk, char32_t ch, bool down, int locks) {
  bool command = false;  // Ctrl and Alt make a key a command, whatever it types
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    // Reads the state as input arrives, because the Ctrl or Alt press may still wait in a queue
    // and not yet show in the retrieved state.
    command = (Input().async[VK_CONTROL] & 0x80) || (Input().async[VK_MENU] & 0x80);
  }
  // Leaves out releases, the control codes below 0x20, DELETE and the range 0x80 to 0x9F.
  const bool printable = down && ch >= 0x20 && ch != 0x7F && !(ch >= 0x80 && ch < 0xA0);
  if (!vk) {
    // W32InjectChar sends both the press and the release, so the key's own release needs nothing
    // here.
    if (printable && !command) W32InjectChar(ch);
    return;
  }
  RawInput in;
  in.kind = RawInput::Key;
  in.vk = vk;
  in.down = down;
  // With 0 TranslateMessage falls back to ToAscii, which turns Ctrl+C into 3, for example.
  in.ch = printable && !command ? ch : 0;
  in.locks = locks;
  InjectRaw(in);
}

// InjectRaw applies the held keys to the async state at once; the other two states follow when
// CookNextRawInput takes the event from the queue, after the input before it.
void TakeKeysHeld(const unsigned char held[32], int locks) {
  RawInput in;
  in.kind = RawInput::KeysHeld;
  in.locks = locks;
  std::memcpy(in.held, held, sizeof in.held);
  InjectRaw(in);
}

}  // namespace w32u

// Writes one character and returns 1, or returns 0 and leaves `chars` untouched when the key gives
// none. Of `state` it reads the down bits of Shift, Ctrl and Alt and the toggle of Caps Lock.
int ToAscii(UINT vk, UINT scanCode, const BYTE *state, LPWORD chars, UINT flags) {
  (void)scanCode;
  (void)flags;
  if (!state || !chars) return 0;
  bool shift = (state[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (state[VK_CONTROL] & 0x80) != 0;
  bool alt = (state[VK_MENU] & 0x80) != 0;
  bool caps = (state[VK_CAPITAL] & 0x01) != 0;
  int c = 0;
  // Ctrl without Alt gives the control codes 1 to 26. Otherwise Shift and Caps Lock cancel each
  // other out, so both together give a small letter.
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl && !alt) c = static_cast<int>(vk - 'A' + 1);
    else c = (shift != caps) ? static_cast<int>(vk) : std::tolower(static_cast<int>(vk));
  } else if (vk >= '0' && vk <= '9') {
    if (ctrl) return 0;
    c = shift ? kShiftedDigits[vk - '0'] : static_cast<int>(vk);
  } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    c = static_cast<int>('0' + vk - VK_NUMPAD0);
  } else {
    switch (vk) {
      case VK_SPACE: c = ' '; break;
      case VK_RETURN: c = ctrl ? '\n' : '\r'; break;
      case VK_BACK: c = ctrl ? 0x7F : 0x08; break;
      case VK_TAB: if (ctrl) return 0; c = '\t'; break;
      case VK_ESCAPE: c = 0x1B; break;
      case VK_MULTIPLY: c = '*'; break;
      case VK_ADD: c = '+'; break;
      case VK_SUBTRACT: c = '-'; break;
      case VK_DECIMAL: c = '.'; break;
      case VK_DIVIDE: c = '/'; break;
      default:
        for (const OemKey &k : kOem)
          if (k.vk == vk) {
            if (ctrl) {
              if (vk == VK_OEM_4) c = 0x1B;
              else if (vk == VK_OEM_5) c = 0x1C;
              else if (vk == VK_OEM_6) c = 0x1D;
              else return 0;
            } else {
              c = shift ? k.shifted : k.plain;
            }
          }
    }
  }
  if (!c) return 0;
  chars[0] = static_cast<WORD>(c);
  return 1;
}

// The reverse of ToAscii: the low byte is the virtual key, 0x100 adds Shift and 0x200 Ctrl. '%'
// gives 0x135, Shift with the 5 key; a character no key types gives -1.
SHORT VkKeyScanA(CHAR ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (std::isupper(c)) return static_cast<SHORT>(0x100 | c);
  if (std::islower(c)) return static_cast<SHORT>(std::toupper(c));
  if (std::isdigit(c)) return static_cast<SHORT>(c);
  for (int d = 0; d < 10; ++d)
    if (kShiftedDigits[d] == ch) return static_cast<SHORT>(0x100 | ('0' + d));
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r': return VK_RETURN;
    case '\n': return static_cast<SHORT>(0x200 | VK_RETURN);
    case '\t': return VK_TAB;
    case 0x08: return VK_BACK;
    case 0x1B: return VK_ESCAPE;
  }
  for (const OemKey &k : kOem) {
    if (k.plain == ch) return static_cast<SHORT>(k.vk);
    if (k.shifted == ch) return static_cast<SHORT>(0x100 | k.vk);
  }
  return -1;
}

// Nonzero for every key message, translated or not, as documented.
BOOL TranslateMessage(const MSG *msg) {
  if (msg && (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP)) return TRUE;
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // A copy, so that the lock is not held while the character is worked out and posted.
  BYTE state[256];
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    std::memcpy(state, Input().keys, sizeof state);
  }
  // A character typed as such (VK_PACKET) carries it above the key's low word, a key of the desktop's keyboard
  // the one its keyboard map gave; WM_CHAR gives the character whole, not its UTF-8 bytes one by one.
  WPARAM ch = 0;
  WORD typed = 0;
  const InputMessage &pressed = CurrentQueue()->typedKey;
  // The order matters: a packet's own character first, then the desktop's for this same message,
  // and the US layout only when neither is there. For U+20AC wParam is 0x20AC in the high word
  // over VK_PACKET.
  if ((msg->wParam & 0xFFFF) == VK_PACKET) ch = msg->wParam >> 16;
  else if (pressed.typed && SameMessage(pressed.msg, *msg)) ch = pressed.typed;
  else if (ToAscii(static_cast<UINT>(msg->wParam), 0, state, &typed, 0) == 1) ch = typed;
  if (ch) {
    UINT charMsg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    MSG c{msg->hwnd, charMsg, ch, msg->lParam, msg->time, msg->pt};
    auto w = FindWindowRecord(msg->hwnd);
    // The character goes to the queue of the window's thread, or to the caller's when the window
    // has no record or queue.
    auto q = w && w->queue ? w->queue : CurrentQueue();
    q->postFront(c);
  }
  return TRUE;
}

// Follows the messages retrieved so far, not the input still waiting. The high bit makes the
// result negative while the key is down; bit 0 is the toggle.
SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  BYTE k = Input().keys[vk];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

// Can run ahead of GetKeyState while input is still queued; reports no toggle.
SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  return (Input().async[vk] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetKeyboardState(PBYTE state) {
  if (!state) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  std::memcpy(state, Input().keys, 256);
  return TRUE;
}

// Replaces only what GetKeyState and TranslateMessage read; the async state and the one used to
// build key messages stay as they are. The buffer must hold 256 bytes.
BOOL SetKeyboardState(LPBYTE state) {
  if (!state) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  std::memcpy(Input().keys, state, 256);
  return TRUE;
}
