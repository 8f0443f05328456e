/*
 * Forwards plug-in callbacks to CHostServices under the program's module state, which
 * AFX_MANAGE_STATE puts back on return.
 */
#include "host_callbacks.h"

#include <afx/ModuleState.h>

HRESULT HostShowMessage(CHostServices& services, const char* text, UINT flags, int* result) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  int button = services.HostMessageBox(text ? text : "", flags);
  if (result) *result = button;
  return 0;
}

HRESULT HostUseAccelTable(CHostServices& services, DWORD flag) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  // Only the low 16 bits count: 0x10000 is taken as 0.
  return services.UseAccelTable(LOWORD(flag) != 0);
}

HRESULT HostRestoreAccelTable(CHostServices& services) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  return services.RestoreAccelTable();
}

HRESULT HostSetBusy(CHostServices& services, LONG value, short* previous) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  // Read before the new value is set, so that the caller can restore it later.
  if (previous) *previous = static_cast<short>(services.GetBusy());
  services.SetBusy(static_cast<short>(value));
  return 0;
}

HRESULT HostPumpMessages(CHostServices& services, UINT first, UINT last) {
  AFX_MANAGE_STATE(AfxGetAppModuleState());
  services.PumpMainWindow(first, last);
  return 0;
}
