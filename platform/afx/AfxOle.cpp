/*
 * Starts OLE for the program, remembers success so that later calls return at once, and keeps the
 * control-container switch.
 */
#include <afx/AfxOle.h>
#include <tqlog.h>
#include <win32/com.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<bool> g_containerEnabled{false};
std::atomic<bool> g_oleStarted{false};

void Uninitialize() { OleUninitialize(); }
}  // namespace

BOOL AfxOleInit() {
  if (g_oleStarted.load()) return TRUE;
  HRESULT hr = OleInitialize(nullptr);
  if (FAILED(hr)) {
    _log(1, "AfxOleInit: the COM library did not start (0x%08x)\n", static_cast<unsigned>(hr));
    return FALSE;
  }
  // Set only after success, so a failed start can be tried again and OleUninitialize is queued for
  // exit only once OLE runs.
  g_oleStarted = true;
  std::atexit(Uninitialize);
  return TRUE;
}

void AfxEnableControlContainer() { g_containerEnabled = true; }

BOOL AfxIsControlContainerEnabled() { return g_containerEnabled.load(); }
