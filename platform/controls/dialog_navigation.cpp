// Keyboard interface of dialogs: tab order, groups, default button, Escape and mnemonics.
#include "dialog_internal.h"

#include <algorithm>
#include <cctype>

namespace w32c {
namespace {

bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

void Collect(HWND parent, std::vector<HWND> *out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      if (Usable(c)) Collect(c, out);
    } else {
      out->push_back(c);
    }
  }
}

bool IsClass(HWND h, const char *name) {
  char cls[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  return EqualNoCase(cls, name);
}

UINT DlgCode(HWND control, MSG *msg) {
  return static_cast<UINT>(
      SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// The control a mnemonic names. A button's own letter names the button, and the mnemonic clicks it (a push
// button is pressed, a check box or radio button clicked). A label's letter (a static text or a group box)
// names the control that Tab reaches after the label, which only gets the focus.
struct Mnemonic {
  HWND control = nullptr;
  bool click = false;
};

Mnemonic FindMnemonic(HWND dlg, char letter) {
  letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (HWND c : DialogControls(dlg)) {
    if (!Usable(c)) continue;
    UINT code = DlgCode(c, nullptr);
    if (!(code & (DLGC_STATIC | DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)))
      continue;
    if ((code & DLGC_STATIC) && (StyleOf(c) & SS_NOPREFIX) && !IsClass(c, "Button")) continue;
    char m = 0;
    StripMnemonic(WindowText(c), &m);
    if (m != letter) continue;
    if (!(code & DLGC_STATIC)) return Mnemonic{c, true};
    HWND next = GetNextDlgTabItem(dlg, c, FALSE);
    return Mnemonic{next != c ? next : nullptr, false};
  }
  return Mnemonic{};
}

// Enter: a push button with the focus is the default button while it has it, also on a page nested in the
// dialog (a property page in its sheet), and its click goes to the window it belongs to; otherwise the
// dialog's default button (IDOK when it names none).
void PressDefault(HWND dlg) {
  HWND focus = GetFocus();
  WORD id = 0;
  HWND button = nullptr;
  HWND notified = dlg;
  if (focus && IsChild(dlg, focus) && IsPushButton(focus)) {
    button = focus;
    id = static_cast<WORD>(GetDlgCtrlID(focus));
    notified = GetParent(focus);
  } else {
    LRESULT def = SendMessageA(dlg, DM_GETDEFID, 0, 0);
    id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK);
    button = GetDlgItem(dlg, id);
  }
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessageA(notified, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

bool MoveInGroup(HWND dlg, HWND focus, bool previous) {
  HWND next = GetNextDlgGroupItem(dlg, focus, previous);
  if (!next || next == focus) return true;
  FocusDialogControl(dlg, next);
  UINT code = DlgCode(next, nullptr);
  if ((code & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
    SendMessageA(next, BM_CLICK, 0, 0);
  return true;
}

// While no window has the focus the system hands the keys to the active window as system keys
// (WM_SYSKEYDOWN, WM_SYSCHAR), also those pressed without Alt: a dialog whose focused control was disabled or
// hidden meanwhile (a field check that failed on a field disabled just after) would hear no key again. The
// dialog takes the keyboard back: the focus goes where the dialog gives it when it is activated (the control
// that had it last while that can still take it, else the first tab stop), and the key is that control's
// plain key. Keys pressed with Alt stay system keys (mnemonics, the window menu).
void TakeBackTheKeyboard(HWND dialog, MSG *msg) {
  if (msg->hwnd != dialog || GetFocus() || GetActiveWindow() != GetAncestor(dialog, GA_ROOT)) return;
  UINT plain = 0;
  switch (msg->message) {
    case WM_SYSKEYDOWN: plain = WM_KEYDOWN; break;
    case WM_SYSKEYUP: plain = WM_KEYUP; break;
    case WM_SYSCHAR: plain = WM_CHAR; break;
    default: return;
  }
  if (GetKeyState(VK_MENU) < 0 || msg->wParam == VK_MENU || msg->wParam == VK_F10) return;
  SetFocus(dialog);  // the dialog hands the focus on to its control
  HWND focus = GetFocus();
  if (!focus || (focus != dialog && !IsChild(dialog, focus))) return;
  msg->hwnd = focus;
  msg->message = plain;
  msg->lParam &= ~(1L << 29);  // no context code: Alt is up
}

}  // namespace

std::vector<HWND> DialogControls(HWND dialog) {
  std::vector<HWND> out;
  Collect(dialog, &out);
  return out;
}

bool IsPushButton(HWND hwnd) {
  if (!IsClass(hwnd, "Button")) return false;
  DWORD t = StyleOf(hwnd) & BS_TYPEMASK;
  return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
}

void FocusDialogControl(HWND dialog, HWND control) {
  if (!control) return;
  // The text is selected before the field takes the focus: a dialog that places the caret when its field
  // gets the focus (EN_SETFOCUS) has the last word.
  UINT code = DlgCode(control, nullptr);
  if (code & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  UpdateDefaultButton(dialog, control);
}

void UpdateDefaultButton(HWND dialog, HWND newFocus) {
  DialogData *d = DialogOf(dialog);
  if (!d) return;
  HWND own = d->defaultId ? GetDlgItem(dialog, d->defaultId) : nullptr;
  bool pushFocus = newFocus && IsPushButton(newFocus);
  for (HWND c : DialogControls(dialog)) {
    if (!IsPushButton(c)) continue;
    bool shouldBeDefault = pushFocus ? c == newFocus : c == own;
    DWORD t = StyleOf(c) & BS_TYPEMASK;
    if (shouldBeDefault && t != BS_DEFPUSHBUTTON) SendMessageA(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    if (!shouldBeDefault && t == BS_DEFPUSHBUTTON) SendMessageA(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
}

}  // namespace w32c

using namespace w32c;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all = DialogControls(dialog);
  if (all.empty()) return nullptr;
  auto at = std::find(all.begin(), all.end(), control);
  // A window inside a control (the edit of a combo box) stands at its control's place.
  for (HWND up = control; at == all.end() && up && up != dialog && IsChild(dialog, up); up = GetParent(up))
    at = std::find(all.begin(), all.end(), up);
  long n = static_cast<long>(all.size());
  long start = at == all.end() ? (previous ? 0 : n - 1) : at - all.begin();
  for (long step = 1; step <= n; ++step) {
    long i = previous ? (start - step % n + n) % n : (start + step) % n;
    HWND c = all[static_cast<size_t>(i)];
    if ((StyleOf(c) & WS_TABSTOP) && Usable(c)) return c;
  }
  return control && at != all.end() ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> all = DialogControls(dialog);
  auto at = std::find(all.begin(), all.end(), control);
  if (at == all.end()) return all.empty() ? nullptr : all.front();
  // The group runs from the control with WS_GROUP at or before `control` to the control before the next one.
  size_t pos = static_cast<size_t>(at - all.begin());
  size_t first = pos;
  while (first > 0 && !(StyleOf(all[first]) & WS_GROUP)) --first;
  size_t last = pos;
  while (last + 1 < all.size() && !(StyleOf(all[last + 1]) & WS_GROUP)) ++last;
  size_t count = last - first + 1;
  for (size_t step = 1; step <= count; ++step) {
    size_t i = previous ? first + (pos - first + count - step % count) % count : first + (pos - first + step) % count;
    if (Usable(all[i])) return all[i];
  }
  return control;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!dialog || !msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  TakeBackTheKeyboard(dialog, msg);
  HWND target = msg->hwnd;
  switch (msg->message) {
    case WM_KEYDOWN: {
      UINT code = DlgCode(target, msg);
      if (code & DLGC_WANTALLKEYS) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          SendMessageA(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) < 0) ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          return MoveInGroup(dialog, target, msg->wParam == VK_LEFT || msg->wParam == VK_UP) ? TRUE : FALSE;
        case VK_RETURN:
          PressDefault(dialog);
          return TRUE;
        case VK_ESCAPE: {
          HWND cancel = GetDlgItem(dialog, IDCANCEL);
          if (cancel && !IsWindowEnabled(cancel)) return TRUE;
          SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
          return TRUE;
        }
      }
      break;
    }
    case WM_CHAR: {
      UINT code = DlgCode(target, msg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_HASSETSEL)) break;
      [[fallthrough]];
    }
    case WM_SYSCHAR: {
      if (msg->wParam < 0x20 || msg->wParam >= 0x80) break;  // mnemonics are letters and signs of ASCII
      Mnemonic m = FindMnemonic(dialog, static_cast<char>(msg->wParam));
      if (!m.control) break;
      FocusDialogControl(dialog, m.control);
      if (m.click) SendMessageA(m.control, BM_CLICK, 0, 0);
      return TRUE;
    }
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
