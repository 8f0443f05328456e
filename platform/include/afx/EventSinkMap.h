// Event sink maps: a container's handlers of the events of the controls it
// holds.
//
//   BEGIN_EVENTSINK_MAP(CMeterDlg, CDialog)
//     ON_EVENT(CMeterDlg, IDC_METER, 1, OnMeterClick, VTS_I2)
//   END_EVENTSINK_MAP()
//
// An event of the control with dialog id `id` and DISPID `dispid` calls the
// handler with the event's parameters converted to the handler's parameter
// types (the VTS_ list documents them). Events without a handler are ignored.
#pragma once

#include <afx/CCmdTarget.h>
#include <win32/dispatch_table.h>

struct AFX_EVENTSINKMAP_ENTRY {
  UINT ctrlId;
  W32DispMember member;  // member.dispid: the event's DISPID
};
struct AFX_EVENTSINKMAP {
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
  void* (*pfnThis)(CCmdTarget*);
  const AFX_EVENTSINKMAP_ENTRY* entries;
  UINT count;
};

// Calls the handler of target's map for the event; S_FALSE when none.
W32_API HRESULT AfxDispatchEvent(CCmdTarget* target, UINT ctrlId, DISPID dispid, DISPPARAMS* params,
                                 EXCEPINFO* excepInfo, UINT* argErr);

#define DECLARE_EVENTSINK_MAP()                           \
protected:                                                \
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap();   \
                                                          \
public:                                                   \
  const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                \
  const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
  const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() {                                   \
    typedef theClass ThisClass;                                                                 \
    typedef baseClass TheBaseClass;                                                             \
    static const AFX_EVENTSINKMAP_ENTRY entries[] = {
#define END_EVENTSINK_MAP()                                                                                     \
  {0, W32DispMember{nullptr, 0, W32_DISP_METHOD, VT_EMPTY, nullptr, 0, nullptr, nullptr, nullptr}}             \
  }                                                                                                             \
  ;                                                                                                             \
  static const AFX_EVENTSINKMAP map = {&TheBaseClass::GetThisEventSinkMap,                                     \
                                       [](CCmdTarget* t) -> void* { return static_cast<ThisClass*>(t); },       \
                                       entries, static_cast<UINT>(sizeof(entries) / sizeof(entries[0]) - 1)};   \
  return &map;                                                                                                  \
  }

#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
  {static_cast<UINT>(id), W32DispFunction<&theClass::pfnHandler>("", dispid)},
