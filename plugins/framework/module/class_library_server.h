// A library whose classes are the class library's object factories of its
// module (controls and their property pages), with an optional type library:
// registration writes the type library, then every factory's records;
// unregistration removes them in the same order.
#pragma once

#include "com_server.h"

namespace plugin {

class ClassLibraryServer : public ComServer {
public:
  // A null libid: a library without a type library.
  ClassLibraryServer(const GUID* libid, WORD major, WORD minor);

  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) override;
  HRESULT CanUnloadNow() override;
  // S_OK, SELFREG_E_TYPELIB when the type library step failed, SELFREG_E_CLASS
  // when a class failed.
  HRESULT RegisterServer() override;
  HRESULT UnregisterServer() override;

private:
  const GUID* m_libid;
  WORD m_major;
  WORD m_minor;
};

}  // namespace plugin
