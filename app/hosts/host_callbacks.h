// The callbacks that IEqHost, ISwitcherHost and IWizardHost share. Each runs
// in the program's module state: plug-ins call while their own is current.
#pragma once

#include "host_services.h"

#include <win32/com_core.h>

HRESULT HostShowMessage(CHostServices& services, const char* text, UINT flags, int* result);
HRESULT HostUseAccelTable(CHostServices& services, DWORD flag);
HRESULT HostRestoreAccelTable(CHostServices& services);
HRESULT HostSetBusy(CHostServices& services, LONG value, short* previous);
HRESULT HostPumpMessages(CHostServices& services, UINT first, UINT last);
