// The compiled resources of the test library arrive intact in the stored
// binary formats: dialog, menu, accelerator table, bitmap, raw data.
#include "test_ids.h"
#include "test_library.h"

#include <win32/rc_constants.h>
#include <win32/resources.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Borrows a pointer into the loaded library and frees nothing, so it must not be used after the
// library is closed. Word and Dword do not compare at with size; tests assert a minimum size
// before reading fields through them.
struct Stored {
  const BYTE *data = nullptr;
  DWORD size = 0;
  WORD Word(size_t at) const { return static_cast<WORD>(data[at] | (data[at + 1] << 8)); }
  // Low word first: the bytes 28 00 00 00 (hex) read as 40.
  DWORD Dword(size_t at) const { return Word(at) | (static_cast<DWORD>(Word(at + 2)) << 16); }
  // A NUL-terminated UTF-16 string starting at at.
  std::u16string Text(size_t at) const {
    std::u16string text;
    // Testing at + 1 keeps both bytes of a unit inside the data, so text that lacks its NUL ends
    // with the resource instead of running past it.
    for (; at + 1 < size && Word(at) != 0; at += 2) text += static_cast<char16_t>(Word(at));
    return text;
  }
};

Stored Find(HMODULE module, LPCSTR name, LPCSTR type) {
  HRSRC found = FindResource(module, name, type);
  EXPECT_NE(found, nullptr);
  // ASSERT_NE cannot be used in a function that returns a value. The empty result has size 0,
  // which fails the caller's size or content check before any byte is read.
  if (!found) return {};
  return {static_cast<const BYTE *>(LockResource(LoadResource(module, found))), SizeofResource(module, found)};
}

TEST_F(TestLibrary, DialogTemplate) {
  Stored dialog = Find(library, MAKEINTRESOURCE(IDD_SETTINGS), RT_DIALOG);
  // The 30 bytes are the fixed fields up to the class word at 28. The title starts right at 30
  // only because menu and class are single zero words here; a named menu or class would push it
  // further.
  ASSERT_GE(dialog.size, 30u);
  EXPECT_EQ(dialog.Word(0), 1);       // version
  EXPECT_EQ(dialog.Word(2), 0xFFFF);  // extended template signature
  EXPECT_EQ(dialog.Dword(12), static_cast<DWORD>(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(dialog.Word(16), 5);  // controls
  EXPECT_EQ(dialog.Word(22), 180);
  EXPECT_EQ(dialog.Word(24), 90);
  EXPECT_EQ(dialog.Word(26), 0);  // no menu
  EXPECT_EQ(dialog.Word(28), 0);  // standard class
  EXPECT_EQ(dialog.Text(30), u"设置");

  Stored named = Find(library, "SaveWithComment", RT_DIALOG);
  ASSERT_GE(named.size, 4u);
  EXPECT_EQ(named.Word(2), 0xFFFF);
}

TEST_F(TestLibrary, DialogInitialisationData) {
  Stored init = Find(library, MAKEINTRESOURCE(IDD_SETTINGS), RT_DLGINIT);
  // Control id, message, a 32-bit length and the data: the 4 counts "One" with its NUL. The last
  // two zeros are the id word that ends the list.
  const std::vector<BYTE> expected = {LOBYTE(IDC_MODE), HIBYTE(IDC_MODE), 0x03, 0x04, 4, 0, 0, 0, 'O', 'n', 'e', 0, 0, 0};
  EXPECT_EQ(std::vector<BYTE>(init.data, init.data + init.size), expected);
}

TEST_F(TestLibrary, MenuTemplate) {
  constexpr WORD kPopup = 0x10, kEnd = 0x80;
  Stored menu = Find(library, MAKEINTRESOURCE(IDR_MAINMENU), RT_MENU);
  ASSERT_GE(menu.size, 20u);
  EXPECT_EQ(menu.Dword(0), 0u);  // version and header size
  // The only top-level entry is also the last, so both flags are set: 0x90. A popup has no id
  // word, which is why its text follows the flags directly at 6.
  EXPECT_EQ(menu.Word(4), kPopup | kEnd);
  EXPECT_EQ(menu.Text(6), u"&File");
  // Five units of "&File" and the NUL take 12 bytes after offset 6, so the first item starts at
  // 18.
  const size_t item = 6 + 2 * (5 + 1);
  EXPECT_EQ(menu.Word(item), 0);
  EXPECT_EQ(menu.Word(item + 2), ID_FILE_OPEN);
  EXPECT_EQ(menu.Text(item + 4), u"&Open...\tCtrl+O");
}

TEST_F(TestLibrary, AcceleratorTable) {
  constexpr WORD kVirtKey = 0x01, kNoInvert = 0x02, kShift = 0x04, kControl = 0x08, kLast = 0x80;
  struct Entry {
    WORD flags, key, command;
  } expected[] = {
      {kVirtKey | kControl, 'O', ID_FILE_OPEN},
      {kVirtKey, VK_F5, ID_VIEW_REFRESH},
      {kVirtKey | kShift | kControl | kNoInvert | kLast, 'S', ID_FILE_SAVE},
  };
  Stored table = Find(library, MAKEINTRESOURCE(IDR_ACCELERATORS), RT_ACCELERATOR);
  // An entry takes 8 bytes, three words and two bytes of padding that are not compared; three
  // entries make 24.
  ASSERT_EQ(table.size, 8u * std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(table.Word(8 * i), expected[i].flags) << i;
    EXPECT_EQ(table.Word(8 * i + 2), expected[i].key) << i;
    EXPECT_EQ(table.Word(8 * i + 4), expected[i].command) << i;
  }
}

TEST_F(TestLibrary, BitmapIsTheFileWithoutItsFileHeader) {
  std::ifstream file(RESOURCES_TEST_BITMAP, std::ios::binary);
  const std::vector<BYTE> bmp{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A file that could not be opened reads as an empty vector and stops here, before the
  // subtraction of 14 below could wrap around.
  ASSERT_GT(bmp.size(), 14u + 40u);
  Stored bitmap = Find(library, MAKEINTRESOURCE(IDB_LOGO), RT_BITMAP);
  ASSERT_EQ(bitmap.size, bmp.size() - 14);
  EXPECT_EQ(std::vector<BYTE>(bitmap.data, bitmap.data + bitmap.size), std::vector<BYTE>(bmp.begin() + 14, bmp.end()));
  EXPECT_EQ(bitmap.Dword(0), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(bitmap.Dword(4), 2u);
  EXPECT_EQ(bitmap.Word(14), 24);
}

}  // namespace
