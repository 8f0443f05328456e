/*
 * Gives each test a temporary registry and a running COM library, then offers helpers that call a
 * library's entry points, read registry records and sample window pixels. SetUp and TearDown
 * mirror each other: the registry is made before COM starts and dropped after it ends.
 */
#include "control_library_test.h"

#include <afx/AfxOle.h>
#include <katesting/ui_driver.h>
#include <win32/com_registration.h>
#include <win32/kernel.h>
#include <win32/registry.h>

void ControlLibraryTest::SetUp() {
  registry_ = std::make_unique<katesting::TempRegistry>();
  ASSERT_TRUE(registry_->made());
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  AfxEnableControlContainer();
}

void ControlLibraryTest::TearDown() {
  // Has to run while COM is still initialised.
  CoFreeUnusedLibraries();
  CoUninitialize();
  registry_.reset();
}

HRESULT ControlLibraryTest::CallEntry(const char* name) const {
  HMODULE module = LoadLibrary(library_.c_str());
  if (!module) return E_FAIL;
  auto entry = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  // E_FAIL also stands for a library that did not load or lacks the entry point.
  HRESULT hr = entry ? entry() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

std::string ControlLibraryTest::DumpClasses() { return katesting::DumpRegistryTree(HKEY_CLASSES_ROOT, "HKCR"); }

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
  // RDW_UPDATENOW paints before the call returns, so the pixel read next is a fresh one.
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return Pixel(hwnd, x, y);
}

COLORREF ControlLibraryTest::Pixel(HWND hwnd, int x, int y) {
  katesting::PumpPending();
  UpdateWindow(hwnd);
  return katesting::WindowPixel(hwnd, x, y);
}
