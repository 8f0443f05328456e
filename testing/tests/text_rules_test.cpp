// The text rules on small dialogs, each made to break one rule and then mended: a text cut by its control, a
// drop-down list's item cut by the arrow, a list's heading cut at the list's edge, two headings that run
// together, a text across a group's frame or against an edit's border, a heading cut by its page; and the
// check of a dialog as it is shown, with a text its code writes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <katesting/case_name.h>
#include <katesting/text_rules.h>
#include <katesting/ui_driver.h>
#include <win32/control_texts.h>
#include <win32/gdi.h>
#include <win32/kernel.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class TextRules : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    InitCommonControls();
    font = CreateFont(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "MS Sans Serif");
    dialog = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 320, 160, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
  }
  void TearDown() override {
    DestroyWindow(dialog);
    DeleteObject(font);
    katesting::PumpPending();
  }

  HWND Add(const char *cls, const char *text, DWORD style, int x, int y, int cx, int cy, DWORD exStyle = 0) {
    HWND c = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, dialog,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nextId++)), nullptr, nullptr);
    SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
  }
  // The box of the letters of a control's text, in the dialog.
  RECT Ink(HWND c) {
    RECT ink, at;
    W32GetControlTextInk(c, &ink);
    GetWindowRect(c, &at);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&at), 2);
    OffsetRect(&ink, at.left, at.top);
    return ink;
  }
  // Moves a control sideways so that its letters begin `gap` pixels after those of `left`.
  void PlaceAfter(HWND left, HWND right, int gap) {
    RECT at;
    GetWindowRect(right, &at);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&at), 2);
    LONG by = Ink(left).right + gap - Ink(right).left;
    SetWindowPos(right, nullptr, at.left + by, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  std::string Faults() {
    std::string all;
    for (const std::string &f : katesting::CheckDialogTexts(dialog, {"fixture", "#1"}).faults) all += f + "\n";
    return all;
  }

  HWND dialog = nullptr;
  HFONT font = nullptr;
  int nextId = 1001;
};

// Each case lays out a dialog for a setting of `broken`: broken, the rule's finding is reported; mended,
// nothing is.
struct Case {
  const char *name;
  const char *finding;
  std::function<void(TextRules &, bool broken)> layout;
};

class EachRule : public TextRules, public ::testing::WithParamInterface<Case> {};

TEST_P(EachRule, FindsTheFaultAndPassesTheMend) {
  const Case &c = GetParam();
  c.layout(*this, true);
  std::string broken = Faults();
  EXPECT_NE(broken.find(c.finding), std::string::npos) << c.name << ":\n" << broken;
  for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(dialog, GW_CHILD)) DestroyWindow(w);
  c.layout(*this, false);
  EXPECT_EQ(Faults(), "") << c.name;
}

const Case kCases[] = {
    {"a run-time text longer than its check box", "\"Physical Output 1   Logical Out:1\" is cut by its control",
     [](TextRules &t, bool broken) {
       t.Add("Button", "Physical Output 1   Logical Out:1", BS_AUTOCHECKBOX, 8, 8, broken ? 150 : 260, 16);
     }},
    {"a chosen item under the arrow", "item \"Butterworth\" is cut by the arrow",
     [](TextRules &t, bool broken) {
       HWND combo = t.Add("ComboBox", "", CBS_DROPDOWNLIST, 8, 8, broken ? 66 : 90, 80);
       for (const char *item : {"Bessel", "Butterworth", "L-R"})
         SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
       SendMessageA(combo, CB_SETCURSEL, 1, 0);
     }},
    {"a column heading past the list's edge", "heading \"ID\" is cut by the list's edge",
     [](TextRules &t, bool broken) {
       HWND list = t.Add(WC_LISTVIEW, "", LVS_REPORT, 8, 8, 200, 80, WS_EX_CLIENTEDGE);
       int widths[] = {broken ? 185 : 120, 60};
       const char *headings[] = {"Name", "ID"};
       for (int i = 0; i < 2; ++i) {
         LVCOLUMNA column{};
         column.mask = LVCF_TEXT | LVCF_WIDTH;
         column.cx = widths[i];
         column.pszText = const_cast<char *>(headings[i]);
         SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
       }
     }},
    {"two headings a pixel apart", "\"Bypass\" stands 1 px from control 1002 \"Delay\"",
     [](TextRules &t, bool broken) {
       HWND bypass = t.Add("Static", "Bypass", SS_LEFT, 8, 8, 40, 14);
       t.PlaceAfter(bypass, t.Add("Static", "Delay", SS_LEFT, 100, 8, 40, 14), broken ? 1 : 5);
     }},
    {"a check box across its group's frame", "\"Show Eq Filters Inverted\" touches a frame line of control 1001",
     [](TextRules &t, bool broken) {
       t.Add("Button", "External Device:", BS_GROUPBOX, 4, 4, broken ? 120 : 220, 50);
       t.Add("Button", "Show Eq Filters Inverted", BS_AUTOCHECKBOX, 10, 24, 180, 12);
     }},
    {"a label against an edit's border", "\"Scene:\" touches the border of control 1002",
     [](TextRules &t, bool broken) {
       HWND label = t.Add("Static", "Scene:", SS_LEFT, 8, 8, 40, 14);
       t.Add("Edit", "", 0, t.Ink(label).right + (broken ? 0 : 1), 8, 60, 14, WS_EX_CLIENTEDGE);
     }},
    {"a heading past its page's edge", "\"Delay Enable\" is cut by its dialog",
     [](TextRules &t, bool broken) {
       t.Add("Static", "Delay Enable", SS_LEFT, broken ? 270 : 240, 8, 70, 14);
     }},
    {"a heading drawn over by the check box below it", "\"Delay\\nBypass\" is drawn over by control 1002",
     [](TextRules &t, bool broken) {
       t.Add("Static", "Delay\nBypass", SS_CENTER, 8, 8, 40, 26);
       t.Add("Button", "", BS_AUTOCHECKBOX, 20, broken ? 26 : 36, 12, 12);
     }},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, EachRule, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<Case> &info) {
  return katesting::CaseName(info.param.name, info.index);
});

// A dialog made from a template of the module's resources is checked as it is shown, with the text its code
// wrote at WM_INITDIALOG; the fault goes to the test that showed it, once.
INT_PTR CALLBACK WritesOutputs(HWND dialog, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_INITDIALOG) SetDlgItemTextA(dialog, 1001, reinterpret_cast<const char *>(lParam));
  return msg == WM_INITDIALOG;
}

HWND ShowOutputs(const char *text) {
  HWND d = CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(101), nullptr, WritesOutputs,
                              reinterpret_cast<LPARAM>(text));
  ShowWindow(d, SW_SHOWNORMAL);
  return d;
}

TEST(ShownDialogs, ATextTheCodeWritesIsCheckedWhenTheDialogShows) {
  ASSERT_TRUE(kHeadless);
  HWND shown = nullptr;
  EXPECT_NONFATAL_FAILURE(shown = ShowOutputs("Physical Output 1   Logical Out:1"),
                          "program dialog #101: control 1001 \"Physical Output 1   Logical Out:1\" is cut");
  ShowWindow(shown, SW_HIDE);
  ShowWindow(shown, SW_SHOWNORMAL);  // reported once
  DestroyWindow(shown);
  HWND whole = ShowOutputs("Output 1");
  DestroyWindow(whole);
  katesting::PumpPending();
}

}  // namespace
