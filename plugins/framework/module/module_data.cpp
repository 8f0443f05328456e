#include "module_data.h"

#include <map>
#include <mutex>

namespace plugin {

namespace {

std::mutex g_lock;

// Never destroyed: a library's objects may still count themselves out while
// the program exits.
std::map<AFX_MODULE_STATE*, ModuleData>& Table() {
  static auto* table = new std::map<AFX_MODULE_STATE*, ModuleData>;
  return *table;
}

}  // namespace

ModuleData& DataOfModule(AFX_MODULE_STATE* state) {
  std::lock_guard<std::mutex> hold(g_lock);
  return Table()[state];
}

void ForgetModuleData(AFX_MODULE_STATE* state) {
  std::lock_guard<std::mutex> hold(g_lock);
  Table().erase(state);
}

}  // namespace plugin
