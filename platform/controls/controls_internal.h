// Shared inside the controls library: per-window state, notifications, fonts, and the classic drawing.
#pragma once

#include <win32/controls.h>

#include <memory>
#include <string>

namespace w32c {

// State of one control or dialog window, kept beside the window and dropped on WM_NCDESTROY.
struct WindowData {
  virtual ~WindowData() = default;
};
WindowData *FindData(HWND hwnd);
void SetData(HWND hwnd, std::unique_ptr<WindowData> data);
void DropData(HWND hwnd);
template <class T>
T *DataOf(HWND hwnd) {
  return dynamic_cast<T *>(FindData(hwnd));
}
template <class T>
T *EnsureData(HWND hwnd) {
  if (T *t = DataOf<T>(hwnd)) return t;
  auto made = std::make_unique<T>();
  T *raw = made.get();
  SetData(hwnd, std::move(made));
  return raw;
}

// Registers every class of the library (once; called at load and before dialogs are made).
void RegisterControlClasses();
void RegisterClassOnce(const char *name, WNDPROC proc, UINT style, HBRUSH background, LPCSTR cursor);
void InstallDefWindowProcHook();
// The window menu answers which window commands are enabled (W32SetSysCommandEnabledHook).
void InstallSysCommandEnabledHook();

// WM_COMMAND to the parent: MAKEWPARAM(id, code), lParam the control.
void NotifyCommand(HWND control, UINT code);
// WM_NOTIFY to the parent with the header filled in; returns the parent's answer.
LRESULT NotifyParent(HWND control, NMHDR *header, UINT code);

// The control's font (WM_SETFONT), or the default dialog font.
HFONT DefaultFont();
// WM_CTLCOLOR* asked of the parent; falls back to DefWindowProc's answer.
HBRUSH ControlColour(HWND control, HDC dc, UINT msg);

// a * b / c rounded half away from zero, as dialog units are scaled; -1 when c is 0.
inline int Scale(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = static_cast<long long>(a) * b;
  bool negative = (p < 0) != (c < 0);
  long long q = (p < 0 ? -p : p) + (c < 0 ? -c : c) / 2;
  q /= (c < 0 ? -c : c);
  return static_cast<int>(negative ? -q : q);
}

// The first row a WM_VSCROLL request of a list asks for: one row or a page of
// `page` rows on, the thumb's position, or the top or bottom of `count` rows;
// other codes keep `top`. The caller clamps it.
int RequestedTopRow(WPARAM wParam, int top, int page, int count);

// Text helpers
std::string WindowText(HWND hwnd);
bool IsPrefixNoCase(const std::string &prefix, const std::string &text);
bool EqualNoCase(const std::string &a, const std::string &b);
// Removes single '&' marks; '&&' becomes '&'. *mnemonic gets the marked letter (0 when none).
std::string StripMnemonic(const std::string &text, char *mnemonic);

// Classic grey drawing
void FillSolid(HDC dc, const RECT &r, COLORREF colour);
void DrawRaisedBox(HDC dc, RECT r, bool pressed);  // push button face and border
void DrawSunkenBox(HDC dc, RECT r);               // edit, list and check-box well
enum class Arrow { Up, Down, Left, Right };
void DrawArrow(HDC dc, const RECT &r, Arrow direction, bool enabled);
void DrawCheckMark(HDC dc, const RECT &box, COLORREF colour);
void DrawTextIn(HDC dc, HFONT font, const std::string &text, RECT r, UINT format, COLORREF colour);
SIZE TextSize(HFONT font, const std::string &text);
int LineHeight(HFONT font);
// A button's or static control's own text in its room, in its own font: DT_VCENTER and DT_BOTTOM place
// wrapped lines too. What leaves the room is clipped, as the system's controls do.
void DrawControlText(HDC dc, HFONT font, const std::string &text, RECT r, UINT format, COLORREF colour);
// The box of the pixels DrawControlText covers, the whole text (before any end ellipsis) unclipped; empty for
// no text.
RECT ControlTextInk(HFONT font, const std::string &text, const RECT &room, UINT format);
// The box the lines of such a text take in the room as DrawControlText sets them: a single line as wide as
// it is, wrapped lines as wide as the room (what a focus mark frames).
RECT ControlTextBox(HFONT font, const std::string &text, const RECT &room, UINT format);

// Where a button or a static control draws its own text: the room (client coordinates) and the DrawText
// format. False for those that draw none (owner-drawn, images, frames and lines).
bool ButtonTextLayout(HWND button, RECT *room, UINT *format);
bool StaticTextLayout(HWND control, RECT *room, UINT *format);
// Where a closed drop-down list box draws its chosen item (client coordinates), the item's text (empty when none
// is chosen) and the format. False for other combo boxes and owner-drawn ones.
bool ComboTextLayout(HWND combo, RECT *room, std::string *text, UINT *format);
// Where a list view draws a column's heading in its header row (client coordinates), the heading and the
// format. False when the list shows no header or has no such column.
bool ListHeadingLayout(HWND list, int column, RECT *room, std::string *text, UINT *format);

// Painting scaffold: BeginPaint, font selected, calls draw, EndPaint.
template <class F>
void Paint(HWND hwnd, F draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc) {
    RECT client;
    GetClientRect(hwnd, &client);
    draw(dc, client);
  }
  EndPaint(hwnd, &ps);
}

// Font of a control, stored by the controls that keep one.
struct FontData {
  HFONT font = nullptr;
};
HFONT FontOf(HWND hwnd);

// Common handling of WM_SETFONT/WM_GETFONT by the controls; true when the message was one of them.
bool HandleFontMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, HFONT *font, LRESULT *result);

// The dialog manager's record of modal dialogs, used by message boxes and common dialogs.
// `openedFrom`: the active window before the dialog was made (see W32DisableOpener).
INT_PTR RunModalLoop(HWND dialog, HWND owner, HWND openedFrom);
bool IsModalEnded(HWND dialog);

// The class library of the Parts registers dialogs of class "#32770"; controls use these names.
extern const char kDialogClass[];

}  // namespace w32c
