// The edit control's one-level undo, from the keyboard (Ctrl+Z) and by message.
#include "dialog_fixture.h"

#include <functional>

namespace dialogtest {
namespace {

using katesting::ItemText;

class EditUndo : public DialogFixture {
public:
  using DialogFixture::Key;
  HWND Edit() const { return Item(IDC_NAME); }
  void CtrlZ() {
    W32InjectKey(VK_CONTROL, TRUE);
    Key('Z');
    W32InjectKey(VK_CONTROL, FALSE);
    Pump();
  }
  void Type(const char *text) {
    katesting::TypeText(text);
    Pump();
  }
  std::pair<DWORD, DWORD> Selection() const {
    DWORD a = 0, b = 0;
    SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
};

// Each change from "12" (the caret at its end); Ctrl+Z takes it back whole, and a second Ctrl+Z makes it again.
TEST_F(EditUndo, CtrlZUndoesTheLastChangeAndASecondRedoesIt) {
  struct Case {
    const char *name;
    std::function<void(EditUndo &)> change;
    const char *changed;
    const char *undone;
  };
  const Case cases[] = {
      {"a run of typed characters", [](EditUndo &t) { t.Type("345"); }, "12345", "12"},
      {"typing over the selection", [](EditUndo &t) { SendMessageA(t.Edit(), EM_SETSEL, 0, -1); t.Type("7"); }, "7", "12"},
      {"a run of Backspace", [](EditUndo &t) { t.Key(VK_BACK); t.Key(VK_BACK); }, "", "12"},
      {"typing after the caret moved: only the last run is undone",
       [](EditUndo &t) {
         t.Type("3");
         t.Key(VK_HOME);
         t.Type("0");
       },
       "0123", "123"},
      {"a replacement that can be undone",
       [](EditUndo &t) { SendMessageA(t.Edit(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x")); }, "12x", "12"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetFocus(Edit());
    SetWindowTextA(Edit(), "12");
    SendMessageA(Edit(), EM_SETSEL, 2, 2);
    EXPECT_FALSE(SendMessageA(Edit(), EM_CANUNDO, 0, 0));
    c.change(*this);
    ASSERT_EQ(ItemText(dialog, IDC_NAME), c.changed);
    EXPECT_TRUE(SendMessageA(Edit(), EM_CANUNDO, 0, 0));
    CtrlZ();
    EXPECT_EQ(ItemText(dialog, IDC_NAME), c.undone);
    CtrlZ();
    EXPECT_EQ(ItemText(dialog, IDC_NAME), c.changed);
  }
  // Undoing typing over a selection gives the selection back.
  SetWindowTextA(Edit(), "12");
  SendMessageA(Edit(), EM_SETSEL, 0, -1);
  Type("7");
  CtrlZ();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 2}));
}

// What leaves nothing to undo: new text, an emptied buffer, a replacement that cannot be undone.
TEST_F(EditUndo, NothingToUndoAfterNewTextAnEmptiedBufferOrAFinalReplacement) {
  struct Case {
    const char *name;
    std::function<void(EditUndo &)> after;
    const char *expected;
  };
  const Case cases[] = {
      {"WM_SETTEXT", [](EditUndo &t) { SetWindowTextA(t.Edit(), "new"); }, "new"},
      {"EM_EMPTYUNDOBUFFER", [](EditUndo &t) { SendMessageA(t.Edit(), EM_EMPTYUNDOBUFFER, 0, 0); }, "123"},
      {"EM_REPLACESEL without undo",
       [](EditUndo &t) { SendMessageA(t.Edit(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("4")); }, "1234"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetFocus(Edit());
    SetWindowTextA(Edit(), "12");
    SendMessageA(Edit(), EM_SETSEL, 2, 2);
    Type("3");
    c.after(*this);
    EXPECT_FALSE(SendMessageA(Edit(), EM_CANUNDO, 0, 0));
    CtrlZ();
    EXPECT_EQ(ItemText(dialog, IDC_NAME), c.expected);
  }
  // By message: a single-line edit answers TRUE also with nothing to undo, a multi-line one FALSE.
  EXPECT_TRUE(SendMessageA(Edit(), EM_UNDO, 0, 0));
  SetWindowTextA(Item(IDC_NOTES), "a");
  EXPECT_FALSE(SendMessageA(Item(IDC_NOTES), WM_UNDO, 0, 0));
}

}  // namespace
}  // namespace dialogtest
