// Self-registration of the control library: class, ProgID, type library and
// interface records, and an unregistration that leaves no trace.
#include "control_fixture.h"
#include "test_control_ids.h"

#include <win32/com_registration.h>
#include <win32/registry.h>

#include <filesystem>

namespace {

// A null value name reads the key's default value. "(missing)" makes an absent record visible in a
// failed comparison.
std::string Text(const std::string& key, const char* value = nullptr) {
  std::string text;
  return W32RegGetClassesText(key.c_str(), value, &text) ? text : std::string("(missing)");
}

bool KeyExists(const std::string& key) {
  HKEY h;
  if (RegOpenKey(HKEY_CLASSES_ROOT, key.c_str(), &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

TEST_F(ControlTest, RegistrationWritesTheControlAndItsTypeLibraryAndUnregistrationRestores) {
  // An entry of someone else's: the dump is not empty beforehand, and unregistering must leave
  // this key alone.
  RegSetValue(HKEY_CLASSES_ROOT, "Unrelated", REG_SZ, "kept", 4);
  const std::string before = DumpClasses();
  ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK);

  const std::string cls = std::string("CLSID\\") + TESTMETER_CLSID_TEXT;
  // Both paths are made canonical, so different spellings of one file compare equal. canonical
  // throws when the file does not exist, so a missing record fails here too.
  const std::string path = std::filesystem::canonical(TEST_CONTROL_PATH).string();
  EXPECT_EQ(Text(cls), "Test meter control");  // the type name from the library's own string table
  EXPECT_EQ(std::filesystem::canonical(Text(cls + "\\InprocServer32")).string(), path);
  EXPECT_EQ(Text(cls + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(Text(cls + "\\ProgID"), TESTMETER_PROGID);
  // The sum of the OLEMISC flags the control registers with: 131072 + 256 + 128 + 16 + 1.
  EXPECT_EQ(Text(cls + "\\MiscStatus\\1"), "131473");
  EXPECT_EQ(Text(cls + "\\TypeLib"), TESTMETER_LIBID_TEXT);
  EXPECT_EQ(Text(cls + "\\Version"), "1.0");
  EXPECT_TRUE(KeyExists(cls + "\\Control"));
  EXPECT_FALSE(KeyExists(cls + "\\Insertable"));
  EXPECT_EQ(Text(std::string(TESTMETER_PROGID) + "\\CLSID"), TESTMETER_CLSID_TEXT);
  const std::string lib = std::string("TypeLib\\") + TESTMETER_LIBID_TEXT + "\\1.0";
  EXPECT_EQ(Text(lib), "TESTMETERLib");
  EXPECT_EQ(std::filesystem::canonical(Text(lib + "\\0\\win32")).string(), path);
  EXPECT_EQ(Text("Interface\\" + W32GuidToText(DIID_TestMeterEvents)), "_DTestMeterEvents");

  // The class is found and created through the records.
  IDispatch* meter = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_TestMeter, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&meter)), S_OK);
  IUnknown* none = nullptr;
  // The object is the control and not its class factory, so asking for that interface is refused.
  EXPECT_EQ(meter->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&none)), E_NOINTERFACE);
  meter->Release();

  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
  // Comparing the full dumps catches leftover keys as well as any that were removed by mistake.
  EXPECT_EQ(DumpClasses(), before);
}

}  // namespace
