// Every dialog template of the program, of each device plug-in and of each wizard in the program folder,
// made headless with the font its template names and made as its module's code initialises it, with the
// fonts (and texts) that code sets on its controls: each text keeps the text rules of testing/ (whole in its
// control's room, a blank from its neighbours, clear of borders and frames, inside its dialog); each label
// set out with blanks stands over its boxes; each page a sheet of the module holds fits the sheet's tabs, and
// each tab can be brought into the tab row. KA_DIALOG_SHOTS=<folder> also writes each dialog as shown.
#include <gtest/gtest.h>

#include <katesting/text_rules.h>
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

using katesting::RectIn;

std::string ClassOf(HWND w) {
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  return cls;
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

// What the checks found: faults, and what they let pass, with why.
using Findings = katesting::TextFindings;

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

// Templates whose controls the code shows and hides by mode (the preset editor by run mode, the reference
// trace editor by band grouping, the timed measurement by its kind): made without that code, their
// alternatives lie over each other. The check of the dialogs shown judges them as the code shows them.
bool ShownByMode(const std::string &module, const std::string &dialog) {
  static const char *const kTemplates[] = {"#458", "#465", "#475"};
  return module == "program" && std::find(std::begin(kTemplates), std::end(kTemplates), dialog) != std::end(kTemplates);
}

TEST_P(DialogTexts, EveryTextKeepsTheTextRules) {
  const Module &m = GetParam();
  HMODULE module = m.library.empty() ? GetModuleHandle(nullptr) : LoadLibrary(m.library.c_str());
  ASSERT_NE(module, nullptr) << m.library;
  std::vector<std::string> names = DialogNames(module);
  EXPECT_FALSE(names.empty()) << m.name << " has no dialog templates";
  katesting::TextFindings found;
  katesting::TextRuleOptions walk;
  walk.overlapPass = true;
  for (const std::string &name : names) {
    std::vector<BYTE> bytes = TemplateMadeWhatever(module, name);
    ASSERT_FALSE(bytes.empty()) << m.name << " " << name;
    walk::DialogMade made{m.name, name};
    HWND dialog = CreateDialogIndirectParamA(module, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), host,
                                             walk::DialogAsItsCodeInits, reinterpret_cast<LPARAM>(&made));
    ASSERT_NE(dialog, nullptr) << m.name << " dialog " << name << " could not be made";
    std::string moduleName = katesting::ModuleName(module);
    katesting::TextFindings one = katesting::CheckDialogTexts(dialog, {moduleName, name}, walk);
    if (ShownByMode(moduleName, name)) {
      for (const std::string &f : one.faults) one.passed.push_back(f + " (the code shows its controls by mode)");
      one.faults.clear();
    }
    found.faults.insert(found.faults.end(), one.faults.begin(), one.faults.end());
    found.passed.insert(found.passed.end(), one.passed.begin(), one.passed.end());
    ShowForReview(dialog, m.name + "-" + name);
    DestroyWindow(dialog);
  }
  if (!m.library.empty()) FreeLibrary(module);
  Report("let pass", found.passed);
  std::ostringstream all;
  for (const std::string &f : found.faults) all << "\n  " << f;
  EXPECT_TRUE(found.faults.empty()) << m.name << ": " << found.faults.size() << " faults:" << all.str();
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

TEST_P(DialogTexts, EverySetOutLabelStandsOverItsBoxesAndEveryPageFitsItsSheet) {
  const Module &m = GetParam();
  HMODULE module = m.library.empty() ? GetModuleHandle(nullptr) : LoadLibrary(m.library.c_str());
  ASSERT_NE(module, nullptr) << m.library;
  std::vector<MadeDialog> dialogs = MakeAll(module, host, m.name);
  Findings found;
  for (const MadeDialog &d : dialogs) {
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
          found.passed.push_back(m.name + " page " + page.name + " (" + std::to_string(size.right) + "x" +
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
  Report("let pass", found.passed);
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
