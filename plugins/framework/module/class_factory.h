// The class factory of a plug-in's one class: refuses aggregation, makes a new
// object and hands out the asked interface, counts its references and server
// locks in the module object count. It belongs to the library whose state is
// current when it is made (the library's DllGetClassObject), counts in that
// library's count and makes the object with that state current.
#pragma once

#include <afx/ModuleState.h>
#include <win32/com_core.h>

namespace plugin {

// Makes a new object whose reference count is 0 (null when it cannot). The
// object counts itself in the module object count while it lives.
using CreateObject = IUnknown* (*)();

class ClassFactory final : public IClassFactory {
public:
  explicit ClassFactory(CreateObject create);

  STDMETHOD(QueryInterface)(REFIID iid, void** out) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override;
  STDMETHOD(LockServer)(BOOL lock) override;

private:
  ~ClassFactory() = default;
  CreateObject m_create;
  AFX_MODULE_STATE* m_moduleState = AfxGetModuleState();
  ULONG m_references = 0;
};

}  // namespace plugin
