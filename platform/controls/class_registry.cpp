// Registers the window classes of the library as global classes, once, when the library loads.
#include "controls_internal.h"

#include <mutex>

namespace w32c {

// Registers the dialog class and the control classes, then installs two hooks, all inside one
// call_once. A static object triggers this at load, and the two public init functions lead to the
// same place, so later calls change nothing.
void RegisterButtonClass();
void RegisterEditClass();
void RegisterStaticClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterScrollBarClass();
void RegisterTrackbarClass();
void RegisterUpDownClass();
void RegisterProgressClass();
void RegisterTabClass();
void RegisterListViewClass();
void RegisterDateTimeClass();
void RegisterMenuClasses();
void RegisterTooltipClass();

void RegisterClassOnce(const char *name, WNDPROC proc, UINT style, HBRUSH background, LPCSTR cursor) {
  WNDCLASSA wc{};
  // CS_GLOBALCLASS lets other modules create windows of the class without passing this module's
  // instance.
  wc.style = style | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = background;
  // A null cursor name means the arrow.
  wc.hCursor = LoadCursorA(nullptr, cursor ? cursor : IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

namespace {
LRESULT CALLBACK DialogClassProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefDlgProcA(h, m, w, l); }
}  // namespace

void RegisterControlClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DialogClassProc;
    // DefDlgProcA keeps its dialog state in these extra window bytes.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogClass;
    RegisterClassA(&wc);
    RegisterButtonClass();
    RegisterEditClass();
    RegisterStaticClass();
    RegisterListBoxClass();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    RegisterTrackbarClass();
    RegisterUpDownClass();
    RegisterProgressClass();
    RegisterTabClass();
    RegisterListViewClass();
    RegisterDateTimeClass();
    RegisterMenuClasses();
    RegisterTooltipClass();
    InstallDefWindowProcHook();
    InstallSysCommandEnabledHook();
  });
}

namespace {
// Its constructor runs during static initialisation. The once_flag needs no run-time construction,
// so it is ready however early that happens.
struct RegisterAtLoad {
  RegisterAtLoad() { RegisterControlClasses(); }
} registerAtLoad;
}  // namespace

}  // namespace w32c

void InitCommonControls() { w32c::RegisterControlClasses(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX *init) {
  // Only the size is checked; the requested class set is not read, and every class is registered
  // regardless.
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  w32c::RegisterControlClasses();
  return TRUE;
}
