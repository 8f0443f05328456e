// COleObjectFactory: the class factory of one class of objects a module
// serves, made as a static object of that module (IMPLEMENT_OLECREATE_EX).
//
// CreateInstance makes the object from its run-time class (the module's
// state current) and counts it until its last Release; the module's
// DllGetClassObject answers from its factories (AfxDllGetClassObject),
// DllCanUnloadNow from their counts and locks (AfxDllCanUnloadNow), and
// DllRegisterServer / DllUnregisterServer call UpdateRegistryAll, which asks
// each factory of the current module to write or remove its records. There
// is no licensing and no aggregation (CLASS_E_NOAGGREGATION).
#pragma once

#include <afx/CCmdTarget.h>
#include <win32/com_core.h>

class W32_API COleObjectFactory : public IClassFactory {
public:
  COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass, BOOL multiInstance, LPCTSTR progId);
  virtual ~COleObjectFactory();
  COleObjectFactory(const COleObjectFactory&) = delete;
  COleObjectFactory& operator=(const COleObjectFactory&) = delete;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  STDMETHODIMP LockServer(BOOL lock) override;

  // Writes (bRegister) or removes the class's records. The default writes a
  // plain in-process class: CLSID\{clsid} with InprocServer32 and the ProgID.
  virtual BOOL UpdateRegistry(BOOL bRegister);
  // Every factory of the current module (AfxGetInstanceHandle()) that has a
  // class id; FALSE when one failed.
  static BOOL UpdateRegistryAll(BOOL bRegister = TRUE);
  // Makes the class objects of the current module's factories available to
  // this process (CoRegisterClassObject), and withdraws them again; only this
  // process can use them (no calls between processes here). Register fails
  // without a class id; RegisterAll skips such factories (a template server
  // not yet connected).
  BOOL Register();
  void Revoke();
  BOOL IsRegistered() const { return m_dwRegister != 0; }
  static BOOL RegisterAll();
  static void RevokeAll();

  REFCLSID GetClassID() const { return m_clsid; }
  HINSTANCE GetModule() const { return m_hModule; }
  LONG LiveObjects() const { return m_nLive; }
  LONG Locks() const { return m_nLocks; }
  void ObjectGone() { --m_nLive; }

  CLSID m_clsid;
  const CRuntimeClass* m_pRuntimeClass;
  BOOL m_bMultiInstance;
  LPCTSTR m_lpszProgID;

protected:
  // Makes the object (with one reference) and returns its IUnknown.
  virtual IUnknown* CreateObject();

private:
  HINSTANCE m_hModule;
  LONG m_nLive = 0;
  LONG m_nLocks = 0;
  DWORD m_dwRegister = 0;
};

// The module entry points of a server built on factories; each answers for
// the factories of the current module (call AFX_MANAGE_STATE first).
W32_API HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv);
W32_API HRESULT AfxDllCanUnloadNow();

#define DECLARE_OLECREATE_EX(class_name)                                                  \
public:                                                                                    \
  class class_name##Factory : public COleObjectFactory {                                   \
  public:                                                                                  \
    class_name##Factory(REFCLSID clsid, const CRuntimeClass* rc, BOOL multi, LPCTSTR progId)      \
        : COleObjectFactory(clsid, rc, multi, progId) {}                                   \
    BOOL UpdateRegistry(BOOL bRegister) override;                                          \
  };                                                                                       \
  static class_name##Factory factory;                                                      \
  static const GUID guid;

#define IMPLEMENT_OLECREATE_EX(class_name, external_name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  const GUID class_name::guid = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                        \
  class_name::class_name##Factory class_name::factory(class_name::guid, RUNTIME_CLASS(class_name), FALSE, \
                                                      external_name);
