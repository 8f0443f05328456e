// CObject: the root of the class library, with run-time class information and
// dynamic creation.
//
// A class that says DECLARE_DYNAMIC(C) in its body and IMPLEMENT_DYNAMIC(C, B)
// in one source file has a CRuntimeClass named "C" whose base is B's; with
// DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE (the class needs a default
// constructor) the run-time class can also make new objects of it.
// RUNTIME_CLASS(C) names that record; IsKindOf asks along the base chain.
#pragma once

#include <afx/AfxDebug.h>
#include <win32/types.h>

class CObject;

struct W32_API CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                      // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();     // null: no dynamic creation
  const CRuntimeClass* m_pBaseClass;   // null for CObject

  // A new object of the class, or null (with a trace line) when the class
  // cannot be created dynamically or memory runs out.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* baseClass) const;
};

class W32_API CObject {
public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual void AssertValid() const;
  BOOL IsKindOf(const CRuntimeClass* someClass) const;
  BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

  static const CRuntimeClass classCObject;

protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                          \
public:                                                      \
  static const CRuntimeClass class##class_name;              \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                  \
  const CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name),     \
                                                       schema, create,                          \
                                                       RUNTIME_CLASS(base_class_name)};          \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)               \
  CObject* class_name::CreateObject() { return new class_name; }      \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)          \
  CObject* class_name::CreateObject() { return new class_name; }      \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject)
