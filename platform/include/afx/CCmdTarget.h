// CCmdTarget: an object that takes commands through its message map.
//
// OnCmdMsg(id, code, extra, handlerInfo) looks the command up in the
// object's tables, its own first, then its base classes':
//  - code CN_COMMAND: a menu, accelerator or button command (ON_COMMAND ...);
//  - code CN_UPDATE_COMMAND_UI: the update pass, extra is the CCmdUI*;
//  - a control notification: LOWORD the notification code, HIWORD 0
//    (WM_COMMAND) or WM_NOTIFY (extra is an AFX_NOTIFY*), or the reflected
//    WM_REFLECT_BASE + WM_COMMAND / WM_NOTIFY with id 0.
// With handlerInfo it only says whether there is a handler (and which),
// without calling it. Derived classes route further (view, document, frame,
// application) by overriding it and calling the others in turn.
#pragma once

#include <afx/CObject.h>
#include <afx/MessageMap.h>

struct AFX_DISPMAP;
struct AFX_EVENTSINKMAP;
struct AFX_INTERFACEMAP;
struct IDispatch;
class AfxAutomationPart;

class W32_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
public:
  CCmdTarget() = default;
  ~CCmdTarget() override;

  // Automation: after EnableAutomation (in the constructor) the object
  // answers IDispatch from its dispatch map, and also as each dispatch
  // interface its interface map names (INTERFACE_PART ... Dispatch). The
  // interface counts its own references, starting at none; when the last one
  // is released OnFinalRelease runs (by default: delete this). An object
  // deleted while clients still hold the interface leaves it to them
  // disconnected: every call answers CO_E_OBJNOTCONNECTED.
  void EnableAutomation();
  BOOL IsAutomationEnabled() const { return m_pAutomation != nullptr; }
  // The object's IDispatch (null without automation), with a reference when addRef.
  IDispatch* GetIDispatch(BOOL addRef);
  virtual void OnFinalRelease();
  virtual const AFX_INTERFACEMAP* GetInterfaceMap() const { return nullptr; }

  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);
  virtual const AFX_MSGMAP* GetMessageMap() const;
  // Automation members (afx/DispatchMap.h) and the handlers of contained
  // controls' events (afx/EventSinkMap.h); none at this root.
  virtual const AFX_DISPMAP* GetDispatchMap() const { return nullptr; }
  virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const { return nullptr; }

protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  static const AFX_DISPMAP* GetThisDispatchMap() { return nullptr; }
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap() { return nullptr; }
  static const AFX_INTERFACEMAP* GetThisInterfaceMap() { return nullptr; }

private:
  AfxAutomationPart* m_pAutomation = nullptr;
};

// Interface maps: the dispatch interfaces (by IID) an automation object
// answers besides IDispatch. Only dispatch parts exist here.
struct AFX_INTERFACEMAP_ENTRY {
  const void* iid;  // const IID*
};
struct AFX_INTERFACEMAP {
  const AFX_INTERFACEMAP* (*pfnGetBaseMap)();
  const AFX_INTERFACEMAP_ENTRY* entries;  // ends with a null iid
};
#define AFX_INTERFACE_PART_Dispatch 1
#define DECLARE_INTERFACE_MAP()                    \
protected:                                         \
  static const AFX_INTERFACEMAP* GetThisInterfaceMap(); \
                                                   \
public:                                            \
  const AFX_INTERFACEMAP* GetInterfaceMap() const override;
#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                            \
  const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return GetThisInterfaceMap(); } \
  const AFX_INTERFACEMAP* theClass::GetThisInterfaceMap() {                                 \
    typedef baseClass TheBaseClass;                                                          \
    static const AFX_INTERFACEMAP_ENTRY entries[] = {
// localClass must be Dispatch: the object's dispatch answers for iid.
#define INTERFACE_PART(theClass, iid, localClass) \
  {(static_cast<void>(AFX_INTERFACE_PART_##localClass), static_cast<const void*>(&(iid)))},
#define END_INTERFACE_MAP()                                                     \
  {nullptr}                                                                     \
  }                                                                             \
  ;                                                                             \
  static const AFX_INTERFACEMAP map = {&TheBaseClass::GetThisInterfaceMap, entries}; \
  return &map;                                                                  \
  }
