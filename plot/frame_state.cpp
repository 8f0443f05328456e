// Library-wide state: the current top descriptor, the device descriptor, the
// last error, and what happens when the library is loaded and unloaded.
#include "chart_internal.h"
#include "text_style.h"

#include <tqlog.h>
#include <win32/kernel.h>
#include <win32/user.h>
#include <win32/gdi.h>

#include <dlfcn.h>

namespace tqchart {

TopDesc* g_top = nullptr;
DevDesc g_dev = {};
int g_lastError = 0;

namespace {

constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 0;

// Load: record the library instance and the screen's size and resolution.
// A screen of 600 rows or more is given a resolution that keeps text in
// proportion to the screen.
void DllStart() {
  Dl_info info = {};
  if (dladdr(reinterpret_cast<void*>(&DllStart), &info)) g_dev.hLibrary = static_cast<HINSTANCE>(info.dli_fbase);
  g_dev.cxScreen = GetSystemMetrics(SM_CXSCREEN);
  g_dev.cyScreen = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  if (screen) {
    g_dev.xPixPerInch = GetDeviceCaps(screen, LOGPIXELSX);
    g_dev.yPixPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  if (g_dev.cyScreen >= 600) {
    g_dev.xPixPerInch = 96 * g_dev.cxScreen / 640;
    g_dev.yPixPerInch = 96 * g_dev.cyScreen / 480;
  }
}

struct LibraryLifetime {
  LibraryLifetime() { DllStart(); }
  ~LibraryLifetime() {
    CleanFonts();
    _log(128, "CleanFonts: Get Out\n");
  }
};
LibraryLifetime g_lifetime;

}  // namespace
}  // namespace tqchart

using namespace tqchart;

TopDesc* InitDll(TopDesc* top) {
  g_top = top;
  return top;
}

int WGGetVersion(int* minor) {
  if (minor) *minor = kVersionMinor;
  return kVersionMajor;
}

DevDesc* GetDevDesc(void) { return &g_dev; }

// Recalculation by a remote party has no meaning for this library.
void SetRemoteRecalc(BOOL) {}

int WGGetLastError(void) { return g_lastError; }

void WGEnableErrorMessages(BOOL on) {
  if (g_top) g_top->bErrMsgs = on;
}
