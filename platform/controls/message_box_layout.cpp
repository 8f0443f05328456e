// The size of a message box: its text measured in the box's font, broken at words to the widest the box
// may be, and the box grown to hold every line of it.
#include "message_box_layout.h"

#include "dialog_internal.h"

#include <algorithm>
#include <string>

namespace w32c {
namespace {

// Margins and sizes in dialog units.
constexpr int kMargin = 10;     // left, right and top
constexpr int kIconGap = 10;    // between the icon and the text
constexpr int kButtonGap = 8;   // between the text (or icon) and the buttons
constexpr int kBottom = 8;      // under the buttons
constexpr int kButtonW = 50, kButtonH = 14, kButtonStep = 56;

SIZE Units(HWND box, int x, int y) {
  RECT r{0, 0, x, y};
  MapDialogRect(box, &r);
  return SIZE{r.right, r.bottom};
}

// The room the text takes in the static's own font and drawing format, `width` pixels wide at most.
SIZE TextRoom(HWND text, const std::string &s, int width) {
  RECT room;
  UINT format = 0;
  if (!StaticTextLayout(text, &room, &format)) return SIZE{0, 0};
  HDC dc = GetDC(text);
  HGDIOBJ old = SelectObject(dc, FontOf(text));
  // The widest line as written, then the lines as they break at that width or the widest allowed.
  RECT natural{0, 0, 0, 0};
  DrawText(dc, s.c_str(), static_cast<int>(s.size()), &natural, (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_CALCRECT);
  int w = std::min<int>(natural.right - natural.left, width);
  RECT lines{0, 0, w, 0};
  DrawText(dc, s.c_str(), static_cast<int>(s.size()), &lines, format | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(text, dc);
  return SIZE{w, lines.bottom - lines.top};
}

std::string TextOf(HWND w) {
  std::string s(static_cast<size_t>(GetWindowTextLengthA(w)) + 1, '\0');
  s.resize(static_cast<size_t>(GetWindowTextA(w, s.data(), static_cast<int>(s.size()))));
  return s;
}

}  // namespace

void LayOutMessageBox(HWND box) {
  HWND text = GetDlgItem(box, kMessageBoxTextId);
  if (!text) return;
  HWND icon = GetDlgItem(box, kMessageBoxIconId);
  std::vector<HWND> buttons;
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsPushButton(c)) buttons.push_back(c);

  // The icon is the system's, at the system's icon size.
  SIZE margin = Units(box, kMargin, kMargin), iconSize{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  SIZE gap = Units(box, kIconGap, kButtonGap), button = Units(box, kButtonW, kButtonH);
  SIZE step = Units(box, kButtonStep, kBottom);
  int bottom = step.cy;
  int textX = margin.cx + (icon ? iconSize.cx + gap.cx : 0);
  int buttonsW = buttons.empty() ? 0 : step.cx * static_cast<int>(buttons.size() - 1) + button.cx;
  // A pixel or two of slack for a last glyph whose ink reaches past its advance.
  const int slack = 2;

  RECT work;
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
    work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(box, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(box, GWL_EXSTYLE)));
  int frameW = frame.right - frame.left, frameH = frame.bottom - frame.top;
  int workW = work.right - work.left, workH = work.bottom - work.top;

  // The box as wide as its widest line, but no wider than 5/8 of the work area; when the lines broken at
  // that width make it too tall for the work area, 3/4, then 7/8 of it.
  std::string s = TextOf(text);
  SIZE room{0, 0};
  int clientH = 0;
  for (int eighths : {5, 6, 7}) {
    int widest = workW * eighths / 8 - frameW - textX - margin.cx - slack;
    room = TextRoom(text, s, std::max(1, widest));
    int upper = std::max<int>(room.cy, icon ? iconSize.cy : 0);
    clientH = margin.cy + upper + gap.cy + button.cy + bottom;
    if (clientH + frameH <= workH) break;
  }
  // Taller than the work area even at its widest: the box stands as tall as the area and its text is cut
  // at the bottom, above the buttons.
  clientH = std::min(clientH, workH - frameH);
  int clientW = std::max(textX + room.cx + slack + margin.cx, buttonsW + 2 * margin.cx);
  int buttonsY = clientH - bottom - button.cy;
  int textH = std::max<int>(0, std::min<int>(room.cy, buttonsY - gap.cy - margin.cy));
  // A text lower than the icon stands beside the icon's middle.
  int textY = margin.cy;
  if (icon && textH < iconSize.cy) textY += (iconSize.cy - textH) / 2;

  MoveWindow(text, textX, textY, room.cx + slack, textH, FALSE);
  if (icon) MoveWindow(icon, margin.cx, margin.cy, iconSize.cx, iconSize.cy, FALSE);
  int x = (clientW - buttonsW) / 2;
  for (HWND b : buttons) {
    MoveWindow(b, x, buttonsY, button.cx, button.cy, FALSE);
    x += step.cx;
  }
  // The new size about the same centre.
  RECT was;
  GetWindowRect(box, &was);
  int w = clientW + frameW, h = clientH + frameH;
  int left = (was.left + was.right - w) / 2, top = (was.top + was.bottom - h) / 2;
  SetWindowPos(box, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  KeepDialogInWorkArea(box);
}

}  // namespace w32c
