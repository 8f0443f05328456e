// Each control of the test dialog driven with mouse and keys: what it notifies and the state it keeps.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

using katesting::Click;
using katesting::ItemText;

// Keeps arrival order, so comparing the result with a list checks the sequence as well as the
// count. The extra field is dropped.
std::vector<int> Codes(const Recorder &rec, UINT msg, int id) {
  std::vector<int> out;
  for (const Heard &h : rec.heard)
    if (h.msg == msg && h.id == id) out.push_back(h.code);
  return out;
}

TEST_F(DialogFixture, EditTypingNotifiesAndKeepsItsLimitAndDigits) {
  // Focus is parked on the OK button first, so that the click on the edit has to bring
  // EN_SETFOCUS. The record is cleared afterwards, so the parking itself is not counted.
  SetFocus(Item(IDOK));
  rec.heard.clear();
  Click(Item(IDC_NAME), 5, 5);
  katesting::TypeText("ab");
  Pump();
  // Leaving the edit by Tab is what adds EN_KILLFOCUS at the end of the record.
  Key(VK_TAB);
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "ab");
  std::vector<int> codes = Codes(rec, WM_COMMAND, IDC_NAME);
  // Each typed character gives EN_UPDATE and then EN_CHANGE, so "ab" gives two pairs between the
  // gain and the loss of focus.
  std::vector<int> expected{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_KILLFOCUS};
  EXPECT_EQ(codes, expected);

  rec.heard.clear();
  SendDlgItemMessageA(dialog, IDC_NAME, EM_LIMITTEXT, 3, 0);
  SetFocus(Item(IDC_NAME));
  // The caret goes behind "ab" with nothing selected. With a limit of 3 only "x" still fits; "y"
  // is turned away and raises EN_MAXTEXT.
  SendDlgItemMessageA(dialog, IDC_NAME, EM_SETSEL, 2, 2);
  katesting::TypeText("xyz");
  Pump();
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "abx");
  EXPECT_TRUE(rec.has(WM_COMMAND, IDC_NAME, EN_MAXTEXT));
  // Equal ends mean an empty selection, here the caret behind the third character.
  DWORD a = 0, b = 0;
  SendDlgItemMessageA(dialog, IDC_NAME, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 3u);
  EXPECT_EQ(b, 3u);
  // Shift+Home selects back to the start; typing replaces the selection.
  Key(VK_HOME, true);
  katesting::TypeText("Q");
  Pump();
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "Q");

  SetFocus(Item(IDC_NUMBER));
  SetDlgItemTextA(dialog, IDC_NUMBER, "");
  katesting::TypeText("4x2");
  Pump();
  // The "x" is dropped while the digits on both sides of it are kept.
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "42");
  EXPECT_TRUE(SendDlgItemMessageA(dialog, IDC_NUMBER, EM_GETMODIFY, 0, 0));
}

TEST_F(DialogFixture, MultiLineEditLinesAndTabStops) {
  HWND notes = Item(IDC_NOTES);
  SetWindowTextA(notes, "first\r\nsecond line\r\nthird");
  EXPECT_EQ(SendMessageA(notes, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageA(notes, EM_LINEINDEX, 1, 0), 7);
  // EM_LINELENGTH takes a character index, not a line number. Index 8 lies in "second line", which
  // is 11 characters long.
  EXPECT_EQ(SendMessageA(notes, EM_LINELENGTH, 8, 0), 11);
  EXPECT_EQ(SendMessageA(notes, EM_LINEFROMCHAR, 20, 0), 2);
  // EM_GETLINE reads the buffer's size from its first WORD, so the size has to be stored there
  // before the call.
  char line[16];
  *reinterpret_cast<WORD *>(line) = sizeof line;
  // The copied line gets no terminating null. The returned count is therefore the only way to know
  // where the text ends.
  LRESULT n = SendMessageA(notes, EM_GETLINE, 2, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(std::string(line, static_cast<size_t>(n)), "third");
  int stops[] = {42, 84};
  EXPECT_TRUE(SendMessageA(notes, EM_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)));
  // Read-only: typing changes nothing.
  SetFocus(notes);
  katesting::TypeText("zz");
  Pump();
  EXPECT_EQ(katesting::ItemText(dialog, IDC_NOTES), "first\r\nsecond line\r\nthird");
  SendMessageA(notes, EM_SETREADONLY, FALSE, 0);
  EXPECT_FALSE(GetWindowLongA(notes, GWL_STYLE) & ES_READONLY);
}

TEST_F(DialogFixture, CheckAndRadioClicks) {
  Click(Item(IDC_CHECK), 5, 5);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
  Click(Item(IDC_CHECK), 5, 5);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHECK), static_cast<UINT>(BST_UNCHECKED));
  // Pressed, dragged off and released: no click.
  katesting::ButtonDown(Item(IDC_CHECK), 5, 5);
  katesting::MoveMouse(Item(IDC_CHECK), 500, 500);
  katesting::ButtonUp(Item(IDC_CHECK), 500, 500);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHECK), static_cast<UINT>(BST_UNCHECKED));
  // The third radio button is checked first, so that the click on the first one has something to
  // clear.
  Click(Item(IDC_RADIO3), 5, 5);
  Click(Item(IDC_RADIO1), 5, 5);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO1), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO3), static_cast<UINT>(BST_UNCHECKED));
  std::vector<int> clicks;
  for (const Heard &h : rec.only(WM_COMMAND))
    if (h.code == BN_CLICKED) clicks.push_back(h.id);
  // The check box was pressed three times but is listed twice, because the press that was released
  // outside sent no BN_CLICKED.
  EXPECT_EQ(clicks, (std::vector<int>{IDC_CHECK, IDC_CHECK, IDC_RADIO3, IDC_RADIO1}));
  // Space on a focused check box.
  SetFocus(Item(IDC_CHECK));
  Key(VK_SPACE);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
}

TEST_F(DialogFixture, ComboFindsSelectsAndDropsDown) {
  HWND combo = Item(IDC_COMBO);
  // The strings are already in case-insensitive order, so the indexes used below hold whether or
  // not the combo box sorts.
  for (const char *s : {"Alpha", "beta", "Beta two", "Gamma"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageA(combo, CB_SETITEMDATA, 2, 0x1234);
  // A search begins at the item after start and wraps round, ignoring case; -1 begins at the first
  // item. "bet" after 1 finds item 2, while after 2 it passes 3 and 0 and finds item 1. The exact
  // search refuses "Bet" because a prefix is not enough.
  struct {
    UINT msg;
    int start;
    const char *text;
    LRESULT found;
  } cases[] = {
      {CB_FINDSTRING, -1, "BET", 1},        {CB_FINDSTRING, 1, "bet", 2},     {CB_FINDSTRING, 2, "bet", 1},
      {CB_FINDSTRINGEXACT, -1, "BETA", 1},  {CB_FINDSTRINGEXACT, -1, "Bet", CB_ERR},
      {CB_FINDSTRING, -1, "delta", CB_ERR}, {CB_SELECTSTRING, 0, "ga", 3},    {CB_SELECTSTRING, -1, "zz", CB_ERR},
  };
  // The order of the cases matters: the two CB_SELECTSTRING calls come last, first one that
  // selects item 3 and then one that fails. The checks after the loop rely on that.
  for (const auto &c : cases)
    EXPECT_EQ(SendMessageA(combo, c.msg, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)), c.found)
        << c.text;
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 3);  // the failed selection kept the last one
  EXPECT_EQ(ItemText(dialog, IDC_COMBO), "Gamma");
  EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 2, 0), 0x1234);
  EXPECT_TRUE(rec.only(WM_COMMAND).empty());  // selections by the program notify nothing

  // The mouse: open the list, pick the second item.
  RECT r;
  GetClientRect(combo, &r);
  // Five pixels in from the right edge is on the drop-down button.
  Click(combo, r.right - 5, r.bottom / 2);
  EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  int itemHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
  // The point is given in the combo box's coordinates although it lies in the list below it. One
  // and a half item heights down is the middle of the second item, index 1.
  Click(combo, 10, r.bottom + 1 + itemHeight + itemHeight / 2);
  EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
  // The record was not cleared since the start of the test, but it was shown to be empty before
  // the mouse was used, so these codes all come from the two clicks.
  EXPECT_EQ(Codes(rec, WM_COMMAND, IDC_COMBO),
            (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // The keyboard changes the selection without opening the list.
  rec.heard.clear();
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(rec, WM_COMMAND, IDC_COMBO), std::vector<int>{CBN_SELCHANGE});
  // The return value is the number of items left, 3 of 4. The deleted item was the selected one,
  // so no selection remains.
  EXPECT_EQ(SendMessageA(combo, CB_DELETESTRING, 2, 0), 3);
  EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(DialogFixture, ListBoxSelectionAndDoubleClick) {
  HWND list = Item(IDC_LIST);
  for (const char *s : {"one", "two", "three"}) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  int ih = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
  // One and a half item heights down is the middle of the second item, index 1.
  Click(list, 5, ih + ih / 2);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
  katesting::DoubleClick(list, 5, ih + ih / 2);
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
  // The double click hits the item that is already selected, so it adds LBN_DBLCLK without another
  // LBN_SELCHANGE. The last LBN_SELCHANGE comes from the down key.
  EXPECT_EQ(Codes(rec, WM_COMMAND, IDC_LIST),
            (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK, LBN_SELCHANGE}));
  EXPECT_EQ(SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("TWO")), 1);
}

TEST_F(DialogFixture, ListAndComboItemCallsCheckTheIndexAndTheBuffer) {
  // Pairs the list box messages with their combo box counterparts, so that one set of checks runs
  // on both. The initializers below must follow the order of these fields.
  struct Calls {
    int id;
    UINT reset, add, getText, getLength, getData, setData;
  };
  for (const Calls &c : {Calls{IDC_LIST, LB_RESETCONTENT, LB_ADDSTRING, LB_GETTEXT, LB_GETTEXTLEN, LB_GETITEMDATA,
                               LB_SETITEMDATA},
                         Calls{IDC_COMBO, CB_RESETCONTENT, CB_ADDSTRING, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA,
                               CB_SETITEMDATA}}) {
    HWND h = Item(c.id);
    SendMessageA(h, c.reset, 0, 0);
    SendMessageA(h, c.add, 0, reinterpret_cast<LPARAM>("alpha"));
    char text[16] = "x";
    // The returned length leaves out the terminating null: 5 for "alpha".
    EXPECT_EQ(SendMessageA(h, c.getText, 0, reinterpret_cast<LPARAM>(text)), 5) << c.id;
    EXPECT_STREQ(text, "alpha");
    EXPECT_EQ(SendMessageA(h, c.getLength, 0, 0), 5) << c.id;
    // There is one item, so 1 is the first index out of range. LB_ERR and CB_ERR are both -1,
    // which lets one literal serve both controls.
    EXPECT_EQ(SendMessageA(h, c.getText, 1, reinterpret_cast<LPARAM>(text)), -1) << c.id << ": no such item";
    EXPECT_EQ(SendMessageA(h, c.getLength, 1, 0), -1) << c.id;
    EXPECT_EQ(SendMessageA(h, c.getText, 0, 0), -1) << c.id << ": no buffer";
    EXPECT_EQ(SendMessageA(h, c.setData, 0, 0x55), TRUE) << c.id;
    EXPECT_EQ(SendMessageA(h, c.getData, 0, 0), 0x55) << c.id;
    EXPECT_EQ(SendMessageA(h, c.setData, 1, 0x55), -1) << c.id;
    EXPECT_EQ(SendMessageA(h, c.getData, 1, 0), -1) << c.id;
  }
}

TEST_F(DialogFixture, ListsScrollByTheScrollCodes) {
  HWND list = Item(IDC_LIST), view = Item(IDC_LISTVIEW);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  // The rows can share one text because only the top index is looked at. Both controls get 40 rows
  // so that the same arithmetic applies to them.
  for (int i = 0; i < 40; ++i) {
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
    LVITEMA it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = const_cast<char *>("row");
    SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
  }
  struct Case {
    HWND h;
    UINT topIndex;
  };
  for (const Case &c : {Case{list, LB_GETTOPINDEX}, Case{view, LVM_GETTOPINDEX}}) {
    auto top = [&] { return static_cast<int>(SendMessageA(c.h, c.topIndex, 0, 0)); };
    SendMessageA(c.h, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(top(), 1);
    SendMessageA(c.h, WM_VSCROLL, SB_PAGEDOWN, 0);
    // The page size depends on the control's height and font, so it is measured: the top was 1
    // before the page step. If the step led to 9, the page would be 8 rows and the lowest top
    // index 40 - 8 = 32.
    const int page = top() - 1;
    EXPECT_GT(page, 0);
    // SB_THUMBPOSITION carries the wanted position in the high word of wParam.
    SendMessageA(c.h, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
    EXPECT_EQ(top(), 7);
    SendMessageA(c.h, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(top(), 40 - page) << "the last page fills the list";
    // A line step at the end must leave the top where it is, and likewise at the start below.
    SendMessageA(c.h, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(top(), 40 - page);
    SendMessageA(c.h, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(top(), 0);
    SendMessageA(c.h, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(top(), 0);
  }
}

TEST_F(DialogFixture, UpDownArithmeticWithItsBuddy) {
  HWND spin = Item(IDC_SPIN), buddy = Item(IDC_NUMBER);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), buddy);
  // The documented default range runs from 100 down to 0: the up arrow lowers the position.
  int lo = 0, hi = 0;
  SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 100);
  EXPECT_EQ(hi, 0);
  RECT r;
  GetClientRect(spin, &r);
  // The arrows share the control's height, up above down, so a point 2 pixels from the top or the
  // bottom edge picks one of them.
  auto up = [&] { Click(spin, r.right / 2, 2); };
  auto down = [&] { Click(spin, r.right / 2, r.bottom - 2); };
  SendMessageA(spin, UDM_SETPOS32, 0, 5);
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "5");
  up();
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "4");
  SendMessageA(spin, UDM_SETRANGE32, 0, 10);  // now up raises
  up();
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "5");
  // The buddy's text is read before each step.
  SetWindowTextA(buddy, "9");
  // The first step goes from the typed 9 to 10, the second is held at the limit.
  up();
  up();
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "10");  // stops at the end without wrapping
  SetWindowLongA(spin, GWL_STYLE, GetWindowLongA(spin, GWL_STYLE) | UDS_WRAP);
  up();
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "0");
  rec.refuseDelta = true;
  // With UDS_WRAP set, a step down from 0 would lead to 10, so an unchanged "0" shows that the
  // refusal took effect.
  down();
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "0");  // the parent refused the change
  rec.refuseDelta = false;
  std::vector<int> deltas;
  for (const Heard &h : rec.only(WM_NOTIFY))
    if (h.code == static_cast<int>(UDN_DELTAPOS)) deltas.push_back(h.extra);
  // One entry for each arrow click: 5 to 4 in the reversed range, 4 to 5, 9 to 10, the step held
  // at 10, the wrap to 0 and the refused step. The parent is asked even when the position cannot
  // move.
  EXPECT_EQ(deltas, (std::vector<int>{-1, 1, 1, 1, 1, -1}));
  EXPECT_EQ(Codes(rec, WM_VSCROLL, IDC_SPIN).front(), SB_THUMBPOSITION);
  // Arrow keys in the buddy step too; large numbers show thousands separators.
  SendMessageA(spin, UDM_SETRANGE32, 0, 5000);
  SendMessageA(spin, UDM_SETPOS32, 0, 1234);
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "1,234");
  SetFocus(buddy);
  Key(VK_UP);
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "1,235");
  // Starts as TRUE so that the successful read has to clear it.
  BOOL error = TRUE;
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 1235);
  EXPECT_FALSE(error);
  SetWindowTextA(buddy, "lots");
  SendMessageA(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
  EXPECT_TRUE(error);
}

TEST_F(DialogFixture, TrackbarRangesPositionsAndNotifications) {
  HWND slider = Item(IDC_SLIDER);
  EXPECT_EQ(SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), 100);
  // A position outside the range is moved to the nearer end: 150 in 0 to 100 becomes 100, and 5 in
  // 10 to 20 becomes 10.
  struct {
    int min, max, set, expected;
  } cases[] = {{0, 100, 150, 100}, {0, 100, -5, 0}, {10, 20, 15, 15}, {10, 20, 5, 10}, {0, 127, 64, 64}};
  for (const auto &c : cases) {
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELONG(c.min, c.max));
    SendMessageA(slider, TBM_SETPOS, TRUE, c.set);
    EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), c.expected);
  }
  // A narrower range pulls the position in.
  SendMessageA(slider, TBM_SETRANGEMAX, TRUE, 50);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 50);
  SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
  SendMessageA(slider, TBM_SETPOS, TRUE, 50);
  EXPECT_TRUE(rec.only(WM_HSCROLL).empty());  // the program's changes notify nothing
  SetFocus(slider);
  Key(VK_NEXT);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 70);  // a page is a fifth of the range
  Key(VK_LEFT);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 69);
  Key(VK_END);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 100);
  // Each key sends its own scroll code and then TB_ENDTRACK. Left lowers the position and reports
  // TB_LINEUP.
  EXPECT_EQ(Codes(rec, WM_HSCROLL, IDC_SLIDER),
            (std::vector<int>{TB_PAGEDOWN, TB_ENDTRACK, TB_LINEUP, TB_ENDTRACK, TB_BOTTOM, TB_ENDTRACK}));
  // Dragging the thumb to the channel's start.
  rec.heard.clear();
  RECT thumb, channel;
  SendMessageA(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  SendMessageA(slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  int cx = (thumb.left + thumb.right) / 2, cy = (thumb.top + thumb.bottom) / 2;
  katesting::ButtonDown(slider, cx, cy);
  // The target lies 30 pixels beyond the channel, so the position has to stop at the minimum. A
  // single move gives a single TB_THUMBTRACK.
  katesting::MoveMouse(slider, channel.left - 30, cy);
  katesting::ButtonUp(slider, channel.left - 30, cy);
  EXPECT_EQ(SendMessageA(slider, TBM_GETPOS, 0, 0), 0);
  auto scrolls = rec.only(WM_HSCROLL);
  // An assertion that ends the test, because the lines below index the three entries.
  ASSERT_EQ(scrolls.size(), 3u);
  EXPECT_EQ(scrolls[0].code, TB_THUMBTRACK);
  EXPECT_EQ(scrolls[1].code, TB_THUMBPOSITION);
  EXPECT_EQ(scrolls[1].extra, 0);
  EXPECT_EQ(scrolls[2].code, TB_ENDTRACK);
}

// A positive result puts a behind b. With sign 1, data 1 against 3 gives 2, so the larger data
// comes first; -1 would reverse the order. The data here is 1 to 3, so the cast to int loses
// nothing.
int CALLBACK ByDataDescending(LPARAM a, LPARAM b, LPARAM sign) { return static_cast<int>((b - a) * sign); }

// The item index travels in wParam, the column in iSubItem. The buffer starts zeroed and holds 63
// characters plus the null; the returned string is a copy, so it outlives the buffer.
std::string Cell(HWND lv, int item, int sub) {
  char buf[64] = {};
  LVITEMA it{};
  it.iSubItem = sub;
  it.pszText = buf;
  it.cchTextMax = sizeof buf;
  SendMessageA(lv, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
  return buf;
}

TEST_F(DialogFixture, ListViewSortingSelectionAndNotifications) {
  HWND lv = Item(IDC_LISTVIEW);
  LVCOLUMNA col{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<char *>("Name"), 0, 0};
  EXPECT_EQ(SendMessageA(lv, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col)), 0);
  col.pszText = const_cast<char *>("Port");
  EXPECT_EQ(SendMessageA(lv, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&col)), 1);
  const char *names[] = {"mixer", "amp", "eq"};
  for (int i = 0; i < 3; ++i) {
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = i;
    it.pszText = const_cast<char *>(names[i]);
    // The data gives mixer 1, amp 2 and eq 3, which the sort and the search by LVFI_PARAM rely on.
    it.lParam = i + 1;
    EXPECT_EQ(SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)), i);
    std::string port = "COM" + std::to_string(i + 1);
    LVITEMA sub{};
    sub.iSubItem = 1;
    // LVITEMA wants a writable pointer; port stays alive until the message has returned.
    sub.pszText = port.data();
    SendMessageA(lv, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&sub));
  }
  EXPECT_EQ(SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0), 3);
  // The 1 reaches the comparison as its sign argument, so the rows become eq, amp, mixer.
  EXPECT_TRUE(SendMessageA(lv, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(ByDataDescending)));
  EXPECT_EQ(Cell(lv, 0, 0), "eq");
  EXPECT_EQ(Cell(lv, 0, 1), "COM3");  // sub-items move with their items
  EXPECT_EQ(Cell(lv, 2, 0), "mixer");
  // Looks for the row whose data is 2, which is amp in the middle row; the -1 below begins the
  // search at the first row.
  LVFINDINFOA find{LVFI_PARAM, nullptr, 2, {0, 0}, 0};
  EXPECT_EQ(SendMessageA(lv, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);

  // A click on the second row selects and focuses it.
  rec.heard.clear();
  // LVM_GETITEMRECT reads the wanted kind of rectangle from the left field before it overwrites
  // the structure.
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  Click(lv, 10, (row.top + row.bottom) / 2);
  EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  EXPECT_EQ(SendMessageA(lv, LVM_GETITEMSTATE, 1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
  std::vector<int> codes = Codes(rec, WM_NOTIFY, IDC_LISTVIEW);
  // Nothing was selected before, so only the clicked row changes, with one changing and changed
  // pair.
  EXPECT_EQ(codes, (std::vector<int>{static_cast<int>(NM_SETFOCUS), static_cast<int>(LVN_ITEMCHANGING),
                                     static_cast<int>(LVN_ITEMCHANGED), static_cast<int>(NM_CLICK)}));
  // Single selection: the down key moves it, one item loses and one gains the state.
  rec.heard.clear();
  Key(VK_DOWN);
  EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  int changed = 0;
  // Adds 1 for each matching notification. Only a lower bound is checked: one for the row that
  // loses the selection and one for the row that gains it.
  for (const Heard &h : rec.only(WM_NOTIFY)) changed += h.code == static_cast<int>(LVN_ITEMCHANGED);
  EXPECT_GE(changed, 2);
  // The program sets states too.
  LVITEMA state{};
  // Only bits named in stateMask are changed, so the focus state is left alone.
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  SendMessageA(lv, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
  EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  // The rectangle measured earlier still fits, because no row was added, removed or scrolled
  // since.
  katesting::DoubleClick(lv, 10, (row.top + row.bottom) / 2);
  EXPECT_TRUE(rec.has(WM_NOTIFY, IDC_LISTVIEW, static_cast<int>(NM_DBLCLK)));
  int width = static_cast<int>(SendMessageA(lv, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("mixer")));
  EXPECT_GT(width, 10);
  // The column is fitted to its contents, and "mixer" is one of them, so it can't end up narrower
  // than that text.
  SendMessageA(lv, LVM_SETCOLUMNWIDTH, 0, LVSCW_AUTOSIZE);
  EXPECT_GE(SendMessageA(lv, LVM_GETCOLUMNWIDTH, 0, 0), width);
  EXPECT_TRUE(SendMessageA(lv, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

TEST_F(DialogFixture, TabControlSelectionCanBeRefused) {
  HWND tab = Item(IDC_TAB);
  for (const char *t : {"One", "Two", "Three"}) {
    TCITEMA item{TCIF_TEXT, 0, 0, const_cast<char *>(t), 0, -1, 0};
    // Using the current count as the index appends each tab behind the others.
    SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0)),
                 reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 0);
  RECT second;
  SendMessageA(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  Click(tab, (second.left + second.right) / 2, (second.top + second.bottom) / 2);
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
  rec.refuseTabChange = true;
  // The x lies in the first tab; the y can be borrowed from the second because both are in one
  // row.
  Click(tab, 3, (second.top + second.bottom) / 2);
  EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
  // The accepted click runs through to TCN_SELCHANGE. The refused one ends at TCN_SELCHANGING, and
  // the selection stays on tab 1.
  EXPECT_EQ(Codes(rec, WM_NOTIFY, IDC_TAB),
            (std::vector<int>{static_cast<int>(NM_CLICK), static_cast<int>(TCN_SELCHANGING),
                              static_cast<int>(TCN_SELCHANGE), static_cast<int>(NM_CLICK),
                              static_cast<int>(TCN_SELCHANGING)}));
  // Returns the previously selected tab. It succeeds with refuseTabChange still set, since
  // TCM_SETCURSEL doesn't ask the parent.
  EXPECT_EQ(SendMessageA(tab, TCM_SETCURSEL, 2, 0), 1);  // no notification from the program's choice
  RECT area{0, 0, 200, 100};
  // FALSE turns a window rectangle into its display area and TRUE turns it back, so the round trip
  // must restore the top and bottom.
  SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  SendMessageA(tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.bottom, 100);
}

TEST_F(DialogFixture, ProgressBarRangeAndSteps) {
  HWND bar = Item(IDC_PROGRESS);
  // Returns the previous range, minimum in the low word and maximum in the high word; here that is
  // the default 0 to 100.
  EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 99)), MAKELONG(0, 100));
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 50, 0), 0);
  // PBM_SETPOS returns the position before the change, so the clamping of 150 to 99 shows only in
  // the next read.
  EXPECT_EQ(SendMessageA(bar, PBM_SETPOS, 150, 0), 50);
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 99);
  SendMessageA(bar, PBM_SETSTEP, 10, 0);
  SendMessageA(bar, PBM_SETPOS, 95, 0);
  SendMessageA(bar, PBM_STEPIT, 0, 0);
  // 95 + 10 = 105 is 6 past the maximum of 99, and the bar goes on 6 past the minimum of 0.
  EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 6);  // past the end it starts again
}

}  // namespace
}  // namespace dialogtest
