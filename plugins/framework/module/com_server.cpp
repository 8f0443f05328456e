#include "com_server.h"

namespace plugin {

namespace {
// Compiled into each library with hidden visibility: one count per library.
LONG g_moduleObjects = 0;
}  // namespace

void LockModule() { ++g_moduleObjects; }
void UnlockModule() { --g_moduleObjects; }
LONG ModuleObjectCount() { return g_moduleObjects; }

}  // namespace plugin
