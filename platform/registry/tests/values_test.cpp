// Values: every type kept byte for byte, sizes and the too-small buffer,
// names without regard to case, enumeration, the default value.
#include <cstring>
#include <string>
#include <vector>

#include "registry_fixture.h"

namespace {

// Stores values through a handle, reads them back by name, by index or through the short calls,
// and compares type, size and data. Bytes takes an explicit length because the test data holds
// zero bytes, at which a string made from the literal alone would stop. Data sizes count a text's
// terminator, while name lengths leave it out. The size arguments carry the room in and the result
// out, so they are set again between calls whose room matters.
std::string Bytes(const char *data, size_t size) { return std::string(data, size); }

TEST_F(RegistryTest, ValuesKeepTypeAndBytesExactly) {
  struct Case {
    const char *name;
    DWORD type;
    std::string bytes;
  };
  // "Unterminated" must come back as 3 bytes with no terminator added, and "Odd" must keep a type
  // number that has no REG_ constant here.
  const std::vector<Case> cases = {
      {"Text", REG_SZ, Bytes("hello\0", 6)},
      {"Unterminated", REG_SZ, Bytes("abc", 3)},
      {"Expand", REG_EXPAND_SZ, Bytes("%HOME%\\x\0", 9)},
      {"Multi", REG_MULTI_SZ, Bytes("one\0two\0\0", 9)},
      {"Number", REG_DWORD, Bytes("\x78\x56\x34\x12", 4)},
      {"Binary", REG_BINARY, Bytes("\0\xff\0\x01\x80", 5)},
      {"Empty", REG_BINARY, ""},
      {"Odd", 0x1234, Bytes("\x01", 1)},
  };
  HKEY key = Create("Types");
  for (const Case &c : cases) {
    ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, reinterpret_cast<const BYTE *>(c.bytes.data()),
                            static_cast<DWORD>(c.bytes.size())),
              ERROR_SUCCESS)
        << c.name;
  }
  W32RegistryClose();  // read back from the file, not from memory
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Types", 0, KEY_READ, &key), ERROR_SUCCESS);
  for (const Case &c : cases) {
    DWORD type = 0, size = 0;
    // With null data the call only reports type and size; the second call below then fetches the
    // bytes into a buffer of known length.
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    ASSERT_EQ(size, c.bytes.size()) << c.name;
    // The four spare bytes make buffer[size] exist even for the empty value, and their 0xAA shows
    // whether the call wrote past the size it was given.
    std::vector<BYTE> buffer(size + 4, 0xAA);
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, buffer.data(), &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer.data()), size), c.bytes) << c.name;
    EXPECT_EQ(buffer[size], 0xAA) << c.name;  // nothing written past the data
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, QueryErrorsAndTooSmallBuffer) {
  HKEY key = Create("Query");
  SetText(key, "Greeting", "hello world");
  DWORD size = 4;
  BYTE small[4] = {1, 2, 3, 4};
  EXPECT_EQ(RegQueryValueEx(key, "greeting", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  // "hello world" is 11 characters and a terminator. The size is reported even though the call
  // failed, so a caller can make room and try again.
  EXPECT_EQ(size, 12u);
  EXPECT_EQ(small[0], 1);  // the buffer is left alone
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A buffer without a size is refused, since its room would be unknown. The calls below are
  // refused for a reserved pointer that is not null, a length of 3 with null data, and a name of
  // 16384 characters.
  EXPECT_EQ(RegQueryValueEx(key, "Greeting", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
  DWORD reserved = 0;
  EXPECT_EQ(RegQueryValueEx(key, "Greeting", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, "x", 0, REG_BINARY, nullptr, 3), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key, std::string(16384, 'n').c_str(), 0, REG_BINARY, small, 1), ERROR_INVALID_PARAMETER);

  // Overwriting under another case changes the data, not the name.
  SetText(key, "GREETING", "bye");
  EXPECT_EQ(GetText(key, "greeting"), "bye");
  char name[32];
  DWORD length = sizeof name;
  ASSERT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Greeting");

  EXPECT_EQ(RegDeleteValue(key, "GREETING"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(key, "Greeting"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetText(key, "Greeting"), "<error 2>");
  RegCloseKey(key);
}

TEST_F(RegistryTest, ValuesEnumerateInOrderOfCreationWithSizes) {
  HKEY key = Create("Enum");
  SetText(key, "zeta", "1");
  SetText(key, "Alpha", "22");
  SetText(key, "mid", "a longer text");
  SetText(key, "ZETA", "333");  // an existing value keeps its place
  // A null name means the default value, which is listed under an empty name and, being created
  // last, comes last.
  SetText(key, nullptr, "default");

  struct Seen {
    std::string name, data;
  };
  std::vector<Seen> seen;
  for (DWORD i = 0;; ++i) {
    char name[64];
    DWORD length = sizeof name, size = 64, type = 0;
    BYTE data[64];
    LONG error = RegEnumValue(key, i, name, &length, nullptr, &type, data, &size);
    if (error == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(error, ERROR_SUCCESS);
    EXPECT_EQ(length, std::strlen(name));
    EXPECT_EQ(type, (DWORD)REG_SZ);
    seen.push_back({name, reinterpret_cast<char *>(data)});
  }
  // Five writes leave four values, because "ZETA" went into "zeta".
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].name, "zeta");
  EXPECT_EQ(seen[0].data, "333");
  EXPECT_EQ(seen[1].name, "Alpha");
  EXPECT_EQ(seen[2].name, "mid");
  EXPECT_EQ(seen[3].name, "");  // the default value
  EXPECT_EQ(seen[3].data, "default");

  // Small name buffer, then small data buffer (which reports the size).
  char name[8];
  // "Alpha" needs 6 characters with its terminator, so room for 4 is too little although the data
  // would fit.
  DWORD length = 4, size = 64;
  BYTE data[64];
  EXPECT_EQ(RegEnumValue(key, 1, name, &length, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
  length = sizeof name;
  size = 2;
  EXPECT_EQ(RegEnumValue(key, 2, name, &length, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 14u);
  length = sizeof name;
  size = 0;
  // With null data a size of 0 is no error: the call succeeds and reports 4, for "333" and its
  // terminator.
  EXPECT_EQ(RegEnumValue(key, 0, name, &length, nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  EXPECT_STREQ(name, "zeta");

  // subKeys starts at 9 so that the 0 expected below must come from the call.
  DWORD values = 0, longestName = 0, longestData = 0, subKeys = 9;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                            &longestName, &longestData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 0u);
  EXPECT_EQ(values, 4u);
  EXPECT_EQ(longestName, 5u);   // "Alpha"
  EXPECT_EQ(longestData, 14u);  // "a longer text" and its terminator
  RegCloseKey(key);
}

TEST_F(RegistryTest, DefaultValueThroughTheShortCalls) {
  // The length argument is 0, yet the stored size is 10, the nine characters of "/lib/x.so" and
  // the terminator: the text itself decides. The keys on the way are created too.
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{X}\\InprocServer32", REG_SZ, "/lib/x.so", 0), ERROR_SUCCESS);
  char text[32];
  LONG size = sizeof text;
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "clsid\\{x}\\inprocserver32", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "/lib/x.so");
  EXPECT_EQ(size, 10);
  size = sizeof text;
  // CLSID exists only as a parent of the key set above. A key with no default value reads as empty
  // text, while a missing key is an error.
  ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "CLSID", text, &size), ERROR_SUCCESS);  // none set
  EXPECT_STREQ(text, "");
  EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, "Nothing", text, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "CLSID", REG_DWORD, "x", 0), ERROR_INVALID_PARAMETER);

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "CLSID\\{X}\\InprocServer32", &key), ERROR_SUCCESS);
  DWORD type = 0, bytes = 0;
  // The empty name reaches the same default value that RegSetValue stored.
  EXPECT_EQ(RegQueryValueEx(key, "", nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
  EXPECT_EQ(type, (DWORD)REG_SZ);
  EXPECT_EQ(bytes, 10u);
  RegCloseKey(key);
}

}  // namespace
