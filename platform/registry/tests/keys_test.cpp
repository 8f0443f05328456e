// Keys: opening, creating, names without regard to case, enumeration,
// deleting, and the error codes of each.
#include <string>
#include <vector>

#include "registry_fixture.h"

namespace {

// Drives the key calls through handles and checks both the returned code and what is left in the
// output arguments. SubKeyNames turns index-by-index enumeration into a vector, so a test can
// compare a key's whole list of children, order included, in one expectation. It ends on
// ERROR_NO_MORE_ITEMS; another error is recorded as a failure and also ends it, so a bad handle
// cannot make it loop forever. The exact lists and counts hold only while nothing else creates
// keys below the one being listed, and later steps of a test often build on the keys that earlier
// steps left.
std::vector<std::string> SubKeyNames(HKEY key) {
  std::vector<std::string> names;
  char name[256];
  for (DWORD i = 0;; ++i) {
    LONG error = RegEnumKey(key, i, name, sizeof name);
    if (error == ERROR_NO_MORE_ITEMS) break;
    EXPECT_EQ(error, ERROR_SUCCESS);
    if (error != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  return names;
}

// One path is spelled three ways: the first call creates it, the second must find the same key in
// other case, and the third opens the parent that no call created by itself. The parent then lists
// "Product", the spelling of the first call.
TEST_F(RegistryTest, CreateMakesMissingParentsAndReportsDisposition) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Maker\\Product", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, (DWORD)REG_CREATED_NEW_KEY);
  RegCloseKey(key);

  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\maker\\PRODUCT", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, (DWORD)REG_OPENED_EXISTING_KEY);
  RegCloseKey(key);

  HKEY parent = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\MAKER", 0, KEY_READ, &parent), ERROR_SUCCESS);
  EXPECT_EQ(SubKeyNames(parent), std::vector<std::string>{"Product"});
  RegCloseKey(parent);

  // The three trees are separate.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Maker", 0, KEY_READ, &parent), ERROR_FILE_NOT_FOUND);
  // parent still held the closed handle from the open above, so null here shows that a failed open
  // clears its output.
  EXPECT_EQ(parent, nullptr);
}

TEST_F(RegistryTest, SubKeysEnumerateInStableNameOrderWithTheirOwnCase) {
  HKEY root = Create("Order");
  // The names are created in an order other than the expected one, so listing by creation would
  // fail.
  for (const char *name : {"delta", "Alpha", "charlie", "BRAVO"}) RegCloseKey(Create(("Order\\" + std::string(name)).c_str()));
  std::vector<std::string> expected{"Alpha", "BRAVO", "charlie", "delta"};
  EXPECT_EQ(SubKeyNames(root), expected);
  RegCloseKey(Create("Order\\ALPHA"));  // the same key: no new entry, case kept
  EXPECT_EQ(SubKeyNames(root), expected);

  // The longest name and the count come from the key's summary.
  DWORD count = 0, longest = 0;
  ASSERT_EQ(RegQueryInfoKey(root, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 4u);
  // The longest name is "charlie", 7 characters without its terminator.
  EXPECT_EQ(longest, 7u);

  // A name buffer too small for the name and its terminator.
  char name[8];
  // Index 2 is "charlie", which takes 8 characters with its terminator. Room for 5 fails; room for
  // 8 succeeds and comes back as 7, the terminator left out. Since length is both input and
  // output, it is set again before the retry.
  DWORD length = 5;
  EXPECT_EQ(RegEnumKeyEx(root, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  length = 8;
  EXPECT_EQ(RegEnumKeyEx(root, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "charlie");
  EXPECT_EQ(length, 7u);
  // Four sub-keys have the indexes 0 to 3, so 4 is the first one past the end.
  EXPECT_EQ(RegEnumKeyEx(root, 4, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(root);
}

TEST_F(RegistryTest, OpenAndCreateErrors) {
  // Starting from a value other than null makes the null check after the failed open mean
  // something.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Missing\\Key", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "\\Leading", 0, KEY_READ, &key), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "a\\\\b", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_BAD_PATHNAME);
  // An overlong name is an invalid parameter, unlike the empty component in "a\\b" above, which is
  // a bad path.
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, std::string(256, 'x').c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Volatile", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  // HKEY_USERS gets the same error as the made-up handle value below it.
  EXPECT_EQ(RegOpenKeyEx(HKEY_USERS, "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyEx(reinterpret_cast<HKEY>(0x1234), "x", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);

  // A closed handle stays invalid; closing a predefined key does nothing.
  key = Create("Closed");
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegSetValueEx(key, "v", 0, REG_DWORD, nullptr, 0), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);

  // The trailing separator and the empty path name the key itself.
  HKEY same = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Closed\\", 0, KEY_READ, &same), ERROR_SUCCESS);
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyEx(same, "", 0, KEY_READ, &again), ERROR_SUCCESS);
  // RegOpenKeyEx with an empty path yields a second handle that needs its own close, while
  // RegOpenKey with a null path hands back the handle it was given. So the second result is not
  // closed separately: closing same ends both.
  EXPECT_NE(again, same);
  RegCloseKey(again);
  ASSERT_EQ(RegOpenKey(same, nullptr, &again), ERROR_SUCCESS);
  EXPECT_EQ(again, same);
  RegCloseKey(same);
}

// Rights belong to the handle: reader and writer name one key, yet each is refused what the other
// may do. The value stored through writer is visible to reader at once.
TEST_F(RegistryTest, HandleRightsAreEnforced) {
  RegCloseKey(Create("Rights"));
  HKEY reader = nullptr, writer = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Rights", 0, KEY_READ, &reader), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Rights", 0, KEY_WRITE, &writer), ERROR_SUCCESS);
  const BYTE one[4] = {1, 0, 0, 0};
  EXPECT_EQ(RegSetValueEx(reader, "v", 0, REG_DWORD, one, 4), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueEx(writer, "v", 0, REG_DWORD, one, 4), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueEx(writer, "v", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegQueryValueEx(reader, "v", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(reader, "v"), ERROR_ACCESS_DENIED);
  // Creating a sub-key is checked against the key, not the handle.
  HKEY child = nullptr;
  EXPECT_EQ(RegCreateKeyEx(reader, "Child", 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr), ERROR_SUCCESS);
  RegCloseKey(child);
  RegCloseKey(reader);
  RegCloseKey(writer);
}

// Each stage works on the tree the one before left. Leaf is deleted and then made again with
// Deeper below it, so that RegDeleteTree has several levels to remove, and Other shows that a
// sibling is not touched.
TEST_F(RegistryTest, DeleteKeyRefusesSubKeysAndDeleteTreeRemovesAll) {
  HKEY top = Create("Tree");
  HKEY leaf = Create("Tree\\Branch\\Leaf");
  SetText(leaf, "name", "value");
  SetText(top, "kept", "yes");

  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Tree\\Branch"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Tree\\Nothing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);  // a predefined key

  // The leaf goes; its open handle then names a deleted key.
  EXPECT_EQ(RegDeleteKey(top, "BRANCH\\leaf"), ERROR_SUCCESS);
  // The code is ERROR_KEY_DELETED and not ERROR_INVALID_HANDLE: the handle is still open and still
  // has to be closed, only its key is gone.
  EXPECT_EQ(RegQueryValueEx(leaf, "name", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  EXPECT_EQ(RegSetValueEx(leaf, "name", 0, REG_SZ, nullptr, 0), ERROR_KEY_DELETED);
  RegCloseKey(leaf);

  RegCloseKey(Create("Tree\\Branch\\Leaf\\Deeper"));
  RegCloseKey(Create("Tree\\Other"));
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "tree\\branch"), ERROR_SUCCESS);
  EXPECT_EQ(SubKeyNames(top), std::vector<std::string>{"Other"});
  EXPECT_EQ(GetText(top, "kept"), "yes");

  // Without a sub-key the tree below the key goes and the key stays.
  EXPECT_EQ(RegDeleteTree(top, nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(SubKeyNames(top).empty());
  // Error 2 is ERROR_FILE_NOT_FOUND: the key stays, but its own values go along with its sub-keys.
  EXPECT_EQ(GetText(top, "kept"), "<error 2>");
  EXPECT_EQ(RegDeleteTree(HKEY_CURRENT_USER, "Tree\\Gone"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(top);

  // The handle's rights: deleting values needs the right to set them.
  HKEY reader = nullptr, deleter = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Tree", 0, KEY_READ, &reader), ERROR_SUCCESS);
  // This handle may delete but not set values. Empty and Below hold no values, so that tree can
  // go; Full holds one, so the call is refused and the value must still be there afterwards.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Tree", 0, KEY_READ | DELETE, &deleter), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteTree(reader, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(Create("Tree\\Empty\\Below"));
  EXPECT_EQ(RegDeleteTree(deleter, "Empty"), ERROR_SUCCESS);
  SetText(Create("Tree\\Full"), "v", "x");
  EXPECT_EQ(RegDeleteTree(deleter, "Full"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetText(Create("Tree\\Full"), "v"), "x");
  RegCloseKey(reader);
  RegCloseKey(deleter);
}

TEST_F(RegistryTest, KeysSurviveClosingAndReopeningTheFile) {
  HKEY key = Create("Persist\\Inner");
  SetText(key, "Text", "kept");
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  W32RegistryClose();
  EXPECT_EQ(RegFlushKey(key), ERROR_INVALID_HANDLE);  // handles end with the file
  HKEY reopened = nullptr;
  // Nothing opens the registry explicitly after W32RegistryClose: the next call on a predefined
  // key does so by itself.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "persist\\inner", 0, KEY_READ, &reopened), ERROR_SUCCESS);
  EXPECT_EQ(GetText(reopened, "TEXT"), "kept");
  RegCloseKey(reopened);
  EXPECT_EQ(W32RegistryPath(), path_);
  // An ordinary close and reopen leaves nothing to tell the user.
  EXPECT_EQ(W32RegistryTakeStartupNotice(), "");
}

}  // namespace
