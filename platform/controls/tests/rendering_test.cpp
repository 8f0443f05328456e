// The classic look, checked by pixels at a few places of each control in its states.
#include "dialog_fixture.h"

#include <win32/control_texts.h>

#include <algorithm>
#include <string>
#include <vector>

namespace dialogtest {
namespace {

using katesting::WindowPixel;

class Rendering : public DialogFixture {
 protected:
  COLORREF At(int id, int x, int y) {
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    return WindowPixel(Item(id), x, y);
  }
  SIZE Size(int id) {
    RECT r;
    GetClientRect(Item(id), &r);
    return SIZE{r.right, r.bottom};
  }
};

TEST_F(Rendering, PushButtonsRaisedPressedAndDefault) {
  SIZE s = Size(IDC_MORE);
  EXPECT_EQ(At(IDC_MORE, 3, s.cy / 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(At(IDC_MORE, s.cx - 1, s.cy - 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_NE(At(IDC_MORE, 0, 0), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(At(IDOK, 0, 0), GetSysColor(COLOR_3DDKSHADOW));  // the default button's frame
  SendMessageA(Item(IDC_MORE), BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(At(IDC_MORE, 0, 0), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(At(IDC_MORE, 1, 1), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(SendMessageA(Item(IDC_MORE), BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
}

TEST_F(Rendering, CheckBoxAndRadioMarks) {
  SIZE s = Size(IDC_CHECK);
  int top = (s.cy - 13) / 2, mid = top + 13 / 2;
  POINT tick{5, mid + 1}, well{10, top + 3};
  EXPECT_EQ(At(IDC_CHECK, tick.x, tick.y), GetSysColor(COLOR_WINDOW));
  CheckDlgButton(dialog, IDC_CHECK, BST_CHECKED);
  EXPECT_EQ(At(IDC_CHECK, tick.x, tick.y), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(At(IDC_CHECK, well.x, well.y), GetSysColor(COLOR_WINDOW));
  EnableWindow(Item(IDC_CHECK), FALSE);
  EXPECT_EQ(At(IDC_CHECK, well.x, well.y), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(At(IDC_CHECK, tick.x, tick.y), GetSysColor(COLOR_GRAYTEXT));

  s = Size(IDC_RADIO2);
  top = (s.cy - 13) / 2;
  EXPECT_EQ(At(IDC_RADIO2, 6, top + 6), GetSysColor(COLOR_WINDOW));
  CheckRadioButton(dialog, IDC_RADIO1, IDC_RADIO3, IDC_RADIO2);
  EXPECT_EQ(At(IDC_RADIO2, 6, top + 6), GetSysColor(COLOR_WINDOWTEXT));
}

TEST_F(Rendering, EditsWhiteAndReadOnlyGrey) {
  SIZE s = Size(IDC_NUMBER);
  EXPECT_EQ(At(IDC_NUMBER, s.cx - 3, s.cy - 2), GetSysColor(COLOR_WINDOW));
  SIZE n = Size(IDC_NOTES);
  EXPECT_EQ(At(IDC_NOTES, n.cx - 3, n.cy - 2), GetSysColor(COLOR_BTNFACE));
  SendMessageA(Item(IDC_NOTES), EM_SETREADONLY, FALSE, 0);
  EXPECT_EQ(At(IDC_NOTES, n.cx - 3, n.cy - 2), GetSysColor(COLOR_WINDOW));
}

TEST_F(Rendering, ProgressFillsItsShare) {
  SendMessageA(Item(IDC_PROGRESS), PBM_SETPOS, 50, 0);
  SIZE s = Size(IDC_PROGRESS);
  At(IDC_PROGRESS, 0, 0);
  int before = 0, after = 0;
  for (int x = 3; x < s.cx - 3; ++x) {
    bool lit = WindowPixel(Item(IDC_PROGRESS), x, s.cy / 2) == GetSysColor(COLOR_HIGHLIGHT);
    if (x < s.cx / 2 - 3) before += lit;
    else if (x > s.cx / 2 + 3) after += lit;
  }
  EXPECT_GT(before, (s.cx / 2 - 6) / 2);  // blocks with gaps: more than half of the first half lit
  EXPECT_EQ(after, 0);
}

// A disabled trackbar's thumb looks disabled: its face checkered with the highlight colour, plain when
// enabled again.
TEST_F(Rendering, DisabledTrackbarThumbIsCheckered) {
  RECT thumb;
  SendMessageA(Item(IDC_SLIDER), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  POINT c{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  auto face = [&] {
    COLORREF here = At(IDC_SLIDER, c.x, c.y);
    return std::make_pair(here, WindowPixel(Item(IDC_SLIDER), c.x + 1, c.y));
  };
  EXPECT_EQ(face(), std::make_pair(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)));
  EnableWindow(Item(IDC_SLIDER), FALSE);
  auto disabled = face();
  EXPECT_NE(disabled.first, disabled.second);
  EXPECT_TRUE(disabled.first == GetSysColor(COLOR_BTNHIGHLIGHT) || disabled.second == GetSysColor(COLOR_BTNHIGHLIGHT));
  EnableWindow(Item(IDC_SLIDER), TRUE);
  EXPECT_EQ(face(), std::make_pair(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)));
}

TEST_F(Rendering, TrackbarThumbFollowsThePosition) {
  RECT thumb, channel;
  SendMessageA(Item(IDC_SLIDER), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  SendMessageA(Item(IDC_SLIDER), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  POINT c{(thumb.left + thumb.right) / 2, channel.top};  // the channel's shadow line, under the thumb
  EXPECT_EQ(At(IDC_SLIDER, c.x, c.y), GetSysColor(COLOR_BTNFACE));
  SendMessageA(Item(IDC_SLIDER), TBM_SETPOS, TRUE, 100);
  EXPECT_NE(At(IDC_SLIDER, c.x, c.y), GetSysColor(COLOR_BTNFACE));  // the channel shows where the thumb was
  RECT moved;
  SendMessageA(Item(IDC_SLIDER), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&moved));
  EXPECT_GT(moved.left, thumb.left + 50);
}

TEST_F(Rendering, ListViewHeaderSelectionAndBackground) {
  HWND lv = Item(IDC_LISTVIEW);
  LVCOLUMNA col{LVCF_TEXT | LVCF_WIDTH, 0, 100, const_cast<char *>("Name"), 0, 0};
  SendMessageA(lv, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
  for (int i = 0; i < 2; ++i) {
    LVITEMA it{};
    it.mask = LVIF_TEXT;
    it.iItem = i;
    it.pszText = const_cast<char *>("x");
    SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
  }
  RECT r0{LVIR_BOUNDS, 0, 0, 0}, r1{LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
  SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
  EXPECT_EQ(At(IDC_LISTVIEW, 50, r0.top / 2), GetSysColor(COLOR_BTNFACE));  // header
  EXPECT_EQ(At(IDC_LISTVIEW, 50, (r1.top + r1.bottom) / 2), GetSysColor(COLOR_WINDOW));
  LVITEMA sel{};
  sel.stateMask = sel.state = LVIS_SELECTED;
  SendMessageA(lv, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&sel));
  EXPECT_EQ(At(IDC_LISTVIEW, 4, (r1.top + r1.bottom) / 2), GetSysColor(COLOR_HIGHLIGHT));
  SendMessageA(lv, LVM_SETBKCOLOR, 0, RGB(0xC0, 0xC0, 0xC0));
  SendMessageA(lv, LVM_SETTEXTBKCOLOR, 0, RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(At(IDC_LISTVIEW, 50, (r0.top + r0.bottom) / 2), RGB(0xC0, 0xC0, 0xC0));
}

// A list with the focus marks the item the keys act on: the caret item, else the first item, and the first
// item's place when the list is empty. The pixels that change when the list takes the focus lie in that row.
TEST_F(Rendering, AFocusedListMarksItsCaretItemOrTheFirstItemsPlace) {
  HWND box = Item(IDC_LIST), view = Item(IDC_LISTVIEW);
  LVCOLUMNA col{LVCF_TEXT | LVCF_WIDTH, 0, 100, const_cast<char *>("Name"), 0, 0};
  SendMessageA(view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
  const auto fill = [&](HWND list, int items) {
    for (int i = 0; i < items; ++i) {
      if (list == box) {
        SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
        continue;
      }
      LVITEMA it{};
      it.mask = LVIF_TEXT;
      it.iItem = i;
      it.pszText = const_cast<char *>("item");
      SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
    }
  };
  const auto client = [](HWND w) {
    RECT r;
    GetClientRect(w, &r);
    return r;
  };
  // The row the mark must stand in, in client coordinates.
  const auto row = [&](HWND list, int index) {
    if (list == box) {
      int h = static_cast<int>(SendMessageA(box, LB_GETITEMHEIGHT, 0, 0));
      return RECT{0, index * h, client(box).right, (index + 1) * h};
    }
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    if (SendMessageA(view, LVM_GETITEMCOUNT, 0, 0) > 0) {
      SendMessageA(view, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    } else {  // where the first item would stand: below the header, a row as high as an item's
      fill(view, 1);
      SendMessageA(view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
      SendMessageA(view, LVM_DELETEALLITEMS, 0, 0);
    }
    return r;
  };
  struct Case {
    const char *name;
    HWND list;
    int items;
    int caret;  // -1: none set
    int marked;
  };
  const Case cases[] = {{"an empty list box", box, 0, -1, 0},
                        {"a list box without a selection", box, 3, -1, 0},
                        {"a list box with the third item selected", box, 3, 2, 2},
                        {"an empty list view", view, 0, -1, 0},
                        {"a list view without a focused item", view, 3, -1, 0},
                        {"a list view with the second item focused", view, 3, 1, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    SendMessageA(view, LVM_DELETEALLITEMS, 0, 0);
    fill(c.list, c.items);
    if (c.caret >= 0 && c.list == box) SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(c.caret), 0);
    if (c.caret >= 0 && c.list == view) {
      LVITEMA state{};
      state.stateMask = state.state = LVIS_FOCUSED | LVIS_SELECTED;
      SendMessageA(view, LVM_SETITEMSTATE, static_cast<WPARAM>(c.caret), reinterpret_cast<LPARAM>(&state));
    }
    const RECT expected = row(c.list, c.marked);
    SetFocus(Item(IDOK));
    At(IDOK, 0, 0);
    const std::vector<COLORREF> before = katesting::WindowPixels(c.list, client(c.list));
    SetFocus(c.list);
    At(IDOK, 0, 0);
    const std::vector<COLORREF> after = katesting::WindowPixels(c.list, client(c.list));
    ASSERT_EQ(before.size(), after.size());
    const int width = client(c.list).right;
    int changed = 0, outside = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      if (before[i] == after[i]) continue;
      ++changed;
      POINT p{static_cast<int>(i) % width, static_cast<int>(i) / width};
      if (!PtInRect(&expected, p)) ++outside;
    }
    EXPECT_GT(changed, 0) << "no focus mark";
    EXPECT_EQ(outside, 0) << "the mark is not on row " << c.marked;
  }
}

// A check box without text frames its box when it has the focus: the pixels that change lie around the box.
TEST_F(Rendering, AFocusedCheckBoxWithoutTextFramesItsBox) {
  HWND check = Item(IDC_CHECK);
  SetWindowTextA(check, "");
  RECT client;
  GetClientRect(check, &client);
  SetFocus(Item(IDOK));
  At(IDOK, 0, 0);
  const std::vector<COLORREF> before = katesting::WindowPixels(check, client);
  SetFocus(check);
  At(IDOK, 0, 0);
  const std::vector<COLORREF> after = katesting::WindowPixels(check, client);
  int changed = 0, beyondTheBox = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changed;
    if (static_cast<int>(i) % client.right > 16) ++beyondTheBox;  // the 13-pixel box stands at the left
  }
  EXPECT_GT(changed, 0) << "no focus mark";
  EXPECT_EQ(beyondTheBox, 0);
}

// The box of the text-coloured pixels a control shows inside `room`.
RECT TextPixels(HWND control, const RECT &room) {
  RECT box{room.right, room.bottom, room.left, room.top};
  for (int y = room.top; y < room.bottom; ++y)
    for (int x = room.left; x < room.right; ++x)
      if (WindowPixel(control, x, y) == GetSysColor(COLOR_BTNTEXT)) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

// A check box with the focus frames its text as it is set (one line or wrapped lines, in the middle or at the
// top, at the left or the right): the pixels that change cross none of the text and stand close round it,
// a wrapped text's mark as wide as the text's room.
TEST_F(Rendering, AFocusedCheckBoxFramesItsTextAsItIsSet) {
  HWND check = Item(IDC_CHECK);
  for (HWND other = GetWindow(dialog, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT))
    if (other != check && other != Item(IDOK)) ShowWindow(other, SW_HIDE);  // the check box grows over them
  SetWindowPos(check, nullptr, 0, 0, 150, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const LONG base = GetWindowLongA(check, GWL_STYLE) & ~static_cast<LONG>(BS_MULTILINE | BS_VCENTER | BS_CENTER);
  struct Case {
    const char *name;
    const char *text;
    LONG style;
  };
  const Case cases[] = {{"one line", "Check", 0},
                        {"one line at the right", "Check", BS_RIGHT},
                        {"two lines", "Use the window\nfor the stimuli", BS_MULTILINE},
                        {"two lines at the top", "Use the window\nfor the stimuli", BS_MULTILINE | BS_TOP}};
  RECT client;
  GetClientRect(check, &client);
  const int textLeft = 13 + 4;  // the box, the gap after it
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetWindowLongA(check, GWL_STYLE, base | c.style);
    SetWindowTextA(check, c.text);
    SetFocus(Item(IDOK));
    At(IDOK, 0, 0);
    const std::vector<COLORREF> before = katesting::WindowPixels(check, client);
    const RECT ink = TextPixels(check, RECT{textLeft, 0, client.right, client.bottom});
    ASSERT_LT(ink.left, ink.right) << "no text drawn";
    SetFocus(check);
    At(IDOK, 0, 0);
    const std::vector<COLORREF> after = katesting::WindowPixels(check, client);
    ASSERT_EQ(before.size(), after.size());
    const bool wrapped = (c.style & BS_MULTILINE) != 0;
    int changed = 0, onTheText = 0, away = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      if (before[i] == after[i]) continue;
      ++changed;
      const POINT p{static_cast<int>(i) % client.right, static_cast<int>(i) / client.right};
      if (PtInRect(&ink, p)) ++onTheText;
      const bool besideLines = wrapped ? p.x >= textLeft - 1 : p.x >= ink.left - 3 && p.x < ink.right + 3;
      if (!besideLines || p.y < ink.top - 3 || p.y >= ink.bottom + 5) ++away;
    }
    EXPECT_GT(changed, 0) << "no focus mark";
    EXPECT_EQ(onTheText, 0) << "the mark crosses the text";
    EXPECT_EQ(away, 0) << "the mark stands away from the text";
  }
}

// The fit of a check box's text is the text as the control draws it: the pixels it shows when the text fits,
// the room plus what spills out when it does not; wrapped lines sit in the middle of the control.
TEST_F(Rendering, ControlTextFitIsWhatTheControlDraws) {
  HWND check = Item(IDC_CHECK);
  SetFocus(Item(IDC_NAME));  // no focus rectangle round the text
  RECT room;
  SIZE needed;
  ASSERT_TRUE(W32GetControlTextFit(check, &room, &needed));
  At(IDC_CHECK, 0, 0);
  RECT shown = TextPixels(check, room);
  EXPECT_EQ(needed.cx, shown.right - shown.left);
  EXPECT_EQ(needed.cy, shown.bottom - shown.top);
  EXPECT_LE(needed.cx, room.right - room.left);

  // Two pixels short: the fit tells the room and the two pixels beyond it.
  int wide = needed.cx;
  SetWindowPos(check, nullptr, 0, 0, room.left + wide - 2, Size(IDC_CHECK).cy, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(W32GetControlTextFit(check, &room, &needed));
  EXPECT_GT(needed.cx, room.right - room.left);

  for (int id : {IDC_RADIO1, IDC_RADIO2, IDC_RADIO3}) ShowWindow(Item(id), SW_HIDE);  // under the taller box
  SetWindowLongA(check, GWL_STYLE, GetWindowLongA(check, GWL_STYLE) | BS_MULTILINE);
  SetWindowTextA(check, "Two lines");
  SetWindowPos(check, nullptr, 0, 0, 45, 40, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(W32GetControlTextFit(check, &room, &needed));
  At(IDC_CHECK, 0, 0);
  shown = TextPixels(check, room);
  EXPECT_EQ(needed.cy, shown.bottom - shown.top);
  EXPECT_GT(needed.cy, 13);  // two lines
  EXPECT_NEAR(shown.top, 40 - shown.bottom, 3);  // as much room above as below
}

// A control that draws no text of its own (an edit box, an owner-drawn button) has no place for one: the
// calls say so and leave what the caller gave them as it was.
TEST_F(Rendering, ControlsThatDrawNoTextOfTheirOwnHaveNoTextPlace) {
  HWND owner = Item(IDC_CHECK);
  SetWindowLongA(owner, GWL_STYLE, (GetWindowLongA(owner, GWL_STYLE) & ~BS_TYPEMASK) | BS_OWNERDRAW);
  for (HWND w : {Item(IDC_NAME), owner}) {
    const RECT given = {1000, 1000, 1010, 1010};  // outside the control
    RECT room = given, ink = given;
    SIZE needed = {7, 7};
    EXPECT_FALSE(W32GetControlTextPlace(w, 0, &room, &ink));
    EXPECT_TRUE(EqualRect(&room, &given) && EqualRect(&ink, &given));
    EXPECT_FALSE(W32GetControlTextFit(w, &room, &needed));
    EXPECT_TRUE(EqualRect(&room, &given));
    EXPECT_EQ(needed.cx, 7);
  }
}

// A text its control is too narrow for keeps its font's size, as its siblings' texts do: the radio buttons
// "COM 1" and the one-letter check box "L" show their letters as tall in a narrow control as in a wide one
// (what does not fit is clipped, as the system's controls do).
TEST_F(Rendering, TextsTooWideForTheirControlKeepTheirSize) {
  SetFocus(Item(IDC_NAME));
  struct Case {
    int id;
    const char *text;
  } cases[] = {{IDC_RADIO1, "COM 1"}, {IDC_CHECK, "L"}};
  for (const Case &c : cases) {
    HWND w = Item(c.id);
    SetWindowTextA(w, c.text);
    SetWindowPos(w, nullptr, 0, 0, 110, Size(c.id).cy, SWP_NOMOVE | SWP_NOZORDER);  // left of the combo box
    RECT room;
    SIZE needed;
    ASSERT_TRUE(W32GetControlTextFit(w, &room, &needed));
    At(c.id, 0, 0);
    RECT wide = TextPixels(w, room);
    // Room for about half of the text.
    SetWindowPos(w, nullptr, 0, 0, room.left + needed.cx / 2 + 2, Size(c.id).cy, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(W32GetControlTextFit(w, &room, &needed));
    At(c.id, 0, 0);
    RECT narrow = TextPixels(w, room);
    EXPECT_EQ(narrow.bottom - narrow.top, wide.bottom - wide.top) << c.text;
    EXPECT_EQ(narrow.left, wide.left) << c.text;
  }
}

// A static text control in the dialog's font, alone in a window of its own; destroyed with the object.
struct MadeStatic {
  MadeStatic(HWND dialog, const std::string &text, int width = 200, int height = 40) {
    host = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, nullptr,
                           nullptr);
    window = CreateWindowExA(0, "Static", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, 0, 0, width, height, host,
                             nullptr, nullptr, nullptr);
    SendMessageA(window, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
    RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  ~MadeStatic() { DestroyWindow(host); }
  HWND host = nullptr;
  RECT Ink() const {
    RECT r;
    GetClientRect(window, &r);
    return TextPixels(window, r);
  }
  std::vector<COLORREF> Pixels() const {
    RECT r;
    GetClientRect(window, &r);
    std::vector<COLORREF> out;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) out.push_back(WindowPixel(window, x, y));
    return out;
  }
  HWND window = nullptr;
};

// A static text keeps the blanks and tabs its lines begin with: a tab moves the line on to the next tab
// stop (eight average characters), each blank by its width; the line's text is drawn as without them.
TEST_F(Rendering, StaticTextKeepsTheIndentOfItsLines) {
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  SIZE eightBlanks{};
  GetTextExtentPoint32(dc, "        ", 8, &eightBlanks);
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  const int tab = 8 * tm.tmAveCharWidth;
  struct Case {
    const char *indented, *plain;
    int indent;
  } cases[] = {
      {"\tConfiguration", "Configuration", tab},
      {"\t\tSave As...", "Save As...", 2 * tab},
      {"        16 to 24 bit", "16 to 24 bit", eightBlanks.cx},
      {"\n\t- Wave device", "\n- Wave device", tab},
      {"\tF = 1 / T", "F = 1 / T", tab},
  };
  for (const Case &c : cases) {
    MadeStatic indented(dialog, c.indented, 300), plain(dialog, c.plain, 300);
    RECT a = indented.Ink(), b = plain.Ink();
    ASSERT_LT(b.left, b.right) << c.plain;
    EXPECT_EQ(a.left - b.left, c.indent) << c.indented;
    EXPECT_EQ(a.right - a.left, b.right - b.left) << c.indented;
    EXPECT_EQ(a.top, b.top) << c.indented;
  }
}

// Texts the code writes in the single-byte Western code page show their characters: each byte draws as the
// same text in UTF-8 does.
TEST_F(Rendering, CodePageBytesDrawAsTheirCharacters) {
  struct Case {
    const char *codePage, *utf8;
  } cases[] = {
      {"\xB1" "6 dB Range", "\xC2\xB1" "6 dB Range"},
      {" 45.0\xB0", " 45.0\xC2\xB0"},
      {"10 \xB5s", "10 \xC2\xB5s"},
      {"\x80 5", "\xE2\x82\xAC 5"},
  };
  for (const Case &c : cases) {
    MadeStatic a(dialog, c.codePage), b(dialog, c.utf8);
    EXPECT_TRUE(a.Pixels() == b.Pixels()) << c.utf8;
  }
}

// A column as wide as the text "555" keeps its title "ID" whole: the title takes some of the column's margins
// instead of being cut to an ellipsis; it looks as it does in a wide column.
TEST_F(Rendering, ANarrowColumnKeepsAShortTitleWhole) {
  HWND lv = Item(IDC_LISTVIEW);
  const int narrow = static_cast<int>(SendMessageA(lv, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>("555")));
  LVCOLUMNA wide{LVCF_TEXT | LVCF_WIDTH, 0, 100, const_cast<char *>("ID"), 0, 0};
  LVCOLUMNA cut{LVCF_TEXT | LVCF_WIDTH, 0, narrow, const_cast<char *>("ID"), 0, 0};
  SendMessageA(lv, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&wide));
  SendMessageA(lv, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&cut));
  LVITEMA it{};
  it.mask = LVIF_TEXT;
  it.pszText = const_cast<char *>("x");
  SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  At(IDC_LISTVIEW, 0, 0);
  RECT inWide = TextPixels(lv, RECT{1, 1, 99, row.top - 1});
  RECT inNarrow = TextPixels(lv, RECT{101, 1, 100 + narrow - 1, row.top - 1});
  ASSERT_GT(inWide.right, inWide.left);
  EXPECT_EQ(inNarrow.right - inNarrow.left, inWide.right - inWide.left);
  EXPECT_EQ(inNarrow.bottom - inNarrow.top, inWide.bottom - inWide.top);
}

// Columns wider than the list give it a horizontal scroll bar, as long as they are; scrolled to the right end,
// the end of the long text shows.
TEST_F(Rendering, ColumnsWiderThanTheListScrollSideways) {
  HWND lv = Item(IDC_LISTVIEW);
  const char *text = "COM 1, SPEED 38400, TYPE 2, ID 1";
  LVCOLUMNA type{LVCF_TEXT | LVCF_WIDTH, 0, 100, const_cast<char *>("Type"), 0, 0};
  LVCOLUMNA configuration{LVCF_TEXT | LVCF_WIDTH, 0, 300, const_cast<char *>("Configuration"), 0, 0};
  SendMessageA(lv, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&type));
  EXPECT_EQ(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL, 0);  // one column fits
  SendMessageA(lv, LVM_INSERTCOLUMNA, 1, reinterpret_cast<LPARAM>(&configuration));
  LVITEMA it{};
  it.mask = LVIF_TEXT;
  it.pszText = const_cast<char *>("Biamp");
  SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
  it.iSubItem = 1;
  it.pszText = const_cast<char *>(text);
  SendMessageA(lv, LVM_SETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&it));

  ASSERT_NE(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL, 0);
  RECT client;
  GetClientRect(lv, &client);
  SCROLLINFO bar{sizeof bar, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(lv, SB_HORZ, &bar));
  EXPECT_EQ(bar.nMax, 399);
  EXPECT_EQ(static_cast<LONG>(bar.nPage), client.right);

  SendMessageA(lv, WM_HSCROLL, SB_BOTTOM, 0);  // SB_RIGHT
  const int left = 400 - client.right;
  ASSERT_TRUE(GetScrollInfo(lv, SB_HORZ, &bar));
  EXPECT_EQ(bar.nPos, left);
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  EXPECT_EQ(row.left, -left);
  At(IDC_LISTVIEW, 0, 0);
  const int width = static_cast<int>(SendMessageA(lv, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
  const RECT shown = TextPixels(lv, RECT{0, row.top, client.right, row.bottom});
  EXPECT_NEAR(shown.right, 100 + 4 + width - left, 3);  // the text's end, inside the list
  EXPECT_LT(shown.right, client.right);

  // Narrower columns again: no bar, the columns from their start.
  SendMessageA(lv, LVM_SETCOLUMNWIDTH, 1, 50);
  EXPECT_EQ(GetWindowLongA(lv, GWL_STYLE) & WS_HSCROLL, 0);
  SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  EXPECT_EQ(row.left, 0);
}

// An edit with the focus draws its caret in the margin left of its text when the caret stands before the first
// letter: the text stays where it is drawn without the focus, and the caret's column holds none of its ink
// ("*.eqp" does not read as a struck "t").
TEST_F(Rendering, EditCaretBeforeTheFirstLetterStandsInTheMargin) {
  HWND edit = Item(IDC_NAME);
  RECT client;
  GetClientRect(edit, &client);
  auto pixels = [&] {
    std::vector<COLORREF> out;
    At(IDC_NAME, 0, 0);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) out.push_back(WindowPixel(edit, x, y));
    return out;
  };
  for (const char *text : {"*.eqp", "bdl", "tilt", "1/3"}) {
    SetWindowTextA(edit, text);
    SetFocus(Item(IDC_CHECK));
    const std::vector<COLORREF> away = pixels();
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, 0);
    const std::vector<COLORREF> focused = pixels();
    int firstInk = client.right, caretLeft = client.right, caretRight = -1;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) {
        size_t at = static_cast<size_t>(y * client.right + x);
        if (away[at] != GetSysColor(COLOR_WINDOW)) firstInk = std::min(firstInk, x);
        if (focused[at] != away[at]) caretLeft = std::min(caretLeft, x), caretRight = std::max(caretRight, x);
      }
    ASSERT_LT(firstInk, client.right) << text;
    ASSERT_GE(caretRight, 0) << text;              // the caret shows
    EXPECT_EQ(caretLeft, caretRight) << text;      // only the caret's column changed: the text did not move
    EXPECT_LT(caretRight, firstInk) << text;       // left of every letter
  }
}

}  // namespace
}  // namespace dialogtest
