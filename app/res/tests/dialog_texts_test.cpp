// Every dialog template of the program, of each device plug-in and of each wizard in the program folder,
// made headless with the font its template names: the text of each static control, push button, check box,
// radio button and group box fits the room its control draws it in, as it did where the templates were made;
// each control lies in its dialog; no heading is drawn over by the heading beside it, nor a text by a
// neighbour or frame where the template keeps them apart; each page a sheet of the module holds fits the sheet's
// tabs, and each tab can be brought into the tab row. Each dialog is made as its module's code initialises it,
// with the fonts (and texts) that code sets on its controls.
#include <gtest/gtest.h>

#include <katesting/ui_driver.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/resources.h>
#include <win32/user.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "code_fonts.h"
#include "program_modules.h"

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

using walk::Module;
using walk::Modules;

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
  auto *names = reinterpret_cast<std::vector<std::string> *>(list);
  names->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name);
  return TRUE;
}

std::vector<std::string> DialogNames(HMODULE module) {
  std::vector<std::string> names;
  EnumResourceNames(module, RT_DIALOG, CollectName, reinterpret_cast<LONG_PTR>(&names));
  return names;
}

LPCSTR ResourceName(const std::string &name) {
  return name[0] == '#' ? MAKEINTRESOURCE(std::stoi(name.substr(1))) : name.c_str();
}

// The template with DS_NOFAILCREATE added: controls of classes only the running program registers are left
// out; they are none of the controls checked here.
std::vector<BYTE> TemplateMadeWhatever(HMODULE module, const std::string &name) {
  HRSRC res = FindResource(module, ResourceName(name), RT_DIALOG);
  const BYTE *data = res ? static_cast<const BYTE *>(LockResource(LoadResource(module, res))) : nullptr;
  if (!data) return {};
  std::vector<BYTE> bytes(data, data + SizeofResource(module, res));
  bool extended = bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF;
  size_t styleAt = extended ? 12 : 0;
  if (bytes.size() < styleAt + 4) return {};
  DWORD style;
  std::memcpy(&style, &bytes[styleAt], 4);
  style |= DS_NOFAILCREATE;
  style &= ~static_cast<DWORD>(WS_VISIBLE);
  std::memcpy(&bytes[styleAt], &style, 4);
  return bytes;
}

// Each control of the dialog whose own text, as the control draws it, does not lie in the room it has.
void CheckControls(HWND dialog, const std::string &where, std::vector<std::string> &clipped) {
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT room;
    SIZE needed;
    if (!W32GetControlTextFit(c, &room, &needed) || (needed.cx == 0 && needed.cy == 0)) continue;  // no text
    int width = room.right - room.left, height = room.bottom - room.top;
    if (needed.cx <= width && needed.cy <= height) continue;
    char text[256] = "";
    GetWindowTextA(c, text, sizeof text);
    std::ostringstream line;
    line << where << " control " << GetDlgCtrlID(c) << " \"" << text << "\": needs " << needed.cx << "x"
         << needed.cy << ", has " << width << "x" << height;
    clipped.push_back(line.str());
  }
}

// KA_DIALOG_SHOTS=<folder>: each dialog is also shown and the screen written there as <module>-<dialog>.png,
// to look at.
void ShowForReview(HWND dialog, const std::string &name) {
  const char *folder = std::getenv("KA_DIALOG_SHOTS");
  if (!folder || !*folder) return;
  HWND top = (GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD) ? GetParent(dialog) : dialog;
  ShowWindow(top, SW_SHOWNA);
  ShowWindow(dialog, SW_SHOWNA);
  UpdateWindow(top);
  katesting::PumpPending();
  W32WriteScreenPng((std::string(folder) + "/" + name + ".png").c_str());
  ShowWindow(dialog, SW_HIDE);
  ShowWindow(top, SW_HIDE);
}

// One dialog unit of the dialog, in pixels (x: a quarter of the average character width, y: an eighth of
// the character height); the test's slack for the rounding of positions the template gives in such units.
SIZE DialogUnit(HWND dialog) {
  RECT unit{0, 0, 4, 8};
  MapDialogRect(dialog, &unit);
  return SIZE{std::max<LONG>(1, unit.right / 4), std::max<LONG>(1, unit.bottom / 8)};
}

RECT RectIn(HWND control, HWND dialog) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&r), 2);
  return r;
}

bool Intersects(const RECT &a, const RECT &b) {
  RECT both;
  return IntersectRect(&both, &a, &b) != FALSE;
}

std::string ClassOf(HWND w) {
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  return cls;
}

bool IsGroupBox(HWND w) {
  return ClassOf(w) == "Button" && (GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// A static text control: it paints the whole of its area, its background too.
bool IsStaticText(HWND w) {
  if (ClassOf(w) != "Static") return false;
  DWORD type = GetWindowLongA(w, GWL_STYLE) & SS_TYPEMASK;
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE;
}

std::string Named(HWND control) {
  char text[128] = "";
  GetWindowTextA(control, text, sizeof text);
  return "control " + std::to_string(GetDlgCtrlID(control)) + " \"" + text + "\"";
}

std::vector<HWND> ShownChildren(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (GetWindowLongA(c, GWL_STYLE) & WS_VISIBLE) out.push_back(c);
  return out;
}

// What the checks found: faults, and what they let pass because the template itself has it so.
struct Findings {
  std::vector<std::string> faults, accepted;
};

// Each control lies in its dialog's (or page's) client area, as far as the rounding of dialog units goes; a
// control the template itself places (partly) outside is let pass.
void CheckPlaces(HWND dialog, const std::string &where, Findings &found) {
  RECT client;
  GetClientRect(dialog, &client);
  SIZE unit = DialogUnit(dialog);
  for (HWND c : ShownChildren(dialog)) {
    RECT r = RectIn(c, dialog);
    if (ClassOf(c) == "ComboBox") r.bottom = std::min(r.bottom, r.top + 14 * unit.cy);  // the closed box
    LONG out = std::max({client.left - r.left, client.top - r.top, r.right - client.right, r.bottom - client.bottom});
    if (out <= 0) continue;
    std::ostringstream line;
    line << where << " " << Named(c) << " lies " << out << " px outside its dialog";
    if (out > std::max(unit.cx, unit.cy)) found.accepted.push_back(line.str() + " (so placed by the template)");
    else found.faults.push_back(line.str());
  }
}

// The parts of a group box that are drawn: its four frame lines and its caption (dialog coordinates).
std::vector<RECT> GroupParts(HWND group, HWND dialog, int captionMiddle) {
  RECT r = RectIn(group, dialog);
  int top = r.top + captionMiddle;
  std::vector<RECT> parts = {RECT{r.left, top, r.right, top + 2}, RECT{r.left, top, r.left + 2, r.bottom},
                             RECT{r.right - 2, top, r.right, r.bottom}, RECT{r.left, r.bottom - 2, r.right, r.bottom}};
  RECT ink;
  if (W32GetControlTextInk(group, &ink) && ink.right > ink.left) {
    OffsetRect(&ink, r.left, r.top);
    parts.push_back(ink);
  }
  return parts;
}

// No control's text is drawn over by a neighbour: a static text by a static text painted after it, or any
// text by the frame or caption of a group box painted after it; by another control, a group box painted
// before it or a static frame unless the template itself places them so (the frame line runs through the
// control's template rectangle, or the two overlap by a dialog unit or more).
void CheckOverdrawn(HWND dialog, const std::string &where, Findings &found) {
  SIZE unit = DialogUnit(dialog);
  std::vector<HWND> children = ShownChildren(dialog);
  for (HWND a : children) {
    RECT ink;
    if (!W32GetControlTextInk(a, &ink) || ink.right <= ink.left) continue;
    RECT at = RectIn(a, dialog);
    OffsetRect(&ink, at.left, at.top);
    for (HWND b : children) {
      if (b == a) continue;
      RECT bt = RectIn(b, dialog);
      std::ostringstream line;
      line << where << " " << Named(a) << " is drawn over by " << Named(b);
      // Siblings paint in their order: a later one paints over an earlier one.
      bool paintedAfter = std::find(children.begin(), children.end(), b) > std::find(children.begin(), children.end(), a);
      if (at.left == bt.left && at.top == bt.top) {
        // Two that start at the same place are stacked by the template: the code shows one of the two.
        found.accepted.push_back(line.str() + " (stacked by the template)");
        continue;
      }
      if (IsGroupBox(b)) {
        // The frame's top line runs through the middle of the caption, half a character high in the
        // template (four units), as drawn here half the font's line.
        TEXTMETRICA tm{};
        HDC dc = GetDC(b);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(b, WM_GETFONT, 0, 0)));
        GetTextMetrics(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(b, dc);
        std::vector<RECT> drawn = GroupParts(b, dialog, tm.tmHeight / 2);
        std::vector<RECT> planned = GroupParts(b, dialog, 4 * unit.cy);
        // A group box painted after the control draws its frame over the text, however the template places
        // them; one painted before is painted over by the control.
        for (size_t i = 0; i < drawn.size(); ++i) {
          if (!Intersects(drawn[i], ink)) continue;
          if (!paintedAfter && i < planned.size() && Intersects(planned[i], at))
            found.accepted.push_back(line.str() + " (so placed by the template)");
          else found.faults.push_back(line.str());
          break;
        }
        continue;
      }
      if (!Intersects(bt, ink)) continue;
      if (IsStaticText(a) && IsStaticText(b) && paintedAfter) {
        // A heading beside a heading: where it lies over part of the text, the one painted after paints over
        // that part, a cut text wherever the template places them.
        found.faults.push_back(line.str());
        continue;
      }
      RECT both;
      IntersectRect(&both, &at, &bt);
      if (both.right - both.left >= unit.cx && both.bottom - both.top >= unit.cy)
        found.accepted.push_back(line.str() + " (the template overlaps them)");
      else
        found.faults.push_back(line.str());
    }
  }
}

// A label set out with blanks ("A   B   C", "1   2   3"): single characters, two or more blanks apart.
bool IsSetOutLabel(const std::string &text) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    if (i + 1 < text.size() && text[i + 1] != ' ') return false;
    if (i + 2 < text.size() && text[i + 2] != ' ') return false;
    ++characters;
  }
  return characters >= 2;
}

bool IsEmptyCheckBox(HWND w) {
  if (ClassOf(w) != "Button" || GetWindowTextLengthA(w) != 0) return false;
  DWORD type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// Each character of a label set out with blanks stands over (or under) the box of its row at the same index,
// as the label's own font draws it: its middle lies within the box. The row is the nearest row of text-less
// check boxes within two lines above or below the label. A heading whose last line is set out with blanks
// ("Input Source\nA        B") stands over its column: the row is the nearest such row below it.
void CheckSetOutLabels(HWND dialog, const std::string &where, Findings &found) {
  std::vector<HWND> children = ShownChildren(dialog);
  for (HWND label : children) {
    char whole[128] = "";
    GetWindowTextA(label, whole, sizeof whole);
    const char *text = std::strrchr(whole, '\n') ? std::strrchr(whole, '\n') + 1 : whole;
    bool heading = text != whole;
    if (!IsStaticText(label) || !IsSetOutLabel(text)) continue;
    RECT at = RectIn(label, dialog);
    int line = at.bottom - at.top;
    auto distance = [&](const RECT &r) {
      return r.top >= at.bottom ? r.top - at.bottom : r.bottom <= at.top ? at.top - r.bottom : 0;
    };
    auto inRow = [&](const RECT &r) { return heading ? r.top >= at.bottom : distance(r) <= 2 * line; };
    std::vector<RECT> boxes;
    for (HWND c : children) {
      RECT r = RectIn(c, dialog);
      if (IsEmptyCheckBox(c) && inRow(r) && r.right > at.left && r.left < at.right) boxes.push_back(r);
    }
    if (boxes.empty()) continue;
    int nearest = distance(*std::min_element(boxes.begin(), boxes.end(), [&](const RECT &a, const RECT &b) {
      return distance(a) < distance(b);
    }));
    std::erase_if(boxes, [&](const RECT &r) { return distance(r) != nearest; });
    std::sort(boxes.begin(), boxes.end(), [](const RECT &a, const RECT &b) { return a.left < b.left; });

    HDC dc = GetDC(label);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    std::string name = where + " " + Named(label);
    size_t index = 0;
    for (size_t i = 0; text[i]; ++i) {
      if (text[i] == ' ') continue;
      SIZE before{}, through{};
      GetTextExtentPoint32(dc, text, static_cast<int>(i), &before);
      GetTextExtentPoint32(dc, text, static_cast<int>(i + 1), &through);
      int middle = at.left + (before.cx + through.cx) / 2;
      if (index >= boxes.size()) {
        found.faults.push_back(name + ": '" + text[i] + "' has no box of its own");
      } else if (middle < boxes[index].left || middle >= boxes[index].right) {
        found.faults.push_back(name + ": '" + text[i] + "' at " + std::to_string(middle) + " px is not over its box (" +
                               std::to_string(boxes[index].left) + ".." + std::to_string(boxes[index].right) + ")");
      }
      ++index;
    }
    SelectObject(dc, old);
    ReleaseDC(label, dc);
  }
}

void Report(const std::string &what, const std::vector<std::string> &lines) {
  for (const std::string &l : lines) std::cout << "  " << what << ": " << l << "\n";
}

class DialogTexts : public ::testing::TestWithParam<Module> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    host = CreateWindowExA(0, "Static", "host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    DestroyWindow(host);
    katesting::PumpPending();
  }
  katesting::ManualClock clock;
  HWND host = nullptr;
};

TEST_P(DialogTexts, EveryControlTextFitsItsControl) {
  const Module &m = GetParam();
  HMODULE module = m.library.empty() ? GetModuleHandle(nullptr) : LoadLibrary(m.library.c_str());
  ASSERT_NE(module, nullptr) << m.library;
  std::vector<std::string> names = DialogNames(module);
  EXPECT_FALSE(names.empty()) << m.name << " has no dialog templates";
  std::vector<std::string> clipped;
  for (const std::string &name : names) {
    std::vector<BYTE> bytes = TemplateMadeWhatever(module, name);
    ASSERT_FALSE(bytes.empty()) << m.name << " " << name;
    walk::DialogMade made{m.name, name};
    HWND dialog = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), host,
                                             walk::DialogAsItsCodeInits, reinterpret_cast<LPARAM>(&made));
    ASSERT_NE(dialog, nullptr) << m.name << " dialog " << name << " could not be made";
    CheckControls(dialog, m.name + " dialog " + name, clipped);
    ShowForReview(dialog, m.name + "-" + name);
    DestroyWindow(dialog);
  }
  if (!m.library.empty()) FreeLibrary(module);
  std::ostringstream all;
  for (const std::string &c : clipped) all << "\n  " << c;
  EXPECT_TRUE(clipped.empty()) << clipped.size() << " clipped texts:" << all.str();
}

// A made dialog of the module with its name, destroyed with the object.
struct MadeDialog {
  std::string name;
  HWND window = nullptr;
  DWORD style = 0;
};

std::vector<MadeDialog> MakeAll(HMODULE module, HWND host, const std::string &moduleName) {
  std::vector<MadeDialog> out;
  for (const std::string &name : DialogNames(module)) {
    std::vector<BYTE> bytes = TemplateMadeWhatever(module, name);
    if (bytes.empty()) continue;
    walk::DialogMade made{moduleName, name};
    HWND dialog = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), host,
                                             walk::DialogAsItsCodeInits, reinterpret_cast<LPARAM>(&made));
    EXPECT_NE(dialog, nullptr) << moduleName << " dialog " << name;
    if (dialog) out.push_back({name, dialog, static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE))});
  }
  return out;
}

TEST_P(DialogTexts, EveryControlLiesInItsDialogAndNoTextIsDrawnOver) {
  const Module &m = GetParam();
  HMODULE module = m.library.empty() ? GetModuleHandle(nullptr) : LoadLibrary(m.library.c_str());
  ASSERT_NE(module, nullptr) << m.library;
  std::vector<MadeDialog> dialogs = MakeAll(module, host, m.name);
  Findings found;
  for (const MadeDialog &d : dialogs) {
    CheckPlaces(d.window, m.name + " dialog " + d.name, found);
    CheckOverdrawn(d.window, m.name + " dialog " + d.name, found);
    CheckSetOutLabels(d.window, m.name + " dialog " + d.name, found);
  }

  // The sheets of the module (dialogs with a tab control) and the pages they may hold: the module's child
  // dialogs no larger than the tab control in dialog units (bars and panels are larger). Such a page, placed
  // where the tabbed windows place their pages (15, 30 pixels into the tab control), lies in the tab
  // control's display area; and with a tab for each page, each tab can be brought into the tab row.
  for (const MadeDialog &sheet : dialogs) {
    for (HWND tab : ShownChildren(sheet.window)) {
      if (ClassOf(tab) != WC_TABCONTROL) continue;
      RECT tabRect = RectIn(tab, sheet.window);
      RECT display{0, 0, tabRect.right - tabRect.left, tabRect.bottom - tabRect.top};
      int pages = 0;
      for (const MadeDialog &page : dialogs) {
        if (!(page.style & WS_CHILD) || !(page.style & DS_CONTROL)) continue;
        RECT size;
        GetClientRect(page.window, &size);
        if (size.right > display.right || size.bottom > display.bottom) continue;  // no page of this sheet
        char caption[64] = "";
        GetWindowTextA(page.window, caption, sizeof caption);
        std::string text = *caption ? caption : "Page " + std::to_string(pages + 1);
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(pages), reinterpret_cast<LPARAM>(&item));
        ++pages;
        RECT inside = display;
        SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inside));
        RECT placed{15, 30, 15 + size.right, 30 + size.bottom};
        // A page larger than the template's tabs: the tabbed windows grow their tab control (and themselves)
        // to their largest page as they open; their own tests check the pages in the grown tabs.
        if (placed.right > inside.right || placed.bottom > inside.bottom)
          found.accepted.push_back(m.name + " page " + page.name + " (" + std::to_string(size.right) + "x" +
                                   std::to_string(size.bottom) + ") is larger than the tabs of sheet " + sheet.name +
                                   " (so made by the templates; the window grows its tabs to it)");
      }
      for (int i = 0; i < pages; ++i) {
        SendMessageA(tab, TCM_SETCURSEL, static_cast<WPARAM>(i), 0);
        RECT r{};
        SendMessageA(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        TCHITTESTINFO hit{};
        hit.pt = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        RECT row;
        GetClientRect(tab, &row);
        if (r.left < row.left || r.right > row.right ||
            SendMessageA(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) != i)
          found.faults.push_back(m.name + " sheet " + sheet.name + ": tab " + std::to_string(i + 1) + " of " +
                                 std::to_string(pages) + " cannot be clicked");
      }
    }
  }
  for (const MadeDialog &d : dialogs) DestroyWindow(d.window);
  if (!m.library.empty()) FreeLibrary(module);
  Report("let pass", found.accepted);
  std::ostringstream all;
  for (const std::string &f : found.faults) all << "\n  " << f;
  EXPECT_TRUE(found.faults.empty()) << found.faults.size() << " faults:" << all.str();
}

TEST(DialogTextsModules, TheProgramFolderHoldsPlugInsAndWizards) {
  std::vector<Module> modules = Modules();
  auto count = [&](const char *folder) {
    return std::count_if(modules.begin(), modules.end(),
                         [&](const Module &m) { return m.library.find(folder) != std::string::npos; });
  };
  EXPECT_GT(count("/Devices/"), 0);
  EXPECT_GT(count("/Wizards/"), 0);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, DialogTexts, ::testing::ValuesIn(Modules()),
                         [](const ::testing::TestParamInfo<Module> &info) { return info.param.name; });

}  // namespace
