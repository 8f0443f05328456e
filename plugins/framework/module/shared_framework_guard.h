// Read first by every source of the framework's shared libraries. Their code
// runs for many plug-ins, so the state of the module it is compiled into (the
// framework library's own, without the plug-in's resources) is never the one
// to make current: the state comes from the device (DeviceObject::ModuleState),
// the window or the device face (dialog_module_state.h), or the caller (an
// inline form in a header, compiled into the calling plug-in). The headers whose
// inline forms take the caller's state are read before the name is poisoned;
// any other use here does not compile.
#pragma once

#include <afx/ModuleState.h>

#include "com_server.h"
#if __has_include(<device_object.h>)
#include "device_module.h"
#endif
#if __has_include(<note_once.h>)
#include <note_once.h>
#endif

#pragma GCC poison AfxGetStaticModuleState
