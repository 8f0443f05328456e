// Copy, cut and paste in the edit control, from its keys and its shortcut menu, through the clipboard.
#include "dialog_fixture.h"

#include <katesting/dialog_driver.h>
#include <win32/clipboard.h>

#include <cstring>
#include <functional>
#include <map>

namespace dialogtest {
namespace {

using katesting::ItemText;

std::string Clipboard() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(not opened)";
  HANDLE block = GetClipboardData(CF_TEXT);
  if (block) text = static_cast<const char *>(GlobalLock(block));
  if (block) GlobalUnlock(block);
  CloseClipboard();
  return block ? text : "(none)";
}

void SetClipboard(const std::string &text) { ASSERT_TRUE(katesting::PutOnClipboard(text)); }

class EditClipboard : public DialogFixture {
 public:
  using DialogFixture::Key;
  using DialogFixture::Pump;
  HWND Edit() const { return Item(IDC_NAME); }
  // A key with modifiers held, through the dialog's message loop.
  void Chord(UINT vk, std::initializer_list<UINT> held) {
    for (UINT m : held) W32InjectKey(m, TRUE);
    Key(vk);
    for (UINT m : held) W32InjectKey(m, FALSE);
    Pump();
  }
  void Start(HWND edit, const char *text) {
    SetFocus(edit);
    SetWindowTextA(edit, text);
    SendMessageA(edit, EM_SETSEL, 0, -1);
  }
};

// The keys of a user who copies "ab", pastes it after itself, cuts it all and pastes it twice: nothing cut is lost.
TEST_F(EditClipboard, CutTextComesBackWithEveryPasteKey) {
  SetFocus(Edit());
  katesting::TypeText("ab");
  Pump();
  Chord('A', {VK_CONTROL});
  Chord('C', {VK_CONTROL});
  EXPECT_EQ(Clipboard(), "ab");
  Key(VK_END);
  Chord('V', {VK_CONTROL});
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "abab");
  Chord(VK_HOME, {VK_SHIFT});
  Chord(VK_DELETE, {VK_SHIFT});
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "");
  EXPECT_EQ(Clipboard(), "abab");
  Chord(VK_INSERT, {VK_SHIFT});
  Chord(VK_INSERT, {VK_SHIFT});
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "abababab");
  // Ctrl+Z takes the last paste back, Ctrl+X cuts, Ctrl+Insert copies.
  Chord('Z', {VK_CONTROL});
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "abab");
  SendMessageA(Edit(), EM_SETSEL, 0, 1);
  Chord('X', {VK_CONTROL});
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "bab");
  EXPECT_EQ(Clipboard(), "a");
  SendMessageA(Edit(), EM_SETSEL, 0, 2);
  Chord(VK_INSERT, {VK_CONTROL});
  EXPECT_EQ(Clipboard(), "ba");
  EXPECT_EQ(ItemText(dialog, IDC_NAME), "bab");
}

// What a field takes from the clipboard and gives it, by its kind; letters outside ASCII go whole.
TEST_F(EditClipboard, EachKindOfFieldCopiesAndPastesWhatItMay) {
  HWND password = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 5, 150, 60, 14, dialog, nullptr,
                                  nullptr, nullptr);
  HWND readOnly = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_READONLY, 5, 170, 60, 14, dialog, nullptr,
                                  nullptr, nullptr);
  HWND limited = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 5, 190, 60, 14, dialog, nullptr, nullptr, nullptr);
  SendMessageA(limited, EM_LIMITTEXT, 8, 0);  // as a path field takes no longer path than its setting holds
  struct Case {
    const char *name;
    HWND edit;
    const char *text;                               // in the field, all selected
    const char *clipboard;                          // on the clipboard before
    const char *afterCopy, *afterCut, *afterPaste;  // the clipboard after Ctrl+C and Ctrl+X; the field after Ctrl+V
  };
  const Case cases[] = {
      {"plain, letters outside ASCII", Edit(), "Café 中", "ü/ß", "Café 中", "Café 中", "ü/ß"},
      {"single line: the first line pasted", Edit(), "x", "one\r\ntwo", "x", "x", "one"},
      {"digits only: other text refused", Item(IDC_NUMBER), "12", "3a", "12", "12", ""},
      {"digits only: digits taken", Item(IDC_NUMBER), "12", "345", "12", "12", "345"},
      {"digits only: a line copied with its end", Item(IDC_NUMBER), "12", "1000\n", "12", "12", "1000"},
      {"limited: a text longer than the limit refused whole", limited, "a.txt", "/tmp/long.txt", "a.txt", "a.txt", ""},
      {"limited: a text within it taken", limited, "a.txt", "/tmp/b.c", "a.txt", "a.txt", "/tmp/b.c"},
      {"password: nothing leaves", password, "secret", "pw", "pw", "pw", "pw"},
      {"read-only: copied, never changed", readOnly, "fixed", "new", "fixed", "new", "fixed"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetClipboard(c.clipboard);
    Start(c.edit, c.text);
    Chord('C', {VK_CONTROL});
    EXPECT_EQ(Clipboard(), c.afterCopy);
    SetClipboard(c.clipboard);
    Chord('X', {VK_CONTROL});
    EXPECT_EQ(Clipboard(), c.afterCut);
    SetClipboard(c.clipboard);
    Start(c.edit, c.text);
    SendMessageA(c.edit, WM_CLEAR, 0, 0);  // read-only keeps its text; the others paste into an empty field
    Chord('V', {VK_CONTROL});
    char text[64] = {};
    GetWindowTextA(c.edit, text, sizeof text);
    EXPECT_STREQ(text, c.afterPaste);
  }
}

// The menu a right click, the Menu key and Shift+F10 open on a field: its items enabled as the field allows,
// each doing its work.
std::map<std::string, bool> g_items;  // the shortcut menu's items as shown: enabled or not
WNDPROC g_editProc = nullptr;
LRESULT CALLBACK WatchMenu(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITMENUPOPUP) {
    g_items.clear();
    HMENU m = reinterpret_cast<HMENU>(wParam);
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
      char text[32] = {};
      if (GetMenuStringA(m, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION) > 0)
        g_items[text] = !(GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED);
    }
  }
  return CallWindowProcA(g_editProc, h, msg, wParam, lParam);
}

TEST_F(EditClipboard, ShortcutMenuOffersWhatTheFieldCanDo) {
  g_editProc =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(Edit(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMenu)));
  struct Case {
    const char *name;
    std::function<void(EditClipboard &)> open;
    std::map<std::string, bool> items;
    UINT choose;  // the mnemonic pressed in the menu
    const char *field, *clipboard;
  };
  auto rightClick = [](EditClipboard &t) {
    POINT p = katesting::CentreOf(t.Edit());
    ClientToScreen(t.Edit(), &p);
    W32InjectMouseMove(p.x, p.y);
    W32InjectMouseButton(1, TRUE, p.x, p.y);
    W32InjectMouseButton(1, FALSE, p.x, p.y);
    t.Pump();
  };
  const Case cases[] = {
      {"right click, all selected: Cut",
       rightClick,
       {{"&Undo", false}, {"Cu&t", true}, {"&Copy", true}, {"&Paste", true}, {"&Delete", true}, {"Select &All", false}},
       'T',
       "",
       "abc"},
      {"Menu key after a cut, the field empty: Undo",
       [](EditClipboard &t) { t.Key(VK_APPS); },
       {{"&Undo", true},
        {"Cu&t", false},
        {"&Copy", false},
        {"&Paste", true},
        {"&Delete", false},
        {"Select &All", false}},
       'U',
       "abc",
       "abc"},
      {"Shift+F10 with nothing selected: Select All",
       [](EditClipboard &t) { t.Chord(VK_F10, {VK_SHIFT}); },
       {{"&Undo", false},
        {"Cu&t", false},
        {"&Copy", false},
        {"&Paste", true},
        {"&Delete", false},
        {"Select &All", true}},
       'A',
       "abc",
       "(same)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetClipboard("(same)");
    Start(Edit(), "abc");
    if (std::strstr(c.name, "after a cut")) Chord('X', {VK_CONTROL});
    if (std::strstr(c.name, "nothing selected")) SendMessageA(Edit(), EM_SETSEL, 1, 1);
    g_items.clear();
    katesting::ModalHandlers loop;
    loop.otherwise([&](HWND) {  // the menu's own loop reads the key
      W32InjectKey(c.choose, TRUE);
      W32InjectKey(c.choose, FALSE);
    });
    c.open(*this);
    Pump();
    EXPECT_EQ(g_items, c.items);
    EXPECT_EQ(ItemText(dialog, IDC_NAME), c.field);
    EXPECT_EQ(Clipboard(), c.clipboard);
  }
  // Select All chosen: the whole text is selected.
  DWORD a = 1, b = 0;
  SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 3u);
}

// A combo box's field copies, cuts and pastes as any other, also when asked through the combo box.
class ComboClipboard : public EditClipboard {
  int TemplateId() const override { return IDD_FRAMED; }
};

TEST_F(ComboClipboard, TheFieldOfAComboBoxUsesTheClipboard) {
  HWND combo = Item(IDC_FRAMED_DROP);
  HWND field = GetWindow(combo, GW_CHILD);
  ASSERT_NE(field, nullptr);
  SetClipboard("Preset 中");
  Start(field, "");
  Chord('V', {VK_CONTROL});
  EXPECT_EQ(ItemText(dialog, IDC_FRAMED_DROP), "Preset 中");
  SendMessageA(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, 6));
  SendMessageA(combo, WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard(), "Preset");
  EXPECT_EQ(ItemText(dialog, IDC_FRAMED_DROP), " 中");
  SendMessageA(combo, WM_PASTE, 0, 0);
  SendMessageA(combo, WM_PASTE, 0, 0);
  EXPECT_EQ(ItemText(dialog, IDC_FRAMED_DROP), "PresetPreset 中");
}

}  // namespace
}  // namespace dialogtest
