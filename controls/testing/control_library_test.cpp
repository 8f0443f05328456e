#include "control_library_test.h"

#include <afx/AfxOle.h>
#include <katesting/ui_driver.h>
#include <win32/com_registration.h>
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

void ControlLibraryTest::SetUp() {
  char pattern[] = "/tmp/tqcontrols-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  folder_ = pattern;
  setenv("KA_REGISTRY", (folder_ + "/registry.db").c_str(), 1);
  W32RegistryClose();
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  AfxEnableControlContainer();
}

void ControlLibraryTest::TearDown() {
  CoFreeUnusedLibraries();
  CoUninitialize();
  W32RegistryClose();
  unsetenv("KA_REGISTRY");
  std::filesystem::remove_all(folder_);
}

HRESULT ControlLibraryTest::CallEntry(const char* name) const {
  HMODULE module = LoadLibrary(library_.c_str());
  if (!module) return E_FAIL;
  auto entry = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  HRESULT hr = entry ? entry() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

std::string ControlLibraryTest::DumpClasses() {
  std::string out;
  Dump(HKEY_CLASSES_ROOT, "HKCR", &out);
  return out;
}

std::string ControlLibraryTest::ClassesText(const std::string& key, const char* value) {
  std::string text;
  return W32RegGetClassesText(key.c_str(), value, &text) ? text : std::string("(missing)");
}

bool ControlLibraryTest::ClassesKeyExists(const std::string& key) {
  HKEY h;
  if (RegOpenKey(HKEY_CLASSES_ROOT, key.c_str(), &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

COLORREF ControlLibraryTest::RepaintedPixel(HWND hwnd, int x, int y) {
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return Pixel(hwnd, x, y);
}

COLORREF ControlLibraryTest::Pixel(HWND hwnd, int x, int y) {
  katesting::PumpPending();
  UpdateWindow(hwnd);
  return katesting::WindowPixel(hwnd, x, y);
}
