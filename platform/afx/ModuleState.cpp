/*
 * Keeps one state per loaded module and tracks, per thread, which is current. States are made on
 * first request. Switching the current state also switches the module used for resources, and
 * starts a library's application object if its start is still pending.
 */
#include <afx/CWinApp.h>
#include <afx/ModuleState.h>
#include <win32/kernel.h>
#include <win32/resources.h>

#include <dlfcn.h>

#include <tqlog.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

std::mutex g_lock;

std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>>& states() {
  // Never freed, so states remain reachable while static objects are destroyed at exit.
  static auto* table = new std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>>;
  return *table;
}

// Null stands for the program's own state.
thread_local AFX_MODULE_STATE* t_current = nullptr;

HMODULE programModule() { return GetModuleHandle(nullptr); }

// Callers keep the pointer after the lock is released; it stays valid because no entry is erased
// and each state has its own allocation.
AFX_MODULE_STATE* stateOf(HMODULE module) {
  std::lock_guard<std::mutex> hold(g_lock);
  auto& table = states();
  auto found = table.find(module);
  if (found != table.end()) return found->second.get();
  auto state = std::make_unique<AFX_MODULE_STATE>();
  state->m_hCurrentInstanceHandle = module;
  state->m_hCurrentResourceHandle = module;
  state->m_bDLL = module != programModule();
  AFX_MODULE_STATE* result = state.get();
  table.emplace(module, std::move(state));
  return result;
}

}  // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() { return stateOf(programModule()); }

AFX_MODULE_STATE* AfxGetModuleState() { return t_current ? t_current : AfxGetAppModuleState(); }

AFX_MODULE_STATE* AfxGetModuleStateOfAddress(const void* address) {
  Dl_info info;
  // The load address serves as the module handle. An address in no known module falls back to the
  // program's state.
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr) return AfxGetAppModuleState();
  return stateOf(static_cast<HMODULE>(info.dli_fbase));
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
  AFX_MODULE_STATE* previous = AfxGetModuleState();
  t_current = state;
  AFX_MODULE_STATE* now = AfxGetModuleState();
  W32SetResourceModule(now->m_hCurrentResourceHandle);
  if (now->m_bAppStartPending && now->m_pCurrentWinApp) {
    // Cleared before InitInstance, since a state switch inside it would otherwise start the
    // application again.
    now->m_bAppStartPending = FALSE;
    now->m_pCurrentWinApp->SetCurrentHandles();
    if (!now->m_pCurrentWinApp->InitInstance())
      _log(1, "The application object of library %p did not start.\n", static_cast<void*>(now->m_hCurrentInstanceHandle));
  }
  return previous;
}

void AfxStartLibraryApps() {
  std::vector<AFX_MODULE_STATE*> pending;
  {
    // The lock must be gone before the loop below: switching states can call stateOf, which takes
    // this non-recursive mutex itself.
    std::lock_guard<std::mutex> hold(g_lock);
    for (auto& [module, state] : states())
      if (state->m_bAppStartPending) pending.push_back(state.get());
  }
  for (AFX_MODULE_STATE* state : pending) {
    // The switch itself starts the application; leaving the scope restores the previous state.
    AFX_MANAGE_STATE(state);
  }
}

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE resources) {
  AfxGetModuleState()->m_hCurrentResourceHandle = resources;
  // Applies the change at once, not only at the next state switch.
  W32SetResourceModule(resources);
}

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
