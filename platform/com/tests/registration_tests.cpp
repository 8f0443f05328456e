// Registry records written and removed by servers and by the program.
#include <gtest/gtest.h>

#include <string>

#include "com_fixture.h"

namespace {

// Every key and value below HKEY_CLASSES_ROOT, one line each.
void Dump(HKEY key, const std::string& path, std::string* out) {
  for (DWORD i = 0;; ++i) {
    char name[256];
    // Both sizes are capacity on the way in and actual length on the way out, so they are set
    // again for each value.
    DWORD nameSize = sizeof name;
    BYTE data[1024];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    *out += path + " [" + name + "] " + std::to_string(type) + " " +
            std::string(reinterpret_cast<char*>(data), dataSize) + "\n";
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    if (RegEnumKey(key, i, name, sizeof name) != ERROR_SUCCESS) break;
    HKEY child = nullptr;
    // A subkey that cannot be opened is left out of the dump altogether.
    if (RegOpenKeyEx(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    *out += path + "\\" + name + "\n";
    // The key's own line is written before its contents, so even a leftover key without values
    // changes the dump.
    Dump(child, path + "\\" + name, out);
    RegCloseKey(child);
  }
}

// The tests take this text before and after a change and compare the two as plain strings; any
// key, value, type or data left behind makes them differ.
std::string ClassesRoot() {
  std::string out;
  Dump(HKEY_CLASSES_ROOT, "HKCR", &out);
  return out;
}

// Yields "<missing>" whenever no text can be read, which includes a key that exists but has no
// value.
std::string Text(const std::string& key, const char* value = nullptr) {
  std::string text;
  return W32RegGetClassesText(key.c_str(), value, &text) ? text : "<missing>";
}

TEST_F(ComTest, ServerRegistrationIsUndoneExactly) {
  // Records of other servers that must survive.
  ASSERT_EQ(W32RegSetClassesText("CLSID\\{00000000-1111-2222-3333-444444444444}\\InprocServer32", nullptr,
                                 "/opt/other.so"),
            S_OK);
  ASSERT_EQ(W32RegSetClassesText(".txt", nullptr, "txtfile"), S_OK);
  // Taken after the foreign records are written, so the comparisons below also prove that those
  // were neither changed nor removed.
  std::string before = ClassesRoot();

  ASSERT_EQ(CallServerEntry("DllRegisterServer"), S_OK);
  std::string clsid = "CLSID\\" + W32GuidToText(CLSID_TestGauge);
  std::string server = Text(clsid + "\\InprocServer32");
  EXPECT_EQ(server.substr(server.rfind('/') + 1), "comtest_server.so");
  EXPECT_EQ(server[0], '/') << "a full path";
  EXPECT_EQ(Text(clsid), "Test gauge");
  EXPECT_EQ(Text(clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Text(clsid + "\\ProgID"), TEST_GAUGE_PROGID);
  EXPECT_EQ(Text(std::string(TEST_GAUGE_PROGID) + "\\CLSID"), W32GuidToText(CLSID_TestGauge));
  EXPECT_EQ(Text(clsid + "\\MiscStatus"), "131473");
  std::string typelib = "TypeLib\\" + W32GuidToText(LIBID_TestServer) + "\\1.0";
  EXPECT_EQ(Text(typelib), "Test server library");
  // The type library record names the same file as the class record, since the server registers
  // its own path for both.
  EXPECT_EQ(Text(typelib + "\\0\\win32"), server);
  // The server gives only the library's path; the folder is expected to be cut from it, so
  // /x/comtest_server.so gives /x.
  EXPECT_EQ(Text(typelib + "\\HELPDIR"), server.substr(0, server.rfind('/')));
  std::string events = "Interface\\" + W32GuidToText(DIID_TestGaugeEvents);
  EXPECT_EQ(Text(events + "\\TypeLib"), W32GuidToText(LIBID_TestServer));
  EXPECT_EQ(Text(events + "\\TypeLib", "Version"), "1.0");
  // Shows that the dump notices a registration; otherwise the equality checks below would prove
  // nothing.
  EXPECT_NE(ClassesRoot(), before);

  // A single unregistration must undo both registrations, so the second one may not add records of
  // its own.
  ASSERT_EQ(CallServerEntry("DllRegisterServer"), S_OK) << "registering twice is harmless";
  ASSERT_EQ(CallServerEntry("DllUnregisterServer"), S_OK);
  EXPECT_EQ(ClassesRoot(), before);
  ASSERT_EQ(CallServerEntry("DllUnregisterServer"), S_OK) << "nothing left to remove";
  EXPECT_EQ(ClassesRoot(), before);
}

// With no foreign records added first, parent keys that registration had to create, such as CLSID,
// must disappear again too.
TEST_F(ComTest, AnEmptyRegistryStaysEmpty) {
  std::string before = ClassesRoot();
  ASSERT_EQ(CallServerEntry("DllRegisterServer"), S_OK);
  ASSERT_EQ(CallServerEntry("DllUnregisterServer"), S_OK);
  EXPECT_EQ(ClassesRoot(), before);
}

TEST_F(ComTest, ProgramServerRecordsNameTheProgramWithItsSwitch) {
  constexpr GUID kDocument = {0x41B86920, 0xD01C, 0x11CF, {0xB2, 0xDA, 0x95, 0x79, 0x8C, 0xF6, 0x8E, 0x4F}};
  std::string before = ClassesRoot();
  ASSERT_EQ(W32RegisterProgramServer(kDocument, "Ka.Document", "VEL Quentro Document "), S_OK);
  char program[MAX_PATH];
  // A null module stands for the running executable, here the test program, which is the path the
  // server record must hold.
  ASSERT_GT(GetModuleFileName(nullptr, program, sizeof program), 0u);
  std::string clsid = "CLSID\\" + W32GuidToText(kDocument);
  EXPECT_EQ(Text(clsid + "\\LocalServer32"), std::string(program) + " /Automation");
  EXPECT_EQ(Text(clsid), "VEL Quentro Document ");
  CLSID found{};
  ASSERT_EQ(CLSIDFromProgID(u"Ka.Document", &found), S_OK);
  EXPECT_EQ(found, kDocument);
  // A backslash would split the ProgID into two nested keys. The dump compared below also shows
  // that the refused call wrote nothing.
  EXPECT_EQ(W32RegisterProgID("a\\b", "x", kDocument), E_INVALIDARG);
  ASSERT_EQ(W32UnregisterProgramServer(kDocument, "Ka.Document"), S_OK);
  EXPECT_EQ(ClassesRoot(), before);
  // S_FALSE is still a success code; it tells that there was nothing left to remove.
  EXPECT_EQ(W32UnregisterProgramServer(kDocument, "Ka.Document"), S_FALSE);
}

TEST_F(ComTest, ServerEntriesExpandPlaceholdersAndKeepExistingValuesWhenAsked) {
  constexpr GUID kClass = {0x0A0B0C0D, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // The placeholders do not follow the order of these fields: %3 is the path, given last, while %4
  // and %5 are the short and the long name. A doubled percent sign gives one, and the unknown %9
  // stays as it is.
  W32ServerNames names{kClass, "Demo.Object", "Demo", "Demo Object", "/opt/demo"};
  EXPECT_EQ(W32ExpandServerText(names, "%1|%2|%3|%4|%5|100%%|%9"),
            "{0A0B0C0D-0001-0002-0304-05060708090A}|Demo.Object|/opt/demo|Demo|Demo Object|100%|%9");

  // Stands in the way of the first table, which would otherwise write "Demo" here from %4.
  ASSERT_EQ(W32RegSetClassesText("CLSID\\{0A0B0C0D-0001-0002-0304-05060708090A}\\AuxUserType\\2", nullptr, "Mine"), S_OK);
  // An empty entry ends each table, and a null value asks for the key alone. Entries of the first
  // table give way to existing values, those of the second replace them.
  const W32RegEntry ifMissing[] = {{"CLSID\\%1\\AuxUserType\\2", "%4"}, {"CLSID\\%1\\Insertable", nullptr}, {}};
  const W32RegEntry overwrite[] = {{"CLSID\\%1", "%5"}, {"CLSID\\%1\\DefaultIcon", "%3,1"}, {}};
  ASSERT_EQ(W32RegisterServerEntries(names, ifMissing, overwrite), S_OK);
  std::string clsid = "CLSID\\" + W32GuidToText(kClass);
  EXPECT_EQ(Text(clsid + "\\AuxUserType\\2"), "Mine") << "kept";
  EXPECT_EQ(Text(clsid + "\\Insertable"), "<missing>") << "a key without a value";
  HKEY key = nullptr;
  // Text cannot tell a key without a value from an absent one, so the key is opened to prove that
  // it exists.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, (clsid + "\\Insertable").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(Text(clsid), "Demo Object");
  EXPECT_EQ(Text(clsid + "\\DefaultIcon"), "/opt/demo,1");

  // Only the second table is passed, yet AuxUserType and Insertable must go as well, because they
  // lie below the class key that it names.
  ASSERT_EQ(W32UnregisterServerEntries(names, overwrite), S_OK);
  EXPECT_EQ(ClassesRoot(), "") << "the emptied CLSID key went too";
  // The class name is a ProgID and follows the same rule: no backslash.
  names.className = "a\\b";
  EXPECT_EQ(W32RegisterServerEntries(names, nullptr, overwrite), E_INVALIDARG);
}

}  // namespace
