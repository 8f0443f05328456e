// The rules for the texts of a dialog's controls, as the controls draw them.
#include <katesting/text_rules.h>

#include <win32/control_texts.h>
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/resources.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace katesting {
namespace {

// Layouts kept as they are given for the dialog, though a rule finds fault with them: module, template,
// control, rule and why.
struct LetPass {
  const char *module;
  const char *dialog;
  int control;
  const char *rule;
  const char *why;
};

const std::vector<LetPass> &LetPasses() {
  static const std::vector<LetPass> cases = {};
  return cases;
}

std::string ClassOf(HWND w) {
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  return cls;
}

DWORD StyleOf(HWND w) { return static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)); }

bool Same(const std::string &a, const char *b) {
  return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// How a control stands in the way of another control's text.
enum class Kind {
  Text,   // paints its whole rectangle behind a text of its own (static text, check box, radio button)
  Box,    // a bordered box: edit, combo box, list, push button
  Lines,  // only frame lines: group box, static frame, tab control
  Cover,  // paints its whole rectangle (images, owner-drawn, spins, child dialogs, other classes)
};

struct Control {
  HWND hwnd;
  std::string name;  // control <id> "<text>"
  Kind kind;
  RECT rect;                // dialog coordinates; a combo box's closed field
  std::vector<RECT> lines;  // frame lines, dialog coordinates
};

struct Text {
  size_t owner;
  std::string what;  // the control and, for a heading, the heading
  RECT ink;          // dialog coordinates, the whole text
  RECT room;
  RECT shown;  // what the control lets be seen of the ink
  int blank;
};

bool Meets(const RECT &a, const RECT &b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool Holds(const RECT &outer, const RECT &inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

RECT Grown(RECT r, int by) {
  InflateRect(&r, by, by);
  return r;
}

HFONT FontOf(HWND w) {
  HFONT f = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
  return f ? f : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The width of a blank and the height of a line of the control's font.
SIZE BlankOf(HWND w) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(w));
  SIZE blank{};
  GetTextExtentPoint32(dc, " ", 1, &blank);
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{std::max<LONG>(1, blank.cx), tm.tmHeight};
}

// The four lines, two pixels wide, of a frame drawn around r.
std::vector<RECT> FrameLines(const RECT &r) {
  return {RECT{r.left, r.top, r.right, r.top + 2}, RECT{r.left, r.top, r.left + 2, r.bottom},
          RECT{r.right - 2, r.top, r.right, r.bottom}, RECT{r.left, r.bottom - 2, r.right, r.bottom}};
}

std::string Quoted(const std::string &text) {
  std::string out = "\"";
  for (char c : text) out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  return out + "\"";
}

std::string NameOf(HWND c) {
  char text[256] = "";
  GetWindowTextA(c, text, sizeof text);
  return "control " + std::to_string(GetDlgCtrlID(c)) + " " + Quoted(text);
}

Control Describe(HWND c, HWND dialog) {
  Control out{c, NameOf(c), Kind::Cover, RectIn(c, dialog), {}};
  std::string cls = ClassOf(c);
  DWORD style = StyleOf(c), exStyle = static_cast<DWORD>(GetWindowLongA(c, GWL_EXSTYLE));
  bool bordered = (style & WS_BORDER) || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  if (Same(cls, "Button")) {
    DWORD type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) {
      out.kind = Kind::Lines;
      RECT frame = out.rect;
      frame.top += BlankOf(c).cy / 2;
      out.lines = FrameLines(frame);
    } else if (type == BS_OWNERDRAW) {
      out.kind = Kind::Cover;
    } else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE)) {
      out.kind = Kind::Box;
    } else {
      out.kind = Kind::Text;
    }
  } else if (Same(cls, "Static")) {
    DWORD type = style & SS_TYPEMASK;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
      out.kind = Kind::Text;
    } else if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME || type == SS_ETCHEDFRAME) {
      out.kind = Kind::Lines;
      out.lines = FrameLines(out.rect);
    } else if (type == SS_ETCHEDHORZ) {
      out.kind = Kind::Lines;
      out.lines = {RECT{out.rect.left, out.rect.top, out.rect.right, out.rect.top + 2}};
    } else if (type == SS_ETCHEDVERT) {
      out.kind = Kind::Lines;
      out.lines = {RECT{out.rect.left, out.rect.top, out.rect.left + 2, out.rect.bottom}};
    }
  } else if (Same(cls, "ComboBox")) {
    out.kind = Kind::Box;
    if ((style & 3) != CBS_SIMPLE) {
      LRESULT field = SendMessageA(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
      if (field > 0) out.rect.bottom = std::min<LONG>(out.rect.bottom, out.rect.top + static_cast<LONG>(field));
    }
  } else if (Same(cls, "Edit") || Same(cls, "ListBox") || Same(cls, WC_LISTVIEW)) {
    out.kind = bordered ? Kind::Box : Kind::Cover;
  } else if (Same(cls, WC_TABCONTROL)) {
    // The tabs stand on the frame of the display area.
    RECT inside{0, 0, out.rect.right - out.rect.left, out.rect.bottom - out.rect.top};
    SendMessageA(c, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inside));
    out.kind = Kind::Lines;
    out.lines = FrameLines(RECT{out.rect.left, std::max(out.rect.top, out.rect.top + inside.top - 4), out.rect.right,
                                out.rect.bottom});
  }
  return out;
}

// The item a closed drop-down list shows, a list's column heading.
std::string ItemText(HWND c, const std::string &cls, int index) {
  char text[256] = "";
  if (Same(cls, "ComboBox")) {
    LRESULT chosen = SendMessageA(c, CB_GETCURSEL, 0, 0);
    if (chosen >= 0 && SendMessageA(c, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0) < LRESULT(sizeof text))
      SendMessageA(c, CB_GETLBTEXT, static_cast<WPARAM>(chosen), reinterpret_cast<LPARAM>(text));
  } else if (Same(cls, WC_LISTVIEW)) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    SendMessageA(c, LVM_GETCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column));
  }
  return text;
}

std::string Side(const RECT &inner, const RECT &outer) {
  std::ostringstream s;
  const char *sep = "";
  auto part = [&](LONG by, const char *where) {
    if (by <= 0) return;
    s << sep << by << " px past its " << where;
    sep = ", ";
  };
  part(inner.right - outer.right, "right");
  part(outer.left - inner.left, "left");
  part(inner.bottom - outer.bottom, "bottom");
  part(outer.top - inner.top, "top");
  return s.str();
}

class Checker {
 public:
  Checker(HWND dialog, const DialogName &name, const TextRuleOptions &options)
      : dialog_(dialog), name_(name), options_(options) {
    GetClientRect(dialog, &client_);
    // A window the user sizes or scrolls shows part of its controls at a time.
    DWORD style = StyleOf(dialog);
    if (style & (WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL))
      client_ = RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    RECT unit{0, 0, 4, 8};
    MapDialogRect(dialog, &unit);
    unit_ = SIZE{std::max<LONG>(1, unit.right / 4), std::max<LONG>(1, unit.bottom / 8)};
  }

  TextFindings Run() {
    for (HWND c = GetWindow(dialog_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (!(StyleOf(c) & WS_VISIBLE)) continue;
      Control d = Describe(c, dialog_);
      if (d.rect.right <= d.rect.left || d.rect.bottom <= d.rect.top) continue;
      controls_.push_back(std::move(d));
      Collect(controls_.size() - 1);
    }
    for (size_t i = 0; i < controls_.size(); ++i) CheckPlace(controls_[i]);
    for (size_t i = 0; i < texts_.size(); ++i) {
      CheckRoom(texts_[i]);
      CheckWay(texts_[i]);
      for (size_t j = i + 1; j < texts_.size(); ++j) CheckNeighbours(texts_[i], texts_[j]);
    }
    return std::move(found_);
  }

 private:
  void Collect(size_t owner) {
    const Control &c = controls_[owner];
    std::string cls = ClassOf(c.hwnd);
    bool list = Same(cls, WC_LISTVIEW);
    RECT room, ink;
    for (int index = 0; W32GetControlTextPlace(c.hwnd, index, &room, &ink); ++index) {
      if (ink.right > ink.left) {
        Text t{owner, c.name, ink, room, ink, BlankOf(c.hwnd).cx};
        MapWindowPoints(c.hwnd, dialog_, reinterpret_cast<POINT *>(&t.ink), 2);
        MapWindowPoints(c.hwnd, dialog_, reinterpret_cast<POINT *>(&t.room), 2);
        if (Same(cls, "ComboBox") || list) t.what += " item " + Quoted(ItemText(c.hwnd, cls, index));
        if (list) t.what = c.name + " heading " + Quoted(ItemText(c.hwnd, cls, index));
        RECT client;
        GetClientRect(c.hwnd, &client);
        MapWindowPoints(c.hwnd, dialog_, reinterpret_cast<POINT *>(&client), 2);
        IntersectRect(&t.shown, &t.ink, &client);
        if (t.shown.right > t.shown.left) texts_.push_back(t);
        else Report(c.hwnd, "room", t.what + " cannot be seen: it lies outside its control");
      }
      if (!list) break;
    }
  }

  // Two controls the template lays over each other, as alternatives the code chooses between: the smaller lies
  // at least half under the larger; of two frames, only two stacked at one place (a frame around other
  // controls lies over them all).
  bool LaidOver(size_t a, size_t b) const {
    if (!options_.overlapPass) return false;
    const RECT &ra = controls_[a].rect, &rb = controls_[b].rect;
    bool framesA = controls_[a].kind == Kind::Lines, framesB = controls_[b].kind == Kind::Lines;
    if (framesA && framesB) return std::abs(ra.left - rb.left) <= 2 * unit_.cx && std::abs(ra.top - rb.top) <= 2 * unit_.cy;
    if (framesA || framesB) return false;
    RECT both;
    if (!IntersectRect(&both, &ra, &rb)) return false;
    auto area = [](const RECT &r) { return static_cast<long>(r.right - r.left) * (r.bottom - r.top); };
    return 2 * area(both) >= std::min(area(ra), area(rb));
  }

  void Report(HWND control, const char *rule, const std::string &what, size_t a = SIZE_MAX, size_t b = SIZE_MAX) {
    std::string line = name_.module + " dialog " + name_.dialog + ": " + what;
    if (a != SIZE_MAX && LaidOver(a, b)) {
      found_.passed.push_back(line + " (laid over each other by the template: the code shows one of the two)");
      return;
    }
    int id = GetDlgCtrlID(control);
    for (const LetPass &p : LetPasses()) {
      if (name_.module == p.module && name_.dialog == p.dialog && id == p.control && std::string(rule) == p.rule) {
        found_.passed.push_back(line + " (" + p.why + ")");
        return;
      }
    }
    found_.faults.push_back(line);
  }

  // Each shown box and frame lies in its dialog (a combo box with its closed field), its border and lines whole;
  // of a text control only its text counts (CheckRoom).
  void CheckPlace(const Control &c) {
    if ((c.kind != Kind::Box && c.kind != Kind::Lines) || Holds(client_, c.rect)) return;
    Report(c.hwnd, "dialog", c.name + " lies outside its dialog: " + Side(c.rect, client_));
  }

  void CheckRoom(const Text &t) {
    const Control &c = controls_[t.owner];
    std::string cls = ClassOf(c.hwnd);
    if (!Holds(t.room, t.ink)) {
      const char *how = Same(cls, "ComboBox") ? " is cut by the arrow or the box: "
                        : Same(cls, WC_LISTVIEW) ? " is cut by its column: "
                                                 : " is cut by its control: ";
      Report(c.hwnd, "room", t.what + how + Side(t.ink, t.room));
    }
    if (Same(cls, WC_LISTVIEW)) {
      RECT list;
      GetClientRect(c.hwnd, &list);
      MapWindowPoints(c.hwnd, dialog_, reinterpret_cast<POINT *>(&list), 2);
      if (!Holds(list, t.ink)) Report(c.hwnd, "room", t.what + " is cut by the list's edge: " + Side(t.ink, list));
    }
    if (!Holds(client_, t.shown)) Report(c.hwnd, "dialog", t.what + " is cut by its dialog: " + Side(t.shown, client_));
  }

  // Nothing of another control stands in a text's way: no frame line or border within a pixel, no control
  // painted over it.
  void CheckWay(const Text &t) {
    const Control &a = controls_[t.owner];
    for (size_t i = 0; i < controls_.size(); ++i) {
      if (i == t.owner) continue;
      const Control &b = controls_[i];
      switch (b.kind) {
        case Kind::Lines:
          for (size_t n = 0; n < b.lines.size(); ++n) {
            const RECT &line = b.lines[n];
            if (!Meets(Grown(line, 1), t.shown)) continue;
            // A control set on a frame's top line as its caption, painted after the frame, covers the line
            // around its text.
            RECT near, around = Grown(t.shown, 1);
            IntersectRect(&near, &line, &around);
            if (n == 0 && i < t.owner && a.kind == Kind::Text && Holds(a.rect, near)) continue;
            Report(a.hwnd, "frame", t.what + " touches a frame line of " + b.name, t.owner, i);
            break;
          }
          break;
        case Kind::Box:
          if (Meets(Grown(b.rect, 1), t.shown))
            Report(a.hwnd, "border", t.what + " touches the border of " + b.name, t.owner, i);
          break;
        case Kind::Cover:
          if (Meets(b.rect, t.shown)) Report(a.hwnd, "covered", t.what + " is drawn over by " + b.name, t.owner, i);
          break;
        case Kind::Text:
          // Painted after the text's control, it paints its background over the text.
          if (i > t.owner && Meets(b.rect, t.shown))
            Report(a.hwnd, "covered", t.what + " is drawn over by " + b.name, t.owner, i);
          break;
      }
    }
  }

  // Two texts on one line stand a blank of the face apart.
  void CheckNeighbours(const Text &t, const Text &u) {
    if (t.owner == u.owner) return;
    LONG over = std::min(t.shown.bottom, u.shown.bottom) - std::max(t.shown.top, u.shown.top);
    if (over <= 0) return;
    LONG gap = std::max(u.shown.left - t.shown.right, t.shown.left - u.shown.right);
    int blank = std::min(t.blank, u.blank);
    if (gap >= blank) return;
    std::string how = gap < 0 ? "runs into " : "stands " + std::to_string(gap) + " px from ";
    Report(controls_[t.owner].hwnd, "neighbour", t.what + " " + how + u.what + " (a blank is " + std::to_string(blank) + " px)",
           t.owner, u.owner);
  }

  HWND dialog_;
  DialogName name_;
  TextRuleOptions options_;
  RECT client_{};
  SIZE unit_{1, 1};  // a dialog unit in pixels
  std::vector<Control> controls_;
  std::vector<Text> texts_;
  TextFindings found_;
};

}  // namespace

RECT RectIn(HWND w, HWND dialog) {
  RECT r;
  GetWindowRect(w, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&r), 2);
  return r;
}

std::string ModuleName(HINSTANCE module) {
  if (!module) return "platform";
  if (module == GetModuleHandle(nullptr)) return "program";
  char path[1024] = "";
  GetModuleFileName(module, path, sizeof path);
  return std::filesystem::path(path).stem().string();
}

DialogName NameOfDialog(HWND dialog) {
  DialogName out{ModuleName(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE))), ""};
  UINT id = 0;
  std::string name;
  if (W32GetDialogTemplateId(dialog, &id, &name)) out.dialog = id ? "#" + std::to_string(id) : name;
  return out;
}

TextFindings CheckDialogTexts(HWND dialog, const DialogName &name, const TextRuleOptions &options) {
  return Checker(dialog, name, options).Run();
}

}  // namespace katesting
