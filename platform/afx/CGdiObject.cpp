/*
 * Ties GDI handles to C++ wrappers through a map kept per thread. Attach makes a wrapper the
 * handle's permanent owner and Detach ends that; DeleteObject, which the destructor also runs,
 * detaches before it frees the handle, so no permanent entry outlives it.
 */
#include <afx/CGdiObject.h>

#include "HandleMap.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)

namespace {
// Nulls a temporary wrapper's handle, so that its destructor finds nothing to delete and the
// borrowed GDI object lives on.
thread_local afx_internal::HandleMap<HGDIOBJ, CGdiObject> t_objects([](CGdiObject* temp) { temp->m_hObject = nullptr; });
}

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandleAs(HGDIOBJ handle, CGdiObject* (*make)()) {
  return t_objects.FromHandle(handle, [handle, make] {
    CGdiObject* temp = make();
    temp->m_hObject = handle;
    return temp;
  });
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  return FromHandleAs(handle, [] { return new CGdiObject; });
}

void CGdiObject::DeleteTempMap() {
  t_objects.DeleteTemp();
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
  if (handle == nullptr || m_hObject != nullptr || t_objects.LookupPermanent(handle) != nullptr) return FALSE;
  t_objects.SetPermanent(handle, this);
  m_hObject = handle;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ handle = m_hObject;
  if (handle != nullptr && t_objects.LookupPermanent(handle) == this) t_objects.RemovePermanent(handle);
  m_hObject = nullptr;
  return handle;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  HGDIOBJ handle = Detach();
  return ::DeleteObject(handle);
}
