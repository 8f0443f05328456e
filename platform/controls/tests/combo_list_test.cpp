// The dropped list of a combo box with more items than it shows: its scroll bar, the selection kept in view
// as keys, letters or the program move it, the wheel, and the sorted style; list boxes move through the same rows.
#include "dialog_fixture.h"

#include <string>

namespace dialogtest {
namespace {

using katesting::Click;
using katesting::ItemText;

// Thirty items, four to a letter: "A0" .. "A3", "B0" .. "B3", ...
std::string ItemName(int i) { return std::string(1, static_cast<char>('A' + i / 4)) + std::to_string(i % 4); }
const int kItems = 30;

class ComboList : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    combo = Item(IDC_COMBO);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < kItems; ++i) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemName(i).c_str()));
    SetFocus(combo);
    rec.heard.clear();
  }
  HWND Popup() const { return katesting::DroppedComboList(); }
  int Top() const { return static_cast<int>(SendMessageA(combo, CB_GETTOPINDEX, 0, 0)); }
  int Selected() const { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
  int ItemHeight() const { return static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0)); }
  // Rows the dropped list shows.
  int Rows() const {
    RECT r;
    GetClientRect(Popup(), &r);
    return r.bottom / ItemHeight();
  }
  void Wheel(int notches) {
    RECT r;
    GetWindowRect(combo, &r);
    W32InjectMouseWheel(notches * WHEEL_DELTA, r.left + 5, r.top + 5);
    Pump();
  }
  HWND combo = nullptr;
};

TEST_F(ComboList, KeysLettersAndTheProgramMoveTheSelectionAndTheListFollowsIt) {
  Key(VK_F4);
  HWND popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(GetWindowLongA(popup, GWL_STYLE) & WS_VSCROLL) << "more items than rows: a scroll bar";
  const int rows = Rows();
  ASSERT_GT(rows, 1);
  ASSERT_LT(rows, kItems);
  const UINT kProgram = 0, kProgramFinds = 1;  // the program selects the item: by its index, by its text
  struct Step {
    UINT key;  // a virtual key, a letter typed, or the program's choice
    int selected;
  } steps[] = {
      {VK_END, kItems - 1},         {VK_HOME, 0},       {VK_NEXT, rows - 1},           {VK_NEXT, 2 * (rows - 1)},
      {VK_PRIOR, rows - 1},         {VK_DOWN, rows},    {'G', 24},                     {'g', 25},
      {'B', 4},                     {VK_UP, 3},         {kProgram, 27},                {kProgramFinds, 1},
      {kProgram, 20},               {VK_END, kItems - 1}, {VK_DOWN, kItems - 1},
  };
  for (const Step &s : steps) {
    if (s.key == kProgram) {
      SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(s.selected), 0);
      Pump();
    } else if (s.key == kProgramFinds) {
      SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(ItemName(s.selected).c_str()));
      Pump();
    } else if (s.key >= 'A') {  // a letter typed
      katesting::TypeText(std::string(1, static_cast<char>(s.key)));
      Pump();
    } else {
      Key(s.key);
    }
    std::string what = "after key " + std::to_string(s.key);
    EXPECT_EQ(Selected(), s.selected) << what;
    EXPECT_LE(Top(), Selected()) << what;
    EXPECT_LT(Selected(), Top() + rows) << what << ": the selection stays in view";
    EXPECT_EQ(GetScrollPos(popup, SB_VERT), Top()) << what << ": the scroll bar shows where the list is";
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << what;
  }
  EXPECT_EQ(Top(), kItems - rows) << "the last page fills the list";
  Key(VK_RETURN);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(ItemText(dialog, IDC_COMBO), ItemName(kItems - 1));
}

// In a dropped list the box follows each key's move at once, with CBN_SELCHANGE each time; the mouse over the
// list only highlights. Enter and a click on an item choose the highlighted item, Escape and a click elsewhere
// put back the item the box had when the list dropped.
TEST_F(ComboList, TheBoxFollowsTheKeysInADroppedListAndEscapePutsItBack) {
  enum class Close { Enter, ClickOnItem, Escape, ClickElsewhere };
  struct Case {
    const char *name;
    Close how;
    std::string kept;
  };
  const Case cases[] = {{"Enter", Close::Enter, "C0"},
                        {"a click on an item", Close::ClickOnItem, "C0"},
                        {"Escape", Close::Escape, "A2"},
                        {"a click elsewhere", Close::ClickElsewhere, "A2"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SendMessageA(combo, CB_SETCURSEL, 2, 0);
    Key(VK_F4);
    ASSERT_NE(Popup(), nullptr);
    rec.heard.clear();
    Key(VK_DOWN);
    EXPECT_EQ(ItemText(dialog, IDC_COMBO), "A3");
    Key(VK_END);
    EXPECT_EQ(ItemText(dialog, IDC_COMBO), ItemName(kItems - 1));
    katesting::TypeText("b");
    Pump();
    EXPECT_EQ(ItemText(dialog, IDC_COMBO), "B0");
    EXPECT_EQ(Selected(), 4);
    EXPECT_EQ(rec.only(WM_COMMAND).size(), 3u) << "a CBN_SELCHANGE for each key";
    EXPECT_TRUE(rec.has(WM_COMMAND, IDC_COMBO, CBN_SELCHANGE));
    // The mouse over the list's fourth row after the top highlights it; the box keeps the keys' choice.
    const int row = Top() + 4;
    ASSERT_EQ(ItemName(row), "C0");
    katesting::MoveMouse(Popup(), 5, 4 * ItemHeight() + ItemHeight() / 2);
    EXPECT_EQ(ItemText(dialog, IDC_COMBO), "B0") << "the mouse moved the box";
    EXPECT_EQ(rec.only(WM_COMMAND).size(), 3u);
    switch (c.how) {
      case Close::Enter: Key(VK_RETURN); break;
      case Close::ClickOnItem: katesting::Click(Popup(), 5, 4 * ItemHeight() + ItemHeight() / 2); break;
      case Close::Escape: Key(VK_ESCAPE); break;
      case Close::ClickElsewhere: katesting::Click(dialog, 2, 2); break;
    }
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(ItemText(dialog, IDC_COMBO), c.kept);
    EXPECT_EQ(ItemName(Selected()), c.kept);
    SetFocus(combo);
  }
}

TEST_F(ComboList, TheMouseScrollsTheListAndPicksAnItemBelowTheFirstPage) {
  SendMessageA(combo, CB_SETCURSEL, 2, 0);
  RECT field;
  GetClientRect(combo, &field);
  Click(combo, field.right - 5, field.bottom / 2);
  HWND popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Top(), 2) << "the list opens at the selection";
  RECT client;
  GetClientRect(popup, &client);
  const int rows = Rows(), bar = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;

  Wheel(-1);  // towards the user: down three rows
  EXPECT_EQ(Top(), 5);
  Wheel(2);
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(Selected(), 2) << "the wheel scrolls an open list without choosing";

  // The scroll bar's lower arrow, then a click on the shaft below the thumb.
  Click(popup, bar, client.bottom - 2);
  EXPECT_EQ(Top(), 1);
  Click(popup, bar, client.bottom - GetSystemMetrics(SM_CYVSCROLL) - 2);
  EXPECT_EQ(Top(), 1 + rows);
  ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << "the list stays open while it is scrolled";
  EXPECT_EQ(GetScrollPos(popup, SB_VERT), Top());

  // The thumb dragged to the bottom of its shaft shows the last page.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(popup, SB_VERT, &si);
  int arrow = GetSystemMetrics(SM_CYVSCROLL), shaft = client.bottom - 2 * arrow;
  int thumbY = arrow + shaft * (si.nPos - si.nMin) / (si.nMax - si.nMin + 1) + 4;
  katesting::ButtonDown(popup, bar, thumbY);
  katesting::MoveMouse(popup, bar, client.bottom + 40);
  katesting::ButtonUp(popup, bar, client.bottom + 40);
  EXPECT_EQ(Top(), kItems - rows);
  ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));

  // The last row of the last page is the last item.
  Click(popup, 5, client.bottom - ItemHeight() / 2);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Selected(), kItems - 1);
  EXPECT_TRUE(rec.has(WM_COMMAND, IDC_COMBO, CBN_SELCHANGE));
}

TEST_F(ComboList, TheWheelOnAClosedListChoosesTheNeighbour) {
  SendMessageA(combo, CB_SETCURSEL, 5, 0);
  Wheel(-1);
  EXPECT_EQ(Selected(), 6);
  Wheel(3);
  EXPECT_EQ(Selected(), 3);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ComboList, AShortListHasNoScrollBarAndASortedOneSorts) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const char *s : {"one", "two"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  Key(VK_F4);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_FALSE(GetWindowLongA(Popup(), GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(Rows(), 2);
  Key(VK_ESCAPE);

  HWND sorted = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, 5, 150, 80,
                                100, dialog, nullptr, nullptr, nullptr);
  for (const char *s : {"Delta", "alpha", "Charlie", "bravo"})
    SendMessageA(sorted, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    char text[16] = "";
    SendMessageA(sorted, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    order.emplace_back(text);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"alpha", "bravo", "Charlie", "Delta"}));
  DestroyWindow(sorted);
}

// While a combo box's list is dropped, Enter and Escape are the list's: Escape closes it and puts back the choice
// it opened with, Enter closes it with the item the keys moved to; the dialog hears neither key. Both styles with a
// list (the field a drop-down list, or an edit), the list dropped by F4, Alt+Down or the mouse. Closed, the keys
// are the dialog's again.
TEST(ComboListKeys, EnterAndEscapeCloseADroppedListAndNotTheDialog) {
  setenv("KA_DISPLAY", "headless", 1);
  Recorder rec;
  HWND dialog = CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_FRAMED), nullptr, TestDialogProc,
                                   reinterpret_cast<LPARAM>(&rec));
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  const auto pump = [&] {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
      if (!IsDialogMessageA(dialog, &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
  };
  const auto key = [&](UINT vk, bool alt = false) {
    if (alt) W32InjectKey(VK_MENU, TRUE);
    W32InjectKey(vk, TRUE);
    W32InjectKey(vk, FALSE);
    if (alt) W32InjectKey(VK_MENU, FALSE);
    pump();
  };
  enum class Drop { F4, AltDown, Mouse };
  const auto codes = [&](int id) {
    std::vector<int> out;
    for (const Heard &h : rec.only(WM_COMMAND))
      if (h.id == id && h.code != CBN_SETFOCUS && h.code != CBN_KILLFOCUS) out.push_back(h.code);
    return out;
  };
  for (int id : {IDC_FRAMED_LIST, IDC_FRAMED_DROP}) {
    HWND combo = GetDlgItem(dialog, id);
    for (const char *item : {"One", "Two", "Three"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    for (Drop how : {Drop::F4, Drop::AltDown, Drop::Mouse}) {
      for (UINT closing : {VK_ESCAPE, VK_RETURN}) {
        const std::string what = "combo " + std::to_string(id) + ", dropped " + std::to_string(static_cast<int>(how)) +
                                 ", closed by " + (closing == VK_ESCAPE ? "Escape" : "Enter");
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        pump();
        rec.heard.clear();
        if (how == Drop::F4) {
          key(VK_F4);
        } else if (how == Drop::AltDown) {
          key(VK_DOWN, true);
        } else {
          RECT r;
          GetClientRect(combo, &r);
          katesting::Click(combo, r.right - 4, r.bottom / 2);
          pump();
        }
        ASSERT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << what;
        key(VK_DOWN);
        key(closing);
        EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << what;
        EXPECT_FALSE(rec.has(WM_COMMAND, IDCANCEL, BN_CLICKED)) << what << ": the dialog heard Escape";
        EXPECT_FALSE(rec.has(WM_COMMAND, IDOK, BN_CLICKED)) << what << ": the dialog heard Enter";
        if (closing == VK_ESCAPE) {
          EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 0) << what;
          EXPECT_EQ(codes(id), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDCANCEL,
                                                 CBN_CLOSEUP}))
              << what << ": the key's choice, then the one put back";
        } else {
          EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1) << what;
          EXPECT_EQ(codes(id), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP})) << what;
        }
        EXPECT_EQ(katesting::ItemText(dialog, id), closing == VK_ESCAPE ? "One" : "Two") << what;
        EXPECT_TRUE(IsWindowVisible(dialog)) << what;
      }
    }
    // Closed, Escape is the dialog's Cancel again.
    rec.heard.clear();
    key(VK_ESCAPE);
    EXPECT_TRUE(rec.has(WM_COMMAND, IDCANCEL, BN_CLICKED)) << "combo " << id;
  }
  DestroyWindow(dialog);
  katesting::PumpPending();
}

TEST_F(DialogFixture, ListBoxKeysAndWheelKeepTheSelectionInView) {
  HWND list = Item(IDC_LIST);
  for (int i = 0; i < kItems; ++i) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemName(i).c_str()));
  RECT r;
  GetClientRect(list, &r);
  const int rows = r.bottom / static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  SetFocus(list);
  auto top = [&] { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); };
  for (UINT key : {VK_END, VK_PRIOR, VK_HOME, VK_NEXT}) {
    Key(key);
    int selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
    EXPECT_LE(top(), selected) << key;
    EXPECT_LT(selected, top() + rows) << key;
    EXPECT_EQ(GetScrollPos(list, SB_VERT), top()) << key;
  }
  RECT w;
  GetWindowRect(list, &w);
  W32InjectMouseWheel(-WHEEL_DELTA, w.left + 2, w.top + 2);
  Pump();
  EXPECT_EQ(top(), 3);
}

}  // namespace
}  // namespace dialogtest
