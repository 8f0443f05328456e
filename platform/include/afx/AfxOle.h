// The OLE start-up calls of the class library.
#pragma once

#include <win32/types.h>

// Initialises the COM library for the calling thread (once per process; it
// is uninitialised at exit). FALSE when COM cannot start.
W32_API BOOL AfxOleInit();
// Lets dialogs hold controls made by the control framework (dialog items
// naming a class id): from now on dialog creation consults the dialog control
// site (AfxSetDialogControlSite) the framework installs.
W32_API void AfxEnableControlContainer();
W32_API BOOL AfxIsControlContainerEnabled();
