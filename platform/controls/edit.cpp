// The EDIT class: single and multi-line text with selection, limits, read-only, digits only and tab stops.
#include "dialog_internal.h"
#include "edit_clipboard.h"
#include "list_rows.h"

#include <win32/clipboard.h>
#include <win32/utf.h>
#include <win32/window_text.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace w32c {
namespace {

struct EditData : WindowData {
  std::string text;
  size_t anchor = 0, caret = 0;  // selection runs between them
  size_t limit = 0x7FFFFFFE;
  bool limitInLetters = false;  // the limit counts UTF-8 characters, not bytes
  bool modified = false;
  bool focused = false;
  bool dragging = false;
  bool full = false;  // a letter typed was refused at the limit: no more are taken until text is taken out
  // One-level undo: the text and selection before the last change. A run of typed characters, or of
  // Backspace or Delete presses, at one caret is one change.
  std::string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  bool canUndo = false;
  enum class Run { None, Typing, Deleting } run = Run::None;
  std::vector<int> tabStops{32};  // dialog units
  int scrollX = 0;                // single line: pixels scrolled out on the left
  int firstLine = 0;              // multi-line: first visible line
  HFONT font = nullptr;
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool Multi(HWND h) { return (Style(h) & ES_MULTILINE) != 0; }
size_t SelStart(const EditData *d) { return std::min(d->anchor, d->caret); }
size_t SelEnd(const EditData *d) { return std::max(d->anchor, d->caret); }

// Lines of a multi-line edit: start offsets into the text; a line ends at "\r\n" or "\n".
std::vector<size_t> LineStarts(const std::string &t) {
  std::vector<size_t> s{0};
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] == '\n') s.push_back(i + 1);
  return s;
}
size_t LineEnd(const std::string &t, size_t start) {
  size_t e = t.find('\n', start);
  if (e == std::string::npos) return t.size();
  if (e > start && t[e - 1] == '\r') --e;
  return e;
}
// The caret stands between characters: a character of the text (UTF-8, or a byte of the Western code page)
// and a line break "\r\n" are passed, deleted and hit as one.
size_t CharStart(const std::string &t, size_t pos) { return W32TextCharStart(t.data(), t.size(), pos); }
size_t Letters(const std::string &t) { return W32Utf8Letters(t.data(), t.size()); }
size_t NextChar(const std::string &t, size_t pos) {
  if (pos >= t.size()) return t.size();
  if (t[pos] == '\r' && pos + 1 < t.size() && t[pos + 1] == '\n') return pos + 2;
  W32DecodeText(t.data(), t.size(), &pos);
  return pos;
}
size_t PrevChar(const std::string &t, size_t pos) {
  if (pos == 0) return 0;
  if (pos >= 2 && t[pos - 1] == '\n' && t[pos - 2] == '\r') return pos - 2;
  return CharStart(t, pos - 1);
}

int LineOf(const std::vector<size_t> &starts, size_t pos) {
  auto it = std::upper_bound(starts.begin(), starts.end(), pos);
  return static_cast<int>(it - starts.begin()) - 1;
}

// Width in pixels of text[from, to) on a line, tabs expanded to the tab stops.
int Extent(HWND h, EditData *d, HDC dc, const std::string &t, size_t from, size_t to) {
  int x = 0;
  size_t seg = from;
  int unit = 0, height = 0;  // tab stops are in dialog template units: 4 to a unit
  BaseUnitsOf(d->font ? d->font : DefaultFont(), &unit, &height);
  for (size_t i = from; i <= to; ++i) {
    if (i == to || t[i] == '\t') {
      SIZE s{0, 0};
      if (i > seg) GetTextExtentPoint32(dc, t.c_str() + seg, static_cast<int>(i - seg), &s);
      x += s.cx;
      if (i < to) {
        int next = 0;
        bool found = false;
        for (int stop : d->tabStops) {
          int px = Scale(stop, unit, 4);
          if (d->tabStops.size() == 1) {
            next = px > 0 ? (x / px + 1) * px : x;
            found = true;
            break;
          }
          if (px > x) {
            next = px;
            found = true;
            break;
          }
        }
        x = found ? next : x + unit;
      }
      seg = i + 1;
    }
  }
  (void)h;
  return x;
}

struct MeasureDc {
  HDC dc;
  HGDIOBJ old;
  explicit MeasureDc(HFONT f) : dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, f ? f : DefaultFont())) {}
  ~MeasureDc() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
};

RECT TextArea(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  InflateRect(&r, -1, 0);
  if (!Multi(h)) r.top += 1;
  return r;
}

// The text offset nearest to a client point.
size_t HitText(HWND h, EditData *d, POINT p) {
  MeasureDc m(d->font);
  RECT area = TextArea(h);
  size_t start = 0, end = d->text.size();
  int x0 = area.left - d->scrollX;
  if (Multi(h)) {
    auto starts = LineStarts(d->text);
    int line = d->firstLine + (p.y - area.top) / std::max(1, LineHeight(d->font));
    line = std::clamp(line, 0, static_cast<int>(starts.size()) - 1);
    start = starts[static_cast<size_t>(line)];
    end = LineEnd(d->text, start);
    x0 = area.left;
  }
  size_t best = start;
  int bestDist = 1 << 30;
  for (size_t i = start; i <= end; i = i < end ? NextChar(d->text, i) : end + 1) {
    int x = x0 + Extent(h, d, m.dc, d->text, start, i);
    int dist = std::abs(x - p.x);
    if (dist < bestDist) {
      bestDist = dist;
      best = i;
    }
  }
  return best;
}

// Multi-line: the lines the text area shows at once.
int VisibleLines(HWND h, EditData *d) {
  RECT area = TextArea(h);
  return std::max(1, static_cast<int>(area.bottom - area.top) / std::max(1, LineHeight(d->font)));
}

// Multi-line: the vertical scroll bar, where the style has one, follows the first visible line.
void UpdateScrollBar(HWND h, EditData *d) {
  if (Multi(h) && (Style(h) & WS_VSCROLL))
    SetRowScrollBar(h, d->firstLine, VisibleLines(h, d), static_cast<int>(LineStarts(d->text).size()), TRUE);
}

// Multi-line: shows the text from `line` on, as far as the text reaches.
void ScrollToLine(HWND h, EditData *d, int line) {
  line = ClampTopRow(line, VisibleLines(h, d), static_cast<int>(LineStarts(d->text).size()));
  if (line == d->firstLine) return;
  d->firstLine = line;
  UpdateScrollBar(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

void ScrollToCaret(HWND h, EditData *d) {
  RECT area = TextArea(h);
  if (Multi(h)) {
    auto starts = LineStarts(d->text);
    int line = LineOf(starts, d->caret);
    int visible = VisibleLines(h, d);
    if (line < d->firstLine) d->firstLine = line;
    if (line >= d->firstLine + visible) d->firstLine = line - visible + 1;
    UpdateScrollBar(h, d);
    return;
  }
  MeasureDc m(d->font);
  int x = Extent(h, d, m.dc, d->text, 0, d->caret);
  int width = area.right - area.left;
  if (x - d->scrollX > width - 1) d->scrollX = x - width + 1;
  if (x < d->scrollX) d->scrollX = x;
  // No more is scrolled off on the left than the text's end needs: a text that fits shows from its first
  // letter, a shorter one put over a long one is not left scrolled away.
  const int whole = Extent(h, d, m.dc, d->text, 0, d->text.size());
  d->scrollX = std::min(d->scrollX, std::max(0, whole - width + 1));
  if (d->scrollX < 0) d->scrollX = 0;
}

void Changed(HWND h, EditData *d) {
  d->modified = true;
  ScrollToCaret(h, d);
  NotifyCommand(h, EN_UPDATE);
  InvalidateRect(h, nullptr, TRUE);
  NotifyCommand(h, EN_CHANGE);
}

// How a text over the selection takes the limit: a program's (EM_REPLACESEL) is cut to what fits, what the user
// types or pastes is taken whole or not at all.
enum class Fit { Cut, Whole };

// Replaces the selection by `s`, within the text limit; returns false (and sends EN_MAXTEXT) when cut or
// refused. A letter typed that does not fit is refused, and so is every later letter or paste until text is
// taken out of the field: what the field holds is never other than what was typed. The change continues the
// undo record of a run of the same kind that ended at the caret, else it starts a new one.
bool ReplaceSelection(HWND h, EditData *d, std::string s, EditData::Run run = EditData::Run::None,
                      Fit fit = Fit::Cut) {
  DWORD style = Style(h);
  if (style & ES_UPPERCASE) std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  if (style & ES_LOWERCASE) std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (!Multi(h)) {
    size_t nl = s.find_first_of("\r\n");
    if (nl != std::string::npos) s.resize(nl);
  }
  size_t a = SelStart(d), b = SelEnd(d);
  // What fits, in the limit's own measure, and how many bytes of s that is.
  const size_t kept = d->limitInLetters ? Letters(d->text) - Letters(d->text.substr(a, b - a)) : d->text.size() - (b - a);
  size_t room = d->limit > kept ? d->limit - kept : 0;
  if (d->limitInLetters) room = W32Utf8LettersBytes(s.data(), s.size(), room);
  bool cut = s.size() > room;
  const bool refused = fit == Fit::Whole && !s.empty() && (cut || (d->full && a == b));
  if (refused) {
    if (run == EditData::Run::Typing) d->full = true;
    NotifyCommand(h, EN_MAXTEXT);
    return false;
  }
  if (cut) s.resize(CharStart(s, room));  // a character that does not fit whole is left out
  if (cut && s.empty() && a == b) {
    NotifyCommand(h, EN_MAXTEXT);
    return false;
  }
  bool continues = run != EditData::Run::None && d->run == run && d->canUndo;
  if (!continues) {
    d->undoText = d->text;
    d->undoAnchor = d->anchor;
    d->undoCaret = d->caret;
    d->canUndo = true;
  }
  if (s.size() < b - a) d->full = false;
  d->text.replace(a, b - a, s);
  d->anchor = d->caret = a + s.size();
  d->run = run;
  Changed(h, d);
  if (cut) NotifyCommand(h, EN_MAXTEXT);
  return !cut;
}

// Undo: the text and selection before the last change come back; undone again, the change is made again.
void Undo(HWND h, EditData *d) {
  d->full = false;
  std::swap(d->text, d->undoText);
  std::swap(d->anchor, d->undoAnchor);
  std::swap(d->caret, d->undoCaret);
  d->anchor = std::min(d->anchor, d->text.size());
  d->caret = std::min(d->caret, d->text.size());
  d->run = EditData::Run::None;
  Changed(h, d);
}

void MoveCaret(HWND h, EditData *d, size_t pos, bool extend) {
  d->run = EditData::Run::None;  // typing elsewhere is another change
  d->caret = std::min(pos, d->text.size());
  if (!extend) d->anchor = d->caret;
  ScrollToCaret(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

bool ReadOnly(HWND h) { return (Style(h) & ES_READONLY) != 0; }
bool Password(HWND h) { return (Style(h) & ES_PASSWORD) != 0; }
bool HasSelection(const EditData *d) { return d->anchor != d->caret; }

// The selection to the clipboard; a password's letters never leave the field.
void Copy(HWND h, EditData *d) {
  if (!HasSelection(d) || Password(h)) return;
  PutClipboardText(h, d->text.substr(SelStart(d), SelEnd(d) - SelStart(d)));
}

void Cut(HWND h, EditData *d) {
  if (!HasSelection(d) || Password(h) || ReadOnly(h)) return;
  Copy(h, d);
  ReplaceSelection(h, d, "");
}

// The clipboard's text over the selection, whole or not at all (a single-line field takes its first line); a
// field of digits takes only digits.
void Paste(HWND h, EditData *d) {
  std::string text;
  if (ReadOnly(h) || !TakeClipboardText(h, &text) || text.empty()) return;
  if (!Multi(h)) text.resize(std::min(text.size(), text.find_first_of("\r\n")));
  if ((Style(h) & ES_NUMBER) && text.find_first_not_of("0123456789") != std::string::npos) {
    MessageBeep(0);
    return;
  }
  if (!ReplaceSelection(h, d, text, EditData::Run::None, Fit::Whole)) MessageBeep(0);
}

void ShortcutMenu(HWND h, EditData *d, LPARAM at) {
  if (GetFocus() != h) SetFocus(h);
  const bool writable = !ReadOnly(h) && IsWindowEnabled(h);
  EditMenuState state{};
  state.canUndo = writable && d->canUndo;
  state.canCut = writable && HasSelection(d) && !Password(h);
  state.canCopy = HasSelection(d) && !Password(h);
  state.canPaste = writable && IsClipboardFormatAvailable(CF_TEXT);
  state.canDelete = writable && HasSelection(d);
  state.canSelectAll = !d->text.empty() && SelEnd(d) - SelStart(d) < d->text.size();
  const UINT chosen = TrackEditMenu(h, POINT{GET_X_LPARAM(at), GET_Y_LPARAM(at)}, state);
  if (chosen == EM_SETSEL) SendMessageA(h, EM_SETSEL, 0, -1);
  else if (chosen) SendMessageA(h, chosen, 0, 0);
}

void DrawLine(HWND h, EditData *d, HDC dc, const std::string &t, size_t start, size_t end, int x0, int y,
              COLORREF text, COLORREF back) {
  size_t a = std::clamp(SelStart(d), start, end), b = std::clamp(SelEnd(d), start, end);
  bool showSel = d->focused || (Style(h) & ES_NOHIDESEL);
  auto drawPart = [&](size_t from, size_t to, COLORREF fg, COLORREF bg, bool fill) {
    if (from >= to) return;
    int xa = x0 + Extent(h, d, dc, t, start, from);
    int xb = x0 + Extent(h, d, dc, t, start, to);
    if (fill) FillSolid(dc, RECT{xa, y, xb, y + LineHeight(d->font)}, bg);
    SetTextColor(dc, fg);
    // Draw segment by segment so tabs land on their stops.
    size_t seg = from;
    for (size_t i = from; i <= to; ++i) {
      if (i == to || t[i] == '\t') {
        if (i > seg) TextOut(dc, x0 + Extent(h, d, dc, t, start, seg), y, t.c_str() + seg, static_cast<int>(i - seg));
        seg = i + 1;
      }
    }
  };
  (void)back;
  if (!showSel || a == b) {
    drawPart(start, end, text, 0, false);
  } else {
    drawPart(start, a, text, 0, false);
    drawPart(a, b, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT), true);
    drawPart(b, end, text, 0, false);
  }
}

void PaintEdit(HWND h, EditData *d, HDC dc, const RECT &client) {
  DWORD style = Style(h);
  bool grey = (style & ES_READONLY) || !IsWindowEnabled(h);
  HBRUSH bg = ControlColour(h, dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  FillRect(dc, &client, bg);
  COLORREF textColour = IsWindowEnabled(h) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  HGDIOBJ of = SelectObject(dc, d->font ? d->font : DefaultFont());
  SetBkMode(dc, TRANSPARENT);
  RECT area = TextArea(h);
  int lh = LineHeight(d->font);
  std::string shown = d->text;
  if (style & ES_PASSWORD) shown.assign(d->text.size(), '*');
  int caretX = -1, caretY = 0;
  if (Multi(h)) {
    auto starts = LineStarts(shown);
    for (size_t i = static_cast<size_t>(d->firstLine); i < starts.size(); ++i) {
      int y = area.top + static_cast<int>(i - static_cast<size_t>(d->firstLine)) * lh;
      if (y >= area.bottom) break;
      size_t s = starts[i], e = LineEnd(shown, s);
      int width = Extent(h, d, dc, shown, s, e);
      int x0 = area.left;
      if ((style & 3) == ES_CENTER) x0 += (area.right - area.left - width) / 2;
      if ((style & 3) == ES_RIGHT) x0 = area.right - width;
      DrawLine(h, d, dc, shown, s, e, x0, y, textColour, 0);
      if (d->caret >= s && d->caret <= e) {
        caretX = x0 + Extent(h, d, dc, shown, s, d->caret);
        caretY = y;
      }
    }
  } else {
    int width = Extent(h, d, dc, shown, 0, shown.size());
    int x0 = area.left - d->scrollX;
    if ((style & 3) == ES_CENTER && width < area.right - area.left) x0 = area.left + (area.right - area.left - width) / 2;
    if ((style & 3) == ES_RIGHT && width < area.right - area.left) x0 = area.right - width;
    int y = area.top;
    DrawLine(h, d, dc, shown, 0, shown.size(), x0, y, textColour, 0);
    caretX = x0 + Extent(h, d, dc, shown, 0, d->caret);
    caretY = y;
  }
  // The caret stands at the pen position of the character at its place; before the first character of a line
  // it stands in the margin, left of the text, so that it never draws over the first letter.
  if (d->focused && caretX >= 0 && d->anchor == d->caret) {
    if (caretX <= area.left) caretX = std::max<int>(client.left, area.left - 1);
    RECT c{caretX, caretY, caretX + 1, caretY + lh};
    FillSolid(dc, c, GetSysColor(COLOR_WINDOWTEXT));
  }
  SelectObject(dc, of);
}

bool IsInCombo(HWND h) {
  char cls[32] = {};
  HWND p = GetParent(h);
  return p && GetClassNameA(p, cls, sizeof cls) && EqualNoCase(cls, "ComboBox");
}

void KeyDown(HWND h, EditData *d, WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const std::string &t = d->text;
  auto starts = LineStarts(t);
  int line = LineOf(starts, d->caret);
  size_t lineStart = starts[static_cast<size_t>(line)];
  switch (key) {
    case VK_LEFT:
      if (!shift && d->anchor != d->caret) return MoveCaret(h, d, SelStart(d), false);
      if (d->caret > 0) {
        size_t p = PrevChar(t, d->caret);
        if (ctrl) {
          while (p > 0 && std::isspace(static_cast<unsigned char>(t[p]))) --p;
          while (p > 0 && !std::isspace(static_cast<unsigned char>(t[p - 1]))) --p;
        }
        MoveCaret(h, d, p, shift);
      } else if (!shift) {
        MoveCaret(h, d, 0, false);
      }
      return;
    case VK_RIGHT:
      if (!shift && d->anchor != d->caret) return MoveCaret(h, d, SelEnd(d), false);
      if (d->caret < t.size()) {
        size_t p = NextChar(t, d->caret);
        if (ctrl) {
          while (p < t.size() && !std::isspace(static_cast<unsigned char>(t[p]))) ++p;
          while (p < t.size() && std::isspace(static_cast<unsigned char>(t[p]))) ++p;
        }
        MoveCaret(h, d, p, shift);
      }
      return;
    case VK_HOME: return MoveCaret(h, d, ctrl || !Multi(h) ? 0 : lineStart, shift);
    case VK_END: return MoveCaret(h, d, ctrl || !Multi(h) ? t.size() : LineEnd(t, lineStart), shift);
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN: {
      if (!Multi(h)) return;
      // Page Up and Page Down move the caret and the text shown by the lines the text area shows.
      const int page = key == VK_PRIOR || key == VK_NEXT ? VisibleLines(h, d) : 1;
      const int step = key == VK_UP || key == VK_PRIOR ? -page : page;
      const int count = static_cast<int>(starts.size());
      int target = page > 1 ? std::clamp(line + step, 0, count - 1) : line + step;
      if (target < 0 || target >= count) return;
      if (page > 1) ScrollToLine(h, d, d->firstLine + step);
      size_t column = d->caret - lineStart;
      size_t s = starts[static_cast<size_t>(target)];
      return MoveCaret(h, d, CharStart(t, std::min(s + column, LineEnd(t, s))), shift);
    }
    case VK_INSERT:
      if (ctrl && !shift) Copy(h, d);
      if (shift && !ctrl) Paste(h, d);
      return;
    case VK_DELETE:
      if (shift && !ctrl) return Cut(h, d);
      if (Style(h) & ES_READONLY) return;
      if (d->anchor == d->caret) {
        if (d->caret >= t.size()) return;
        d->anchor = NextChar(t, d->caret);
      }
      ReplaceSelection(h, d, "", EditData::Run::Deleting);
      return;
  }
}

void Char(HWND h, EditData *d, WPARAM ch) {
  DWORD style = Style(h);
  if (ch == 1) {  // Ctrl+A
    d->anchor = 0;
    MoveCaret(h, d, d->text.size(), true);
    return;
  }
  if (ch == 3) return Copy(h, d);  // Ctrl+C
  if (style & ES_READONLY) return;
  if (ch == 0x18) return Cut(h, d);    // Ctrl+X
  if (ch == 0x16) return Paste(h, d);  // Ctrl+V
  if (ch == 0x1A) {  // Ctrl+Z
    if (d->canUndo) Undo(h, d);
    return;
  }
  if (ch == VK_BACK) {
    if (d->anchor == d->caret) {
      if (d->caret == 0) return;
      d->anchor = PrevChar(d->text, d->caret);
    }
    ReplaceSelection(h, d, "", EditData::Run::Deleting);
    return;
  }
  if (ch == '\r') {
    if (Multi(h)) ReplaceSelection(h, d, "\r\n", EditData::Run::None, Fit::Whole);
    return;
  }
  if (ch == '\t') {
    if (Multi(h) && !IsInCombo(h)) ReplaceSelection(h, d, "\t", EditData::Run::None, Fit::Whole);
    return;
  }
  // WM_CHAR gives a whole character (any of Unicode's); the text holds it in UTF-8.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || (ch >= 0xD800 && ch < 0xE000) || ch > 0x10FFFF) return;
  if ((style & ES_NUMBER) && (ch < '0' || ch > '9')) {
    MessageBeep(0);
    return;
  }
  std::string typed;
  W32AppendUtf8(typed, static_cast<char32_t>(ch));
  ReplaceSelection(h, d, typed, EditData::Run::Typing, Fit::Whole);
}

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  EditData *d = EnsureData<EditData>(h);
  LRESULT fr;
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) return fr;
  switch (msg) {
    case WM_CREATE: {
      auto *cs = reinterpret_cast<CREATESTRUCTA *>(lParam);
      d->text = cs && cs->lpszName ? cs->lpszName : "";
      if (!Multi(h)) {
        size_t nl = d->text.find_first_of("\r\n");
        if (nl != std::string::npos) d->text.resize(nl);
      }
      return 0;
    }
    case WM_SETTEXT: {
      d->text = lParam ? reinterpret_cast<const char *>(lParam) : "";
      d->anchor = d->caret = 0;
      d->scrollX = 0;
      d->firstLine = 0;
      UpdateScrollBar(h, d);
      d->modified = false;
      d->canUndo = false;
      d->full = false;
      d->run = EditData::Run::None;
      DefWindowProcA(h, msg, wParam, lParam);
      InvalidateRect(h, nullptr, TRUE);
      if (!Multi(h)) {
        NotifyCommand(h, EN_UPDATE);
        NotifyCommand(h, EN_CHANGE);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      const size_t n = W32TextFitLength(d->text.data(), d->text.size(), static_cast<size_t>(wParam) - 1);
      std::copy_n(d->text.data(), n, reinterpret_cast<char *>(lParam));
      reinterpret_cast<char *>(lParam)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(d->text.size());
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintEdit(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      auto *m = reinterpret_cast<MSG *>(lParam);
      if (Multi(h) && m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && (Style(h) & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
      // A combo box's field keeps the keys the combo box keeps (Enter and Escape close its dropped list).
      if (IsInCombo(h)) code |= SendMessageA(GetParent(h), WM_GETDLGCODE, wParam, lParam) & DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETFOCUS:
      d->focused = true;
      InvalidateRect(h, nullptr, TRUE);
      NotifyCommand(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      InvalidateRect(h, nullptr, TRUE);
      NotifyCommand(h, EN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != h) SetFocus(h);
      MoveCaret(h, d, HitText(h, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), (wParam & MK_SHIFT) != 0);
      d->dragging = true;
      SetCapture(h);
      return 0;
    case WM_MOUSEMOVE:
      if (d->dragging) MoveCaret(h, d, HitText(h, d, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
      return 0;
    case WM_LBUTTONUP:
      if (d->dragging) {
        d->dragging = false;
        ReleaseCapture();
      }
      return 0;
    case WM_KEYDOWN:
      if (IsInCombo(h) && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_PRIOR || wParam == VK_NEXT ||
                           wParam == VK_F4 || wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        return SendMessageA(GetParent(h), msg, wParam, lParam);
      }
      KeyDown(h, d, wParam);
      return 0;
    case WM_SYSKEYDOWN:  // Alt+Down and Alt+Up in a combo box's field drop and close its list
      if (IsInCombo(h) && (wParam == VK_UP || wParam == VK_DOWN)) return SendMessageA(GetParent(h), msg, wParam, lParam);
      break;
    case WM_CHAR: Char(h, d, wParam); return 0;
    case WM_MOUSEWHEEL:  // a combo box's field: the wheel is the list's
      if (IsInCombo(h)) return SendMessageA(GetParent(h), msg, wParam, lParam);
      if (!Multi(h)) break;
      ScrollToLine(h, d, d->firstLine - WheelRows(wParam));
      return 0;
    case WM_VSCROLL:
      if (!Multi(h)) break;
      ScrollToLine(h, d,
                   RequestedTopRow(wParam, d->firstLine, VisibleLines(h, d), static_cast<int>(LineStarts(d->text).size())));
      return 0;
    case WM_SIZE:
      UpdateScrollBar(h, d);
      break;
    case EM_GETSEL: {
      DWORD a = static_cast<DWORD>(SelStart(d)), b = static_cast<DWORD>(SelEnd(d));
      if (wParam) *reinterpret_cast<DWORD *>(wParam) = a;
      if (lParam) *reinterpret_cast<DWORD *>(lParam) = b;
      return MAKELONG(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
    }
    case EM_SETSEL: {
      long a = static_cast<long>(static_cast<int>(wParam)), b = static_cast<long>(static_cast<int>(lParam));
      long n = static_cast<long>(d->text.size());
      if (a == -1) {
        d->anchor = d->caret;
      } else {
        if (b < 0 || b > n) b = n;
        if (a < 0 || a > n) a = n;
        d->anchor = static_cast<size_t>(a);
        d->caret = static_cast<size_t>(b);
      }
      d->run = EditData::Run::None;
      ScrollToCaret(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case EM_REPLACESEL:
      // With fCanUndo the replacement is the change an undo takes back; without it nothing can be undone.
      ReplaceSelection(h, d, lParam ? reinterpret_cast<const char *>(lParam) : "");
      if (!wParam) d->canUndo = false;
      return 0;
    case EM_LIMITTEXT:
    case EM_LIMITLETTERS:
      d->limit = wParam ? wParam : 0x7FFFFFFE;
      d->limitInLetters = msg == EM_LIMITLETTERS;
      d->full = false;
      return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(d->limit);
    case EM_SETREADONLY: {
      DWORD s = Style(h);
      SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(wParam ? s | ES_READONLY : s & ~ES_READONLY));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETMODIFY: return d->modified;
    case EM_SETMODIFY: d->modified = wParam != 0; return 0;
    case EM_CANUNDO: return d->canUndo;
    case EM_EMPTYUNDOBUFFER: d->canUndo = false; return 0;
    case EM_UNDO:
    case WM_UNDO:
      // A single-line edit answers TRUE whatever it did, a multi-line one whether it undid something.
      if (d->canUndo) Undo(h, d);
      else if (Multi(h)) return FALSE;
      return TRUE;
    case WM_CLEAR:
      if (!(Style(h) & ES_READONLY) && d->anchor != d->caret) ReplaceSelection(h, d, "");
      return 0;
    case WM_COPY: Copy(h, d); return 0;
    case WM_CUT: Cut(h, d); return 0;
    case WM_PASTE: Paste(h, d); return 0;
    case WM_RBUTTONDOWN:
      if (GetFocus() != h) SetFocus(h);
      return 0;
    case WM_CONTEXTMENU: ShortcutMenu(h, d, lParam); return 0;
    case EM_GETLINECOUNT: return Multi(h) ? static_cast<LRESULT>(LineStarts(d->text).size()) : 1;
    case EM_LINEINDEX: {
      auto starts = LineStarts(d->text);
      long line = static_cast<long>(static_cast<int>(wParam));
      if (line < 0) line = LineOf(starts, d->caret);
      if (line >= static_cast<long>(starts.size())) return -1;
      return static_cast<LRESULT>(starts[static_cast<size_t>(line)]);
    }
    case EM_LINEFROMCHAR: {
      auto starts = LineStarts(d->text);
      long pos = static_cast<long>(static_cast<int>(wParam));
      return LineOf(starts, pos < 0 ? d->caret : std::min(static_cast<size_t>(pos), d->text.size()));
    }
    case EM_LINELENGTH: {
      auto starts = LineStarts(d->text);
      long pos = static_cast<long>(static_cast<int>(wParam));
      if (pos < 0) return static_cast<LRESULT>(d->text.size() - (SelEnd(d) - SelStart(d)));
      size_t s = starts[static_cast<size_t>(LineOf(starts, std::min(static_cast<size_t>(pos), d->text.size())))];
      return static_cast<LRESULT>(LineEnd(d->text, s) - s);
    }
    case EM_GETLINE: {
      auto starts = LineStarts(d->text);
      if (wParam >= starts.size() || !lParam) return 0;
      size_t s = starts[wParam], e = LineEnd(d->text, s);
      WORD room = *reinterpret_cast<WORD *>(lParam);
      size_t n = std::min<size_t>(room, e - s);
      std::copy_n(d->text.data() + s, n, reinterpret_cast<char *>(lParam));
      return static_cast<LRESULT>(n);  // the copied line is not terminated, as documented
    }
    case EM_SETTABSTOPS: {
      d->tabStops.clear();
      const int *stops = reinterpret_cast<const int *>(lParam);
      if (wParam == 0) d->tabStops.push_back(32);
      else if (wParam == 1 && stops) d->tabStops.push_back(stops[0]);
      else if (stops) d->tabStops.assign(stops, stops + wParam);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_SCROLLCARET: ScrollToCaret(h, d); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case EM_GETFIRSTVISIBLELINE: return Multi(h) ? d->firstLine : 0;
    case EM_LINESCROLL:
      if (!Multi(h)) return FALSE;
      d->firstLine = std::clamp(d->firstLine + static_cast<int>(lParam), 0,
                                static_cast<int>(LineStarts(d->text).size()) - 1);
      UpdateScrollBar(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case EM_GETRECT:
      if (lParam) *reinterpret_cast<RECT *>(lParam) = TextArea(h);
      return 0;
    case WM_NCDESTROY: {
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

void RegisterEditClass() { RegisterClassOnce("Edit", EditProc, CS_DBLCLKS, nullptr, IDC_IBEAM); }

}  // namespace w32c
