/*
 * Implements a COM class factory around a creation function. References to the factory and
 * LockServer calls both lock the module, and CreateInstance runs the function under the module's
 * own state.
 */
#include "class_factory.h"

#include <new>

#include <win32/com_ptr.h>

#include "com_server.h"

namespace plugin {

ClassFactory::ClassFactory(CreateObject create) : m_create(create) {}

HRESULT ClassFactory::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG ClassFactory::AddRef() {
  LockModule(m_moduleState);
  return ++m_references;
}

ULONG ClassFactory::Release() {
  // Uses the member m_moduleState, so it has to come before the delete below.
  UnlockModule(m_moduleState);
  const ULONG left = --m_references;
  if (left == 0) delete this;
  return left;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // Aggregation is refused, so callers must pass a null outer.
  if (outer) return CLASS_E_NOAGGREGATION;
  AFX_MANAGE_STATE(m_moduleState);
  IUnknown* object = m_create();
  if (!object) return E_OUTOFMEMORY;
  // Held across the query, so that an object without the interface is gone
  // again when the hold ends.
  const ComPtr<IUnknown> held = ComPtr<IUnknown>::Share(object);
  const HRESULT hr = held->QueryInterface(iid, out);
  // Leaves the caller a null pointer on failure, whatever the query wrote there.
  if (FAILED(hr)) *out = nullptr;
  return hr;
}

// Each TRUE call needs a matching FALSE call to release its lock.
HRESULT ClassFactory::LockServer(BOOL lock) {
  if (lock) {
    LockModule(m_moduleState);
  } else {
    UnlockModule(m_moduleState);
  }
  return S_OK;
}

}  // namespace plugin
