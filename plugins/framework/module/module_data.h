// What the shared framework keeps once for each library built on it, as the
// library's own statics would be: its object count, and the flags its panels
// and dialogs keep for the whole library. Each library's data is found by its
// module state; a device library forgets its data when its application object
// goes with the library (so a library loaded again starts afresh).
#pragma once

#include <afx/ModuleState.h>
#include <win32/types.h>

#include <atomic>

namespace plugin {

struct ModuleData {
  // Live objects, live class factories and server locks (DllCanUnloadNow).
  std::atomic<LONG> objects = 0;
  // A host bar has shown the library's logo.
  bool barLogoLoaded = false;
  // A system control window of the library is exchanging its fields.
  bool exchanging = false;
};

// The data of the library whose state this is, made at first use.
ModuleData& DataOfModule(AFX_MODULE_STATE* state);
// The data of the library whose state is current.
inline ModuleData& CurrentModuleData() { return DataOfModule(AfxGetModuleState()); }
// Drops the library's data (its application object's end, at unload).
void ForgetModuleData(AFX_MODULE_STATE* state);

}  // namespace plugin
