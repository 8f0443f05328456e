// The entry points of a wizard library as an in-process COM server. A wizard
// library declares them once with KA_WIZARD_MODULE() in one of its own source
// files; they serve the class of the library's application object.
#pragma once

#include <win32/com_core.h>

HRESULT WizardGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
HRESULT WizardCanUnloadNow();
HRESULT WizardRegisterServer();
HRESULT WizardUnregisterServer();

#define KA_WIZARD_EXPORT extern "C" __attribute__((visibility("default")))

#define KA_WIZARD_MODULE()                                                                             \
  KA_WIZARD_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {                \
    return WizardGetClassObject(clsid, riid, ppv);                                                     \
  }                                                                                                    \
  KA_WIZARD_EXPORT HRESULT DllCanUnloadNow() { return WizardCanUnloadNow(); }                          \
  KA_WIZARD_EXPORT HRESULT DllRegisterServer() { return WizardRegisterServer(); }                      \
  KA_WIZARD_EXPORT HRESULT DllUnregisterServer() { return WizardUnregisterServer(); }
