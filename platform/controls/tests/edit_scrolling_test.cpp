// A multi-line edit whose text is longer than its window (a read-only table, as a dialog shows one): Page Up and
// Page Down, Ctrl+Home and Ctrl+End move the caret and the text shown, the wheel over it and its scroll bar
// scroll it, and the scroll bar's thumb stands where the text shown starts.
#include "dialog_fixture.h"

#include <string>

namespace dialogtest {
namespace {

class EditScrolling : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    table = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY,
                            10, 10, 200, 100, dialog, reinterpret_cast<HMENU>(kTable), nullptr, nullptr);
    ASSERT_NE(table, nullptr);
    std::string text;
    for (int i = 0; i < kLines; ++i) text += std::to_string(100 * i) + "\t+1.00\r\n";
    SetWindowTextA(table, text.c_str());
    SetFocus(table);
    Pump();
  }
  void ControlKey(UINT vk) {
    W32InjectKey(VK_CONTROL, TRUE);
    Key(vk);
    W32InjectKey(VK_CONTROL, FALSE);
    Pump();
  }
  int First() const { return static_cast<int>(SendMessageA(table, EM_GETFIRSTVISIBLELINE, 0, 0)); }
  int CaretLine() const { return static_cast<int>(SendMessageA(table, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0)); }
  int Thumb() const { return GetScrollPos(table, SB_VERT); }

  static constexpr int kTable = 900, kLines = 60;
  HWND table = nullptr;
};

TEST_F(EditScrolling, PageKeysMoveTheCaretAndTheTextShownWithTheThumb) {
  SendMessageA(table, EM_SETSEL, 0, 0);
  ASSERT_EQ(First(), 0);
  Key(VK_NEXT);
  const int page = CaretLine();
  EXPECT_GT(page, 1) << "a page is the lines shown";
  EXPECT_GT(First(), 0);
  EXPECT_LE(First(), page);
  EXPECT_EQ(Thumb(), First());
  Key(VK_NEXT);
  EXPECT_EQ(CaretLine(), 2 * page);
  EXPECT_EQ(Thumb(), First());
  Key(VK_PRIOR);
  EXPECT_EQ(CaretLine(), page);
  EXPECT_LE(First(), page);
  EXPECT_EQ(Thumb(), First());

  const struct {
    UINT key;
    int line;
  } ends[] = {{VK_END, kLines}, {VK_HOME, 0}};  // the text ends in a line break: the last line is empty
  for (const auto &e : ends) {
    ControlKey(e.key);
    EXPECT_EQ(CaretLine(), e.line) << e.key;
    EXPECT_LE(First(), e.line) << e.key;
    EXPECT_EQ(Thumb(), First()) << e.key;
  }
}

TEST_F(EditScrolling, TheWheelOverItAndItsScrollBarScrollIt) {
  SendMessageA(table, EM_SETSEL, 0, 0);
  RECT w;
  GetWindowRect(table, &w);
  SetFocus(Item(IDC_NAME));  // the keyboard elsewhere: the wheel goes where the pointer is
  W32InjectMouseWheel(-WHEEL_DELTA, w.left + 20, w.top + 20);
  Pump();
  EXPECT_EQ(First(), 3);
  EXPECT_EQ(Thumb(), 3);
  W32InjectMouseWheel(WHEEL_DELTA, w.left + 20, w.top + 20);
  Pump();
  EXPECT_EQ(First(), 0);
  SendMessageA(table, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(First(), 3);
  EXPECT_EQ(Thumb(), First());
  SendMessageA(table, WM_VSCROLL, SB_BOTTOM, 0);
  const int last = First();
  SendMessageA(table, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(First(), last) << "the text shown reaches no further than its end";
  EXPECT_EQ(Thumb(), last);
}

}  // namespace
}  // namespace dialogtest
