// The set-up wizard plug-in interface IWizard and the wizard host's callback
// interface IWizardHost. Results: 0 success, negative failure; the
// PreTranslateMessage slot answers 0 when the wizard consumed the message.
#pragma once

#include <win32/com_core.h>
#include <win32/user.h>

// Defines the two-way contract between the program and a set-up wizard. The host passes itself,
// its record and the application members to Init, which has to come before Start because the
// wizard has no other way here to reach them. The wizard then changes settings through the member
// pointers, sees window messages in PreTranslateMessage and reports its end through WizardEnded.
struct WizardNode;  // the host's record of the wizard (opaque to the wizard)
struct CKaAppMembers;  // the application members a wizard uses (plugins/wizard_app.h)

DEFINE_GUID(IID_IWizardHost, 0x61050921, 0xC2B7, 0x11D3, 0x9D, 0x4C, 0xCE, 0x17, 0x4E, 0x04, 0x1E, 0x00);
DEFINE_GUID(IID_IWizard, 0x61050922, 0xC2B7, 0x11D3, 0x9D, 0x4C, 0xCE, 0x17, 0x4E, 0x04, 0x1E, 0x00);

DECLARE_INTERFACE_(IWizardHost, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                   // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                          // 1
  STDMETHOD_(ULONG, Release)() PURE;                                         // 2
  STDMETHOD(IsReady)() PURE;                                                 // 3
  STDMETHOD(ShowMessage)(const char* text, UINT flags, int* result) PURE;    // 4
  STDMETHOD(UseAccelTable)(DWORD flag) PURE;                                 // 5
  STDMETHOD(RestoreAccelTable)() PURE;                                       // 6
  STDMETHOD(SetBusy)(LONG value, short* previous) PURE;                      // 7
  STDMETHOD(WizardEnded)() PURE;                                             // 8
  STDMETHOD(RunWizard)(const char* name) PURE;                               // 9
};
W32_INTERFACE_ID(IWizardHost, IID_IWizardHost);

DECLARE_INTERFACE_(IWizard, IUnknown) {
  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) PURE;                   // 0
  STDMETHOD_(ULONG, AddRef)() PURE;                                          // 1
  STDMETHOD_(ULONG, Release)() PURE;                                         // 2
  // The node type is only declared, so a wizard can keep or compare the pointer but not look
  // inside. The app fields point at live program settings, so a write through them is not a
  // private copy that can be dropped on cancel.
  STDMETHOD(Init)(IWizardHost* host, WizardNode* node, CKaAppMembers* app) PURE;  // 3
  STDMETHOD(GetVersion)(char** text) PURE;                                   // 4
  STDMETHOD(GetName)(char** text) PURE;                                      // 5
  STDMETHOD(Reserved6)(char** text) PURE;                                    // 6
  STDMETHOD(Start)() PURE;                                                   // 7
  STDMETHOD(Reserved8)() PURE;                                               // 8
  STDMETHOD(Notify)(DWORD value) PURE;                                       // 9
  // Zero means consumed, the reverse of the usual Win32 TRUE for handled. A stub that returns 0
  // would swallow the messages offered to it, so one that ignores them must return a negative
  // value.
  STDMETHOD(PreTranslateMessage)(MSG* message) PURE;                         // 10
};
W32_INTERFACE_ID(IWizard, IID_IWizard);
