/*
 * Hands a library's server calls on to the class library: class requests and the unload question
 * go to its AfxDll functions, registration to its type library helpers and then to the registry
 * update of its object factories.
 */
#include "class_library_server.h"

#include <afx/AfxOleRegistration.h>
#include <afx/COleObjectFactory.h>

namespace plugin {

ClassLibraryServer::ClassLibraryServer(const GUID* libid, WORD major, WORD minor)
    : m_libid(libid), m_major(major), m_minor(minor) {}

HRESULT ClassLibraryServer::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return AfxDllGetClassObject(clsid, iid, out);
}

HRESULT ClassLibraryServer::CanUnloadNow() { return AfxDllCanUnloadNow(); }

HRESULT ClassLibraryServer::RegisterServer() {
  // A failed type library step ends the call before any factory record is written. A null m_libid
  // skips the step, so that SELFREG_E_CLASS is then the one possible failure.
  if (m_libid && !AfxOleRegisterTypeLib(AfxGetInstanceHandle(), *m_libid)) return SELFREG_E_TYPELIB;
  if (!COleObjectFactory::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
  return S_OK;
}

HRESULT ClassLibraryServer::UnregisterServer() {
  if (m_libid && !AfxOleUnregisterTypeLib(*m_libid, m_major, m_minor)) return SELFREG_E_TYPELIB;
  if (!COleObjectFactory::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
  return S_OK;
}

}  // namespace plugin
