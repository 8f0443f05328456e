#include "com_server.h"

#include "module_data.h"

namespace plugin {

void LockModule(AFX_MODULE_STATE* state) { ++DataOfModule(state).objects; }
void UnlockModule(AFX_MODULE_STATE* state) { --DataOfModule(state).objects; }
void LockModule() { LockModule(AfxGetModuleState()); }
void UnlockModule() { UnlockModule(AfxGetModuleState()); }
LONG ModuleObjectCount() { return CurrentModuleData().objects; }

}  // namespace plugin
