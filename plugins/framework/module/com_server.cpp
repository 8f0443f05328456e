/*
 * Adjusts and reads the atomic count that DataOfModule finds by module state; a state not yet
 * known starts at 0.
 */
#include "com_server.h"

#include "module_data.h"

namespace plugin {

void LockModule(AFX_MODULE_STATE* state) { ++DataOfModule(state).objects; }
void UnlockModule(AFX_MODULE_STATE* state) { --DataOfModule(state).objects; }
LONG ModuleObjectCount(AFX_MODULE_STATE* state) { return DataOfModule(state).objects; }

}  // namespace plugin
