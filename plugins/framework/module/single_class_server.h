// A library serving one class: DllGetClassObject hands out a new
// ClassFactory for that class id only; DllCanUnloadNow follows the module
// object count; DllRegisterServer writes below HKEY_CLASSES_ROOT the key
// "CLSID\{class id}" with the description as its default value and the
// sub-key "InprocServer32" with the full path of the library, found by its own
// file name; DllUnregisterServer deletes both keys again.
#pragma once

#include <string>

#include "class_factory.h"
#include "com_server.h"

namespace plugin {

class SingleClassServer : public ComServer {
public:
  // fileName is the library's own name as the registry knows it ("eqlink12.dll").
  SingleClassServer(const CLSID& clsid, std::string description, std::string fileName, CreateObject create);

  // A factory for the server's own class id only (CLASS_E_CLASSNOTAVAILABLE
  // otherwise); a factory without the asked interface gives E_INVALIDARG.
  HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** out) override;
  // S_FALSE while an object, a factory or a lock is alive.
  HRESULT CanUnloadNow() override;
  // S_OK, or E_UNEXPECTED on any failure (a library loaded under another file
  // name cannot find itself); keys already written stay.
  HRESULT RegisterServer() override;
  // S_OK when both keys were deleted, else E_UNEXPECTED.
  HRESULT UnregisterServer() override;

  const CLSID& Clsid() const { return m_clsid; }

private:
  // Plain arrays: the server has nothing to destroy, so the entry points
  // still answer when the program's exit frees libraries after their own
  // static objects are gone.
  CLSID m_clsid;
  char m_description[256] = {};
  char m_fileName[64] = {};
  CreateObject m_create;
};

}  // namespace plugin
