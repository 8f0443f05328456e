/*
 * Counts the locks that keep the application alive. When the last one goes and the user is not in
 * control, the program is asked to end. Control starts with the user, so AfxOleSetUserCtrl(FALSE)
 * has to come before that last unlock.
 */
#include <afx/AfxOleAppControl.h>
#include <afx/CWinApp.h>
#include <afx/CWnd.h>
#include <tqlog.h>

#include <atomic>

namespace {
std::atomic<long> g_objects{0};
std::atomic<bool> g_userCtrl{true};
}  // namespace

void AfxOleLockApp() { ++g_objects; }

void AfxOleUnlockApp() {
  long left = --g_objects;
  if (left < 0) {
    // More unlocks than locks: a caller's fault, not a reason to end.
    g_objects = 0;
    _log(1, "AfxOleUnlockApp: the application was not locked\n");
    return;
  }
  if (left == 0) AfxOleOnReleaseAllObjects();
}

BOOL AfxOleCanExitApp() { return g_objects.load() == 0; }

BOOL AfxOleGetUserCtrl() { return g_userCtrl.load(); }

void AfxOleSetUserCtrl(BOOL userCtrl) { g_userCtrl = userCtrl != FALSE; }

void AfxOleOnReleaseAllObjects() {
  if (AfxOleGetUserCtrl()) return;
  CWinApp* app = AfxGetApp();
  CWnd* main = app ? app->GetMainWnd() : nullptr;
  // The main window gets the chance to close itself; without one, the calling thread's message
  // loop is told to quit.
  if (main != nullptr && main->m_hWnd != nullptr)
    main->PostMessage(WM_CLOSE);
  else
    ::PostQuitMessage(0);
}
