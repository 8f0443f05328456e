// Creating objects by class id.
#include <win32/com_registration.h>

#include "com_internal.h"

HRESULT CoGetClassObject(REFCLSID clsid, DWORD clsContext, LPVOID serverInfo, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!W32ComThreadInitialized()) return CO_E_NOTINITIALIZED;
  // There are no other machines to create objects on.
  if (serverInfo) return E_INVALIDARG;
  if ((clsContext & CLSCTX_ALL) == 0) return E_INVALIDARG;
  if (IUnknown* object = W32ComFindRegisteredClassObject(clsid, clsContext)) {
    HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }
  if (clsContext & CLSCTX_INPROC_SERVER) {
    HRESULT hr = W32ComGetInprocClassObject(clsid, riid, ppv);
    if (hr != REGDB_E_CLASSNOTREG || !(clsContext & CLSCTX_LOCAL_SERVER)) return hr;
  }
  // A class served by a program that is not running here: starting a server
  // process and calling into it is not possible on this system.
  std::string server;
  if ((clsContext & CLSCTX_LOCAL_SERVER) &&
      W32RegGetClassesText(("CLSID\\" + W32GuidToText(clsid) + "\\LocalServer32").c_str(), nullptr, &server))
    return CO_E_SERVER_EXEC_FAILURE;
  return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD clsContext, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, clsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, riid, ppv);
  factory->Release();
  if (FAILED(hr)) *ppv = nullptr;
  return hr;
}
