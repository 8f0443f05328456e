// The key names the menus show against the keys the accelerator tables bind.
#include "frame_fixture.h"

#include <afx/CMenu.h>
#include <win32/controls.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kFrameTable = 128, kNoDigitsTable = 129, kNoLettersTable = 341;
constexpr UINT kMenuBar = 128, kShortcutMenus[] = {397, 398, 400};
constexpr BYTE kModifiers = FCONTROL | FALT | FSHIFT;

// A key as a menu names it: the modifiers and the virtual keys that may stand for it (the plus and minus keys of
// the keypad and of the main block both answer to "+" and "-").
struct NamedKey {
  BYTE modifiers = 0;
  std::vector<WORD> keys;
};

// Reads the text after the tab of a menu item ("Ctrl+Shift+A", "Alt + PageUp", "Alt+ +", "Down Arrow"); false when
// it names no key this reader knows.
bool ReadKeyName(std::string text, NamedKey& key) {
  std::erase(text, ' ');
  for (bool more = true; more;) {
    more = false;
    static const std::pair<const char*, BYTE> prefixes[] = {{"Ctrl+", FCONTROL}, {"Alt+", FALT}, {"Shift+", FSHIFT}};
    for (const auto& [prefix, flag] : prefixes)
      if (text.size() > std::strlen(prefix) && text.starts_with(prefix)) {
        key.modifiers |= flag;
        text.erase(0, std::strlen(prefix));
        more = true;
      }
  }
  if (text.size() == 1 && (std::isupper(static_cast<unsigned char>(text[0])) || std::isdigit(static_cast<unsigned char>(text[0])))) {
    key.keys = {static_cast<WORD>(text[0])};
    return true;
  }
  static const struct {
    const char* name;
    std::vector<WORD> keys;
  } names[] = {{"+", {VK_ADD, VK_OEM_PLUS}},
               {"-", {VK_SUBTRACT, VK_OEM_MINUS}},
               {"Space", {VK_SPACE}},
               {"Del", {VK_DELETE}},
               {"Home", {VK_HOME}},
               {"End", {VK_END}},
               {"PageUp", {VK_PRIOR}},
               {"PageDn", {VK_NEXT}},
               {"Up", {VK_UP}},
               {"UpArrow", {VK_UP}},
               {"Down", {VK_DOWN}},
               {"DownArrow", {VK_DOWN}},
               {"Left", {VK_LEFT}},
               {"LeftArrow", {VK_LEFT}},
               {"Right", {VK_RIGHT}},
               {"RightArrow", {VK_RIGHT}}};
  for (const auto& name : names)
    if (text == name.name) {
      key.keys = name.keys;
      return true;
    }
  if (text.size() >= 2 && text[0] == 'F' && std::isdigit(static_cast<unsigned char>(text[1]))) {
    const int n = std::atoi(text.c_str() + 1);
    if (n >= 1 && n <= 24 && text == "F" + std::to_string(n)) {
      key.keys = {static_cast<WORD>(VK_F1 + n - 1)};
      return true;
    }
  }
  return false;
}

bool Names(const NamedKey& key, const ACCEL& entry) {
  if ((entry.fVirt & kModifiers) != key.modifiers) return false;
  for (WORD k : key.keys)
    if (k == entry.key) return true;
  return false;
}

std::vector<ACCEL> Table(UINT id) {
  HACCEL table = ::LoadAcceleratorsA(::GetModuleHandle(nullptr), MAKEINTRESOURCE(id));
  std::vector<ACCEL> entries(table ? static_cast<size_t>(::CopyAcceleratorTableA(table, nullptr, 0)) : 0);
  if (!entries.empty()) ::CopyAcceleratorTableA(table, entries.data(), static_cast<int>(entries.size()));
  return entries;
}

struct Item {
  std::string where;  // the menu and its popups
  UINT id;
  std::string text;
};

void CollectItems(CMenu* menu, const std::string& where, std::vector<Item>& items) {
  for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
    CString text;
    menu->GetMenuString(i, text, MF_BYPOSITION);
    if (CMenu* popup = menu->GetSubMenu(static_cast<int>(i))) {
      CollectItems(popup, where + " > " + static_cast<LPCTSTR>(text), items);
      continue;
    }
    const UINT id = menu->GetMenuItemID(static_cast<int>(i));
    if (id != 0 && id != static_cast<UINT>(-1)) items.push_back({where, id, static_cast<LPCTSTR>(text)});
  }
}

std::vector<Item> MenuItems(UINT id) {
  CMenu menu;
  std::vector<Item> items;
  if (menu.LoadMenu(id)) CollectItems(&menu, std::to_string(id), items);
  return items;
}

std::string Describe(const Item& item) { return item.where + " " + std::to_string(item.id) + " \"" + item.text + "\""; }

class FrameMenuKeys : public FrameFixture {};

// Every key a menu names is the key the frame's table binds to that command and to no other; every key the table
// binds to a command of the menu bar stands in that command's item. The shortcut menus name keys only where their
// texts carry them. The differences are listed together.
TEST_F(FrameMenuKeys, TheMenusNameTheKeysTheFramesTableBinds) {
  const std::vector<ACCEL> table = Table(kFrameTable);
  ASSERT_FALSE(table.empty());
  std::vector<Item> items = MenuItems(kMenuBar);
  const size_t barItems = items.size();
  ASSERT_GT(barItems, 100u);
  for (UINT menu : kShortcutMenus) {
    std::vector<Item> more = MenuItems(menu);
    ASSERT_FALSE(more.empty()) << menu;
    items.insert(items.end(), more.begin(), more.end());
  }

  std::vector<std::string> differences;
  for (size_t n = 0; n < items.size(); ++n) {
    const Item& item = items[n];
    const size_t tab = item.text.find('\t');
    if (tab == std::string::npos) {
      if (n >= barItems) continue;
      for (const ACCEL& entry : table)
        if (entry.cmd == item.id) differences.push_back(Describe(item) + ": shows no key; its key is " + std::to_string(entry.key));
      continue;
    }
    NamedKey key;
    if (!ReadKeyName(item.text.substr(tab + 1), key)) {
      differences.push_back(Describe(item) + ": names no key");
      continue;
    }
    bool bound = false;
    for (const ACCEL& entry : table) {
      if (!Names(key, entry)) continue;
      if (entry.cmd == item.id)
        bound = true;
      else
        differences.push_back(Describe(item) + ": the key runs command " + std::to_string(entry.cmd));
    }
    if (!bound) differences.push_back(Describe(item) + ": no accelerator");
    if (n >= barItems) continue;
    for (const ACCEL& entry : table)
      if (entry.cmd == item.id && !Names(key, entry))
        differences.push_back(Describe(item) + ": also bound to key " + std::to_string(entry.key));
  }
  std::string listed;
  for (const std::string& difference : differences) listed += difference + "\n";
  EXPECT_TRUE(differences.empty()) << listed;
}

// The reduced tables drop keys and bind no key otherwise than the frame's table, so a menu's key name holds in all.
TEST_F(FrameMenuKeys, TheReducedTablesAreTheFramesTableWithKeysLeftOut) {
  const std::vector<ACCEL> full = Table(kFrameTable);
  for (UINT id : {kNoDigitsTable, kNoLettersTable}) {
    const std::vector<ACCEL> reduced = Table(id);
    ASSERT_FALSE(reduced.empty()) << id;
    EXPECT_LT(reduced.size(), full.size()) << id;
    for (const ACCEL& entry : reduced) {
      bool found = false;
      for (const ACCEL& other : full)
        found = found || ((other.fVirt & kModifiers) == (entry.fVirt & kModifiers) && other.key == entry.key && other.cmd == entry.cmd);
      EXPECT_TRUE(found) << "table " << id << " key " << entry.key << " command " << entry.cmd;
    }
  }
}

// The key names of the menus as a user reads them.
TEST(MenuKeyNames, AreReadWithTheirModifiers) {
  const struct {
    const char* text;
    BYTE modifiers;
    WORD key;
  } rows[] = {{"O", 0, 'O'},
              {"Ctrl+Shift+A", FCONTROL | FSHIFT, 'A'},
              {"Ctrl+Alt+0", FCONTROL | FALT, '0'},
              {"Alt + PageUp", FALT, VK_PRIOR},
              {"Alt+ +", FALT, VK_ADD},
              {"-", 0, VK_OEM_MINUS},
              {"Shift+Down Arrow", FSHIFT, VK_DOWN},
              {"Ctrl+Alt+Left", FCONTROL | FALT, VK_LEFT},
              {"Ctrl+Del", FCONTROL, VK_DELETE},
              {"Ctrl+F10", FCONTROL, VK_F10},
              {"Space", 0, VK_SPACE}};
  for (const auto& row : rows) {
    NamedKey key;
    ASSERT_TRUE(ReadKeyName(row.text, key)) << row.text;
    EXPECT_EQ(key.modifiers, row.modifiers) << row.text;
    EXPECT_TRUE(Names(key, ACCEL{static_cast<BYTE>(FVIRTKEY | row.modifiers), row.key, 1})) << row.text;
  }
  for (const char* text : {"", "Ctrl+", "F25", "F1x", "Hyper+A", "a"}) {
    NamedKey key;
    EXPECT_FALSE(ReadKeyName(text, key)) << text;
  }
}

}  // namespace
