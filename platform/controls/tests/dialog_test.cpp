// The dialog manager on a template from resources: layout in dialog units, tab order, groups, the default
// button, Escape, mnemonics, the dialog item calls, and a modal dialog answered by the test hook.
#include "dialog_fixture.h"

#include <win32/message_box_default.h>

namespace dialogtest {
namespace {

using katesting::ItemText;

RECT ChildRect(HWND dlg, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT *>(&r), 2);
  return r;
}

TEST_F(DialogFixture, ControlsArePlacedInDialogUnitsOfTheTemplateFont) {
  RECT ok{140, 178, 190, 192};
  ASSERT_TRUE(MapDialogRect(dialog, &ok));
  RECT got = ChildRect(dialog, Item(IDOK));
  EXPECT_EQ(got.left, ok.left);
  EXPECT_EQ(got.top, ok.top);
  EXPECT_EQ(got.right, ok.right);
  EXPECT_EQ(got.bottom, ok.bottom);
  // The units follow the font: 4 horizontal units are an average character, 8 vertical ones a line; the
  // templates' 8-point face gives the 6 by 13 pixels they were laid out in.
  RECT unit{0, 0, 4, 8};
  MapDialogRect(dialog, &unit);
  EXPECT_EQ(unit.right, 6);
  EXPECT_EQ(unit.bottom, 13);
  RECT client;
  GetClientRect(dialog, &client);
  RECT whole{0, 0, 260, 200};
  MapDialogRect(dialog, &whole);
  EXPECT_EQ(client.right, whole.right);
  EXPECT_EQ(client.bottom, whole.bottom);
  EXPECT_EQ(ItemText(dialog, IDOK), "OK");
  char cls[32];
  GetClassNameA(dialog, cls, sizeof cls);
  EXPECT_STREQ(cls, "#32770");
  UINT id = 0;
  EXPECT_TRUE(W32GetDialogTemplateId(dialog, &id, nullptr));
  EXPECT_EQ(id, static_cast<UINT>(IDD_TEST));
}

TEST_F(DialogFixture, TabVisitsTabStopsInTemplateOrderAndArrowsMoveInsideTheRadioGroup) {
  SetFocus(Item(IDC_NAME));
  std::vector<int> order;
  for (int i = 0; i < 13; ++i) {
    Key(VK_TAB);
    order.push_back(GetDlgCtrlID(GetFocus()));
  }
  // The label and the up-down have no tab stop; the radio group is one stop.
  std::vector<int> expected{IDC_NUMBER, IDC_CHECK, IDC_RADIO1, IDC_COMBO, IDC_LIST, IDC_SLIDER, IDC_LISTVIEW,
                            IDC_TAB,    IDC_NOTES, IDC_MORE,   IDOK,      IDCANCEL, IDC_NAME};
  EXPECT_EQ(order, expected);
  Key(VK_TAB, true);
  EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);

  SetFocus(Item(IDC_RADIO1));
  Key(VK_DOWN);
  EXPECT_EQ(GetFocus(), Item(IDC_RADIO2));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO2), static_cast<UINT>(BST_CHECKED));
  Key(VK_DOWN);
  Key(VK_DOWN);  // wraps inside the group
  EXPECT_EQ(GetFocus(), Item(IDC_RADIO1));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO1), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO2), static_cast<UINT>(BST_UNCHECKED));
  Key(VK_UP);
  EXPECT_EQ(GetFocus(), Item(IDC_RADIO3));
  // The checked radio button is the group's tab stop.
  SetFocus(Item(IDC_CHECK));
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), Item(IDC_RADIO3));
}

TEST_F(DialogFixture, EnterPressesTheDefaultOrFocusedButtonAndEscapeCancels) {
  EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
  SetFocus(Item(IDC_NAME));
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  // A push button with the focus is the one Enter presses, and it shows as the default meanwhile.
  SetFocus(Item(IDCANCEL));
  Pump();
  EXPECT_EQ(GetWindowLongA(Item(IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(Item(IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  Key(VK_RETURN);
  SetFocus(Item(IDC_NAME));
  Pump();
  EXPECT_EQ(GetWindowLongA(Item(IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongA(Item(IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  // A disabled default button is not pressed.
  SendMessageA(dialog, DM_SETDEFID, IDC_MORE, 0);
  EnableWindow(Item(IDC_MORE), FALSE);
  Key(VK_RETURN);
  auto commands = rec.only(WM_COMMAND);
  std::vector<int> ids;
  for (const Heard &h : commands)
    if (h.code == BN_CLICKED) ids.push_back(h.id);
  EXPECT_EQ(ids, (std::vector<int>{IDOK, IDCANCEL, IDCANCEL}));
}

// The close button the dialog's caption shows is its Cancel, as Escape is.
TEST_F(DialogFixture, TheCaptionsCloseButtonCancels) {
  const RECT close = katesting::NonClientPart(dialog, HTCLOSE);
  ASSERT_FALSE(IsRectEmpty(&close));
  EXPECT_EQ(katesting::FramePixel(dialog, (close.left + close.right) / 2, (close.top + close.bottom) / 2), RGB(0, 0, 0))
      << "the cross drawn where the button is hit";
  RECT w;
  GetWindowRect(dialog, &w);
  const POINT at{w.left + (close.left + close.right) / 2, w.top + (close.top + close.bottom) / 2};
  W32InjectMouseMove(at.x, at.y);
  W32InjectMouseButton(0, TRUE, at.x, at.y);
  W32InjectMouseButton(0, FALSE, at.x, at.y);
  Pump();
  EXPECT_TRUE(rec.has(WM_COMMAND, IDCANCEL, BN_CLICKED));
}

TEST_F(DialogFixture, MnemonicsOfLabelsAndButtons) {
  SetFocus(Item(IDOK));
  // Alt+N: the label "&Name:" gives the focus to the control after it.
  W32InjectKey(VK_MENU, TRUE);
  Key('N');
  W32InjectKey(VK_MENU, FALSE);
  Pump();
  EXPECT_EQ(GetFocus(), Item(IDC_NAME));
  // On a button a plain letter clicks it when the focus is on a control that does not take characters.
  SetFocus(Item(IDC_CHECK));
  Key('2');
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO2), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(rec.has(WM_COMMAND, IDC_RADIO2, BN_CLICKED));
}

TEST_F(DialogFixture, DialogItemCalls) {
  EXPECT_TRUE(SetDlgItemInt(dialog, IDC_NAME, static_cast<UINT>(-42), TRUE));
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(GetDlgItemInt(dialog, IDC_NAME, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  GetDlgItemInt(dialog, IDC_NAME, &ok, FALSE);
  EXPECT_FALSE(ok);  // a sign is no unsigned number
  struct Case {
    const char *text;
    BOOL isSigned;
    BOOL ok;
    UINT value;
  } cases[] = {{" 17 ", FALSE, TRUE, 17},          {"4294967295", FALSE, TRUE, 4294967295u},
               {"4294967296", FALSE, FALSE, 0},   {"2147483648", TRUE, FALSE, 0},
               {"-2147483648", TRUE, TRUE, 0x80000000u}, {"12a", TRUE, FALSE, 0}, {"", TRUE, FALSE, 0}};
  for (const Case &c : cases) {
    SetDlgItemTextA(dialog, IDC_NAME, c.text);
    UINT v = GetDlgItemInt(dialog, IDC_NAME, &ok, c.isSigned);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  char buf[4];
  SetDlgItemTextA(dialog, IDC_NAME, "abcdef");
  EXPECT_EQ(GetDlgItemTextA(dialog, IDC_NAME, buf, sizeof buf), 3u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(GetDlgItemTextA(dialog, 9999, buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "");
  EXPECT_TRUE(CheckRadioButton(dialog, IDC_RADIO1, IDC_RADIO3, IDC_RADIO3));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO1), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_RADIO3), static_cast<UINT>(BST_CHECKED));
  // A two-state box shows "indeterminate" as checked.
  CheckDlgButton(dialog, IDC_CHECK, BST_INDETERMINATE);
  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_CHECK), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(SendDlgItemMessageA(dialog, 9999, WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST_F(DialogFixture, ModalDialogIsAnsweredByTemplateAndItsOwnerIsDisabledMeanwhile) {
  katesting::ModalHandlers modal;
  bool ownerDisabled = false;
  modal.on(IDD_MORE, [&](HWND more) {
    ownerDisabled = !IsWindowEnabled(dialog);
    katesting::SetItemText(more, IDC_MORE_EDIT, "typed in the modal dialog");
    katesting::ClickButton(more, IDOK);
  });
  katesting::ClickButton(dialog, IDC_MORE);
  EXPECT_EQ(rec.moreResult, IDOK);
  EXPECT_EQ(rec.moreText, "typed in the modal dialog");
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(dialog));
  EXPECT_EQ(GetActiveWindow(), dialog);  // the activation comes back to the owner
  EXPECT_EQ(modal.seen(), std::vector<UINT>{IDD_MORE});
  // Escape ends it with IDCANCEL.
  modal.on(IDD_MORE, [&](HWND more) {
    SetFocus(GetDlgItem(more, IDC_MORE_EDIT));
    W32InjectKey(VK_ESCAPE, TRUE);
    W32InjectKey(VK_ESCAPE, FALSE);
  });
  katesting::PressButton(dialog, IDC_MORE);
  EXPECT_EQ(rec.moreResult, IDCANCEL);
  EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(DialogFixture, MessageBoxesAreAnsweredAndRecorded) {
  katesting::MessageBoxes boxes;
  rec.askOnOk = true;
  boxes.answerNext(IDNO);
  katesting::PressButton(dialog, IDOK);
  EXPECT_EQ(rec.boxAnswer, IDNO);
  katesting::PressButton(dialog, IDOK);
  EXPECT_EQ(rec.boxAnswer, IDYES);  // the default button of Yes/No/Cancel
  EXPECT_EQ(MessageBoxA(nullptr, "Really?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(MessageBoxA(nullptr, "Note", nullptr, MB_OK | MB_ICONINFORMATION), IDOK);
  ASSERT_EQ(boxes.count(), 4);
  W32MessageBoxRecord r = boxes.at(0);
  EXPECT_EQ(r.text, "Save the changes?");
  EXPECT_EQ(r.caption, "Test Dialog");
  EXPECT_EQ(r.type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(r.answer, IDNO);
  EXPECT_EQ(boxes.at(3).caption, "Error");  // no caption given
}

// One default-button rule: the box with no screen to show it on, the tests' answering of boxes and the program
// (which answers boxes itself while it closes on a signal) all take the button MB_DEFBUTTONn names, or the
// box's last where it has fewer.
TEST_F(DialogFixture, EveryUnansweredBoxTakesItsDefaultButtonByOneRule) {
  const struct {
    UINT type;
    int expected;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_DEFBUTTON2, IDOK},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNO | MB_DEFBUTTON3, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OKCANCEL | 0x300u, IDCANCEL},  // a fourth button
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
    EXPECT_EQ(W32MessageBoxDefaultAnswer(c.type), c.expected);
    EXPECT_EQ(MessageBoxA(nullptr, "Unanswered", "Rule", c.type), c.expected);  // by itself, headless
    katesting::MessageBoxes boxes;
    EXPECT_EQ(MessageBoxA(nullptr, "Unanswered", "Rule", c.type), c.expected);  // by the tests' driver
  }
}

TEST(DialogTemplate, MissingTemplatesAreRefused) {
  setenv("KA_DISPLAY", "headless", 1);
  EXPECT_EQ(CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(4242), nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(DialogBoxParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(4242), nullptr, nullptr, 0), -1);
  EXPECT_FALSE(EndDialog(nullptr, 1));
}

}  // namespace
}  // namespace dialogtest
