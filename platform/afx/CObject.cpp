/*
 * Lets code ask an object for its class and create objects from a class descriptor. Descriptors
 * are linked to their base's, and the chain ends at CObject, whose base is null.
 */
#include <afx/CObject.h>

#include <new>

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::AssertValid() const {}

BOOL CObject::IsKindOf(const CRuntimeClass* someClass) const {
  return GetRuntimeClass()->IsDerivedFrom(someClass);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
  // The walk starts at the class itself, so a class counts as derived from itself. Descriptors are
  // compared by address, not by name.
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass)
    if (c == baseClass) return TRUE;
  return FALSE;
}

CObject* CRuntimeClass::CreateObject() const {
  if (m_pfnCreateObject == nullptr) {
    AfxTrace("Error: cannot create an object of class %s dynamically\n", m_lpszClassName);
    return nullptr;
  }
  try {
    return m_pfnCreateObject();
  } catch (const std::bad_alloc&) {
    AfxTrace("Error: out of memory creating an object of class %s\n", m_lpszClassName);
    return nullptr;
  }
}
