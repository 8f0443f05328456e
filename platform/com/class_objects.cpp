// Creating objects by class id.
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
  if (clsContext & CLSCTX_INPROC_SERVER) return W32ComGetInprocClassObject(clsid, riid, ppv);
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
