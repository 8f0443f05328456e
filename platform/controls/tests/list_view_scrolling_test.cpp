// A report list view with more rows than it shows, made without a scroll-bar style as the dialogs make theirs:
// a vertical scroll bar comes and goes with the rows, Page Up and Down, Home and End move the selection and keep
// it in view with the thumb, and the wheel over the list scrolls it wherever the keyboard is.
#include "dialog_fixture.h"

#include <string>

namespace dialogtest {
namespace {

class ListViewScrolling : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    view = Item(IDC_LISTVIEW);
    ASSERT_FALSE(GetWindowLongA(view, GWL_STYLE) & WS_VSCROLL);
    LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 80, const_cast<char *>("Name"), 0, 0};
    SendMessageA(view, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
  }
  void Add(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string text = "row " + std::to_string(i);
      LVITEMA it{};
      it.mask = LVIF_TEXT;
      it.iItem = i;
      it.pszText = const_cast<char *>(text.c_str());
      SendMessageA(view, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
    }
  }
  bool HasBar() const { return (GetWindowLongA(view, GWL_STYLE) & WS_VSCROLL) != 0; }
  int Top() const { return static_cast<int>(SendMessageA(view, LVM_GETTOPINDEX, 0, 0)); }
  // Rows the list shows: the client area below the header, in rows.
  int Rows() const {
    RECT row{LVIR_BOUNDS, 0, 0, 0}, client;
    SendMessageA(view, LVM_GETITEMRECT, static_cast<WPARAM>(Top()), reinterpret_cast<LPARAM>(&row));
    GetClientRect(view, &client);
    return (client.bottom - row.top) / (row.bottom - row.top);
  }
  int Selected() const {
    return static_cast<int>(SendMessageA(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  HWND view = nullptr;
  static constexpr int kRows = 40;
};

TEST_F(ListViewScrolling, ABarComesWithMoreRowsThanShowAndGoesWithThem) {
  Add(2);
  EXPECT_FALSE(HasBar());
  Add(kRows);
  ASSERT_TRUE(HasBar());
  EXPECT_GT(Rows(), 1);
  SCROLLINFO bar{sizeof bar, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &bar));
  EXPECT_EQ(bar.nMax, kRows + 2 - 1);
  EXPECT_EQ(static_cast<int>(bar.nPage), Rows());
  SendMessageA(view, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(Top(), kRows + 2 - Rows()) << "the last page fills the list";
  SendMessageA(view, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_FALSE(HasBar());
  EXPECT_EQ(Top(), 0);
}

TEST_F(ListViewScrolling, PageKeysHomeAndEndMoveTheSelectionInViewWithTheThumb) {
  Add(kRows);
  SetFocus(view);
  Pump();
  const int page = Rows() - 1;
  ASSERT_GT(page, 0);
  const struct {
    UINT key;
    int selected;
  } steps[] = {{VK_NEXT, page}, {VK_NEXT, 2 * page}, {VK_PRIOR, page}, {VK_END, kRows - 1}, {VK_NEXT, kRows - 1},
               {VK_HOME, 0},    {VK_PRIOR, 0}};
  for (const auto &s : steps) {
    Key(s.key);
    EXPECT_EQ(Selected(), s.selected) << s.key;
    EXPECT_LE(Top(), Selected()) << s.key;
    EXPECT_LT(Selected(), Top() + Rows()) << s.key << ": the selection stays in view";
    EXPECT_EQ(GetScrollPos(view, SB_VERT), Top()) << s.key;
  }
}

TEST_F(ListViewScrolling, TheWheelOverItScrollsItWithTheKeyboardElsewhere) {
  Add(kRows);
  SetFocus(Item(IDC_NAME));
  RECT w;
  GetWindowRect(view, &w);
  W32InjectMouseWheel(-2 * WHEEL_DELTA, w.left + 10, w.bottom - 10);  // two notches towards the user
  Pump();
  EXPECT_EQ(Top(), 6);
  EXPECT_EQ(GetScrollPos(view, SB_VERT), 6);
  EXPECT_EQ(Selected(), -1) << "the wheel scrolls without choosing";
  W32InjectMouseWheel(WHEEL_DELTA, w.right - 3, (w.top + w.bottom) / 2);  // over the scroll bar
  Pump();
  EXPECT_EQ(Top(), 3);
}

}  // namespace
}  // namespace dialogtest
