// Initialising the library per thread.
#include <atomic>

#include "com_internal.h"

namespace {

// Counts initialisations per thread and, across the process, the threads holding at least one. The
// Ole calls share the count with the Co calls, so the two kinds nest.
thread_local int t_initCount = 0;
thread_local DWORD t_model = COINIT_APARTMENTTHREADED;
std::atomic<int> g_initializedThreads{0};

}  // namespace

bool W32ComThreadInitialized() { return t_initCount > 0; }

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
  if (reserved) return E_INVALIDARG;
  DWORD model = coInit & COINIT_APARTMENTTHREADED;
  if (t_initCount > 0) {
    // A refused model adds no level, so it must not be paired with CoUninitialize.
    if (model != t_model) return RPC_E_CHANGED_MODE;
    ++t_initCount;
    // S_FALSE is still a success and needs its own CoUninitialize.
    return S_FALSE;
  }
  t_model = model;
  t_initCount = 1;
  ++g_initializedThreads;
  return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (t_initCount == 0) return;  // not initialised: nothing to undo
  if (--t_initCount > 0) return;
  W32ComRevokeThreadClassObjects();
  if (--g_initializedThreads == 0) W32ComReleaseAllLibraries();
}

HRESULT OleInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void OleUninitialize() { CoUninitialize(); }
