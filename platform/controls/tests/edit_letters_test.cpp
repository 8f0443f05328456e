// Letters beyond ASCII in the edit control, typed as characters (as a keyboard map's letters come): held in
// UTF-8, and passed, deleted and selected whole.
#include "dialog_fixture.h"

#include <katesting/ui_driver.h>
#include <win32/char_input.h>

#include <cstring>
#include <functional>
#include <vector>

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

// Once a letter was refused at the limit, the letters typed after it are refused too, though one of them would
// fit: the field never holds other than what was typed. Taking a letter out makes room again.
TEST_F(EditLetters, NothingTypedAfterARefusedLetterIsTaken) {
  SetFocus(Item(IDC_NAME));
  SetDlgItemTextA(dialog, IDC_NAME, "");
  SendDlgItemMessageA(dialog, IDC_NAME, EM_LIMITTEXT, 4, 0);
  Type(U"aaa\u00E9b");
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "aaa");
  Key(VK_BACK);
  Type(U"\u00E9b");
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "aa\xC3\xA9");
}

// A single-line field scrolled along a long text shows a short text typed or set over the whole of it from its
// first letter, as the same text set alone shows.
TEST_F(EditLetters, AShortTextOverAScrolledLongOneShowsFromItsFirstLetter) {
  HWND edit = Item(IDC_NAME);
  SetFocus(edit);
  RECT client;
  GetClientRect(edit, &client);
  const auto shown = [&](const char *text) {
    SetWindowTextA(edit, text);
    const auto end = static_cast<LPARAM>(std::strlen(text));
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), end);  // the caret at the end
    Pump();
    return katesting::WindowPixels(edit, client);
  };
  const std::string longText = std::string(80, 'w') + "END";
  const struct {
    const char *name;
    std::function<void()> over;  // puts "abc" over the whole of the long text, selected
  } ways[] = {
      {"typed", [&] { Type(U"abc"); }},
      {"replaced as a paste replaces", [&] { SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("abc")); }},
  };
  for (const auto &w : ways) {
    SCOPED_TRACE(w.name);
    const std::vector<COLORREF> alone = shown("abc");
    shown(longText.c_str());
    SendMessageA(edit, EM_SETSEL, 0, -1);
    w.over();
    Pump();
    EXPECT_EQ(ItemText(dialog, IDC_NAME), "abc");
    EXPECT_TRUE(katesting::WindowPixels(edit, client) == alone) << "shown scrolled";
  }
}

}  // namespace
// A limit in letters holds that many letters whatever their bytes: the letter beyond it is refused when typed,
// a program's text is cut after the last letter that fits, and EM_LIMITTEXT counts bytes again.
TEST_F(EditLetters, ALimitInLettersHoldsThatManyLettersOfAnyScript) {
  HWND edit = Item(IDC_NAME);
  SetFocus(edit);
  SetWindowTextA(edit, "");
  SendMessageA(edit, EM_LIMITLETTERS, 3, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
  Type(U"\u0416\U0001F600\u4E2Dx");
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "\xD0\x96\xF0\x9F\x98\x80\xE4\xB8\xAD");
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("\xC3\xA9t\xC3\xA9s"));
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "\xC3\xA9t\xC3\xA9");
  SetWindowTextA(edit, "");
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  Type(U"\u0416\u0416");
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "\xD0\x96");
}

}  // namespace dialogtest
