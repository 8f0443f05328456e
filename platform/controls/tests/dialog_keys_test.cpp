// The dialog manager's keys where the focus went astray: mnemonics of labels (which move the focus and click
// nothing) and of buttons (which click them), every key after the focused control was disabled, and the focus
// back on the button that opened a modal dialog once that dialog is gone.
#include "dialog_fixture.h"

#include <functional>

namespace dialogtest {
namespace {

using katesting::ItemText;

void AltKey(UINT vk) {
  W32InjectKey(VK_MENU, TRUE);
  W32InjectKey(vk, TRUE);
  W32InjectKey(vk, FALSE);
  W32InjectKey(VK_MENU, FALSE);
}

class LabelMnemonics : public DialogFixture {
protected:
  int TemplateId() const override { return IDD_LABELS; }
};

TEST_F(LabelMnemonics, ALabelMovesTheFocusToTheNextTabStopAndAButtonsOwnLetterClicksIt) {
  struct Case {
    const char *name;
    UINT letter;
    int focus;    // where the focus ends
    int clicked;  // the button clicked, 0 for none
  };
  const Case cases[] = {
      {"a label whose field is hidden: the check box after it", 'L', IDC_LABELS_HOLD, 0},
      {"a group box: the check box inside it", 'F', IDC_LABELS_INFINITE, 0},
      {"a check box", 'H', IDC_LABELS_HOLD, IDC_LABELS_HOLD},
      {"a radio button", 'R', IDC_LABELS_RADIO, IDC_LABELS_RADIO},
      {"a push button", 'P', IDC_LABELS_PUSH, IDC_LABELS_PUSH},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    for (int id : {IDC_LABELS_HOLD, IDC_LABELS_INFINITE, IDC_LABELS_RADIO}) CheckDlgButton(dialog, id, BST_UNCHECKED);
    SetFocus(Item(IDOK));
    Pump();
    rec.heard.clear();
    AltKey(c.letter);
    Pump();
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focus);
    std::vector<int> clicked;
    for (const Heard &h : rec.only(WM_COMMAND))
      if (h.code == BN_CLICKED) clicked.push_back(h.id);
    EXPECT_EQ(clicked, c.clicked ? std::vector<int>{c.clicked} : std::vector<int>{});
    for (int id : {IDC_LABELS_HOLD, IDC_LABELS_INFINITE, IDC_LABELS_RADIO})
      EXPECT_EQ(IsDlgButtonChecked(dialog, id), id == c.clicked ? BST_CHECKED : BST_UNCHECKED) << id;
  }
}

class FramedControls : public DialogFixture {
protected:
  int TemplateId() const override { return IDD_FRAMED; }
};

// The focus in the edit of a combo box stands at the combo box's place in the tab order: Tab goes on to the
// control after it, Shift+Tab back to the one before.
TEST_F(FramedControls, TabFromTheEditOfAComboBoxGoesToItsNeighbours) {
  const auto holder = [&](HWND focus) {  // the dialog's control the focus is in
    while (focus && GetParent(focus) != dialog) focus = GetParent(focus);
    return GetDlgCtrlID(focus);
  };
  for (bool shift : {false, true}) {
    SetFocus(Item(IDC_FRAMED_DROP));
    Pump();
    ASSERT_NE(GetFocus(), Item(IDC_FRAMED_DROP)) << "the combo box hands the focus to its edit";
    ASSERT_EQ(holder(GetFocus()), IDC_FRAMED_DROP);
    Key(VK_TAB, shift);
    EXPECT_EQ(holder(GetFocus()), shift ? IDC_FRAMED_LIST : IDC_FRAMED_SIMPLE);
  }
}

// The focused field is disabled (as a field check that failed can leave it): nothing has the focus, and the
// system gives the keys to the dialog as system keys. Each key of the dialog manager still works.
TEST_F(DialogFixture, EveryDialogKeyWorksAfterTheFocusedControlWasDisabled) {
  struct Case {
    const char *name;
    std::function<void()> press;
    std::function<void()> check;
  };
  auto clicked = [this](int id) { return rec.has(WM_COMMAND, id, BN_CLICKED); };
  const Case cases[] = {
      {"Escape cancels", [this] { Key(VK_ESCAPE); }, [&] { EXPECT_TRUE(clicked(IDCANCEL)); }},
      {"Enter presses the default button", [this] { Key(VK_RETURN); }, [&] { EXPECT_TRUE(clicked(IDOK)); }},
      {"Tab moves on from the first tab stop", [this] { Key(VK_TAB); },
       [this] { EXPECT_EQ(GetFocus(), Item(IDC_CHECK)); }},
      {"a mnemonic moves", [this] { AltKey('N'); Pump(); }, [this] { EXPECT_EQ(GetFocus(), Item(IDC_NAME)); }},
      {"typing reaches the first field",
       [this] { Key('7'); },
       [this] { EXPECT_EQ(ItemText(dialog, IDC_NAME), "7"); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetDlgItemTextA(dialog, IDC_NAME, "name");
    EnableWindow(Item(IDC_NUMBER), TRUE);
    SetFocus(Item(IDC_NUMBER));
    EnableWindow(Item(IDC_NUMBER), FALSE);
    ASSERT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(SetFocus(Item(IDC_NUMBER)), nullptr);  // a disabled window takes no focus
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    Pump();
    rec.heard.clear();
    c.press();
    c.check();
  }
}

// A modal dialog opened by a button of the dialog, by the mouse or the keyboard: when it is gone the focus is on
// that button again, as the dialog saved it when it was deactivated.
TEST_F(DialogFixture, TheFocusComesBackToTheButtonThatOpenedAModalDialog) {
  struct Case {
    const char *name;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"a click", [this] { katesting::ClickButton(dialog, IDC_MORE); }},
      {"Space on the focused button",
       [this] {
         SetFocus(Item(IDC_MORE));
         Key(VK_SPACE);
       }},
      {"its mnemonic", [this] { AltKey('M'); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetFocus(Item(IDC_NAME));
    Pump();
    int opened = 0;
    katesting::ModalHandlers modals;
    modals.on(IDD_MORE, [&](HWND more) {
      ++opened;
      EXPECT_NE(GetActiveWindow(), dialog);
      katesting::PressButton(more, IDCANCEL);
    });
    c.open();
    Pump();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_MORE);
  }
}

}  // namespace
}  // namespace dialogtest
