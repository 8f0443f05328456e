/*
 * Brings up the temporary registry before COM and takes the two down in reverse order, while
 * CallEntry holds the control library just for the length of one call.
 */
#include "control_fixture.h"

#include <afx/AfxOle.h>
#include <win32/kernel.h>
#include <win32/registry.h>

void ControlTest::SetUp() {
  registry_ = std::make_unique<katesting::TempRegistry>();
  ASSERT_TRUE(registry_->made());
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  AfxEnableControlContainer();
}

void ControlTest::TearDown() {
  // Libraries are released while COM is still initialised.
  CoFreeUnusedLibraries();
  CoUninitialize();
  registry_.reset();
}

HRESULT ControlTest::CallEntry(const char* name) {
  HMODULE module = LoadLibrary(TEST_CONTROL_PATH);
  if (!module) return E_FAIL;
  auto entry = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  // A missing entry point gives E_FAIL, and the library is still freed.
  HRESULT hr = entry ? entry() : E_FAIL;
  FreeLibrary(module);
  return hr;
}

std::string ControlTest::DumpClasses() { return katesting::DumpRegistryTree(HKEY_CLASSES_ROOT, "HKCR"); }
