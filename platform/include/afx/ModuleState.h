// Module state: which module's resources, instance and application object
// the class library is working for.
//
// Each module (the program and every plug-in) has one state, keyed by its
// module handle. The current state belongs to the calling thread and starts
// as the program's. AFX_MANAGE_STATE(AfxGetStaticModuleState()) at the top of
// a function a plug-in exports makes the plug-in's state current until the
// function returns, so that strings, dialogs and bitmaps come from the
// plug-in's own resources; the caller's state (and its resource module) is
// current again afterwards.
#pragma once

#include <win32/types.h>

class CWinApp;

struct W32_API AFX_MODULE_STATE {
  HINSTANCE m_hCurrentInstanceHandle = nullptr;  // the module
  HINSTANCE m_hCurrentResourceHandle = nullptr;  // where its resources are looked up
  CWinApp* m_pCurrentWinApp = nullptr;           // the module's application object
  BOOL m_bDLL = FALSE;                           // a library, not the program
  BOOL m_bAppStartPending = FALSE;               // a library's application object not yet started
};

// The calling thread's current state.
W32_API AFX_MODULE_STATE* AfxGetModuleState();
// The program's state.
W32_API AFX_MODULE_STATE* AfxGetAppModuleState();
// The state of the module that holds address, made at its first use; the
// program's when the address lies in no module (heap, stack).
W32_API AFX_MODULE_STATE* AfxGetModuleStateOfAddress(const void* address);
// Makes state current (its resource handle becomes the resource module) and
// returns the state that was current. The first time a library's state
// becomes current, its application object starts (InitInstance runs with that
// state current).
W32_API AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);
// Starts the application objects of every library loaded so far that have not
// started yet; the program's start-up calls it before its own InitInstance,
// so that the libraries it is linked with have started. A library loaded
// later starts at the latest on its first entry.
W32_API void AfxStartLibraryApps();

namespace afx_detail {
// Compiled into every module that includes this header and visible only
// there, so its address names the module that calls it.
__attribute__((visibility("hidden"))) inline AFX_MODULE_STATE* StaticModuleState() {
  static AFX_MODULE_STATE* const state =
      AfxGetModuleStateOfAddress(reinterpret_cast<const void*>(&StaticModuleState));
  return state;
}
}  // namespace afx_detail

// The state of the module this call is compiled into.
__attribute__((visibility("hidden"))) inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  return afx_detail::StaticModuleState();
}

// Makes a state current for the life of the object.
class AFX_MAINTAIN_STATE2 {
public:
  explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_pPrevModuleState(AfxSetModuleState(state)) {}
  ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevModuleState); }
  AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
  AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
  AFX_MODULE_STATE* m_pPrevModuleState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _afxManageState(p)

// The current state's resource module and instance.
W32_API HINSTANCE AfxGetResourceHandle();
W32_API void AfxSetResourceHandle(HINSTANCE resources);
W32_API HINSTANCE AfxGetInstanceHandle();
// The name of the current module's application object (null without one).
W32_API LPCTSTR AfxGetAppName();
