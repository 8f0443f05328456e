// Notifications, fonts and text helpers shared by the controls.
#include "controls_internal.h"

#include <cctype>

namespace w32c {

// Helpers the controls share for talking to their parent window, keeping a font, comparing text
// and turning scroll requests into rows. They hold no state: a control passes in its own font slot
// or header to be filled. Parent messages go through SendMessageA, so the parent's handler has
// finished by the time a helper returns, and a missing parent is handled in each helper.
const char kDialogClass[] = "#32770";

void NotifyCommand(HWND control, UINT code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR *header, UINT code) {
  HWND parent = GetParent(control);
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  header->code = code;
  // The header is already filled here, and 0 stands for the answer of a parent that isn't there.
  if (!parent) return 0;
  return SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

HFONT DefaultFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

HBRUSH ControlColour(HWND control, HDC dc, UINT msg) {
  HWND parent = GetParent(control);
  HBRUSH b = nullptr;
  if (parent)
    b = reinterpret_cast<HBRUSH>(SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc),
                                              reinterpret_cast<LPARAM>(control)));
  if (!b) b = reinterpret_cast<HBRUSH>(DefWindowProcA(control, msg, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(control)));
  return b;
}

std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLengthA(hwnd);
  // One extra char leaves room for the terminator GetWindowTextA writes; the resize below cuts it
  // off again, or empties the string when nothing was copied.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowTextA(hwnd, s.data(), n + 1);
  s.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return s;
}

// The result may lie outside the list: top 2 with page 5 gives -3 on SB_PAGEUP, and SB_BOTTOM
// gives `count`, one past the last row.
int RequestedTopRow(WPARAM wParam, int top, int page, int count) {
  switch (LOWORD(wParam)) {
    case SB_LINEUP: return top - 1;
    case SB_LINEDOWN: return top + 1;
    case SB_PAGEUP: return top - page;
    case SB_PAGEDOWN: return top + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<short>(HIWORD(wParam));
    case SB_TOP: return 0;
    case SB_BOTTOM: return count;
  }
  return top;
}

bool IsPrefixNoCase(const std::string &prefix, const std::string &text) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(prefix[i])) != std::tolower(static_cast<unsigned char>(text[i])))
      return false;
  return true;
}

bool EqualNoCase(const std::string &a, const std::string &b) { return a.size() == b.size() && IsPrefixNoCase(a, b); }

std::string StripMnemonic(const std::string &text, char *mnemonic) {
  std::string out;
  if (mnemonic) *mnemonic = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A '&' at the very end marks nothing and is kept. "Save && E&xit" becomes "Save & Exit" with
    // mnemonic 'X', as the first marked letter wins.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != '&' && mnemonic && !*mnemonic)
        *mnemonic = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    }
    out += text[i];
  }
  return out;
}

HFONT FontOf(HWND hwnd) {
  HFONT f = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  return f ? f : DefaultFont();
}

bool HandleFontMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT *font, LRESULT *result) {
  if (msg == WM_SETFONT) {
    *font = reinterpret_cast<HFONT>(wParam);
    // The low word of lParam is the sender's redraw flag. The handle is stored as given and is not
    // deleted here.
    if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
    *result = 0;
    return true;
  }
  if (msg == WM_GETFONT) {
    *result = reinterpret_cast<LRESULT>(*font);
    return true;
  }
  return false;
}

}  // namespace w32c
