// Letters beyond ASCII in the edit control, typed as characters (as a keyboard map's letters come): held in
// UTF-8, and passed, deleted and selected whole.
#include "dialog_fixture.h"

#include <win32/char_input.h>

#include <functional>

namespace dialogtest {
namespace {

using katesting::ItemText;

class EditLetters : public DialogFixture {
public:
  using DialogFixture::Key;
  void Type(std::u32string letters) {
    for (char32_t c : letters) W32InjectChar(c);
    Pump();
  }
};

// From "aé中" typed with the caret at its end, each edit keeps whole letters.
TEST_F(EditLetters, TypedLettersAreHeldInUtf8AndEditedWhole) {
  struct Case {
    const char *name;
    std::function<void(EditLetters &)> keys;
    const char *text;
  };
  const Case cases[] = {
      {"typed", [](EditLetters &) {}, "a\xC3\xA9\xE4\xB8\xAD"},
      {"Backspace takes the last letter", [](EditLetters &t) { t.Key(VK_BACK); }, "a\xC3\xA9"},
      {"Left, Left, Delete takes the letter after the caret",
       [](EditLetters &t) {
         t.Key(VK_LEFT);
         t.Key(VK_LEFT);
         t.Key(VK_DELETE);
       },
       "a\xE4\xB8\xAD"},
      {"Shift+Left selects the last letter, typed over",
       [](EditLetters &t) {
         t.Key(VK_LEFT, true);
         t.Type(U"\u00FC");
       },
       "a\xC3\xA9\xC3\xBC"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    HWND edit = Item(IDC_NAME);
    SetFocus(edit);
    SetWindowTextA(edit, "");
    Type(U"a\u00E9\u4E2D");
    c.keys(*this);
    EXPECT_EQ(ItemText(dialog, IDC_NAME), c.text);
  }
}

// A letter that does not fit whole under the text limit is refused whole; a digits-only field refuses it.
TEST_F(EditLetters, ALetterThatDoesNotFitOrIsNoDigitIsRefused) {
  SetFocus(Item(IDC_NAME));
  SetDlgItemTextA(dialog, IDC_NAME, "ab");
  SendDlgItemMessageA(dialog, IDC_NAME, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessageA(dialog, IDC_NAME, EM_SETSEL, 2, 2);
  Type(U"\u00E9");
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "ab");
  SetFocus(Item(IDC_NUMBER));
  SetDlgItemTextA(dialog, IDC_NUMBER, "1");
  SendDlgItemMessageA(dialog, IDC_NUMBER, EM_SETSEL, 1, 1);
  Type(U"\u00B2");
  EXPECT_EQ(ItemText(dialog, IDC_NUMBER), "1");
}

}  // namespace
}  // namespace dialogtest
