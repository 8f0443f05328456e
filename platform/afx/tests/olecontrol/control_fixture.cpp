#include "control_fixture.h"

#include <afx/AfxOle.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include <cstdlib>
#include <filesystem>

namespace {

void Dump(HKEY key, const std::string& path, std::string* out) {
  for (DWORD i = 0;; ++i) {
    char name[256];
    BYTE data[1024];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    *out += path + " [" + name + "] = " + std::string(reinterpret_cast<char*>(data), dataSize) + "\n";
  }
  for (DWORD i = 0;; ++i) {
    char name[256];
    if (RegEnumKey(key, i, name, sizeof name) != ERROR_SUCCESS) break;
    HKEY child;
    if (RegOpenKey(key, name, &child) != ERROR_SUCCESS) continue;
    *out += path + "\\" + name + "\n";
    Dump(child, path + "\\" + name, out);
    RegCloseKey(child);
  }
}

}  // namespace

void ControlTest::SetUp() {
  char pattern[] = "/tmp/afx-control-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  setenv("KA_REGISTRY", (folder_ + "/registry.db").c_str(), 1);
  W32RegistryClose();
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  AfxEnableControlContainer();
}

void ControlTest::TearDown() {
  CoFreeUnusedLibraries();
  CoUninitialize();
  W32RegistryClose();
  unsetenv("KA_REGISTRY");
  std::filesystem::remove_all(folder_);
}

HRESULT ControlTest::CallEntry(const char* name) {
  HMODULE module = LoadLibrary(TEST_CONTROL_PATH);
  if (!module) return E_FAIL;
  auto entry = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  HRESULT hr = entry ? entry() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

std::string ControlTest::DumpClasses() {
  std::string out;
  Dump(HKEY_CLASSES_ROOT, "HKCR", &out);
  return out;
}
