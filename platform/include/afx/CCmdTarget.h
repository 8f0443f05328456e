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

class W32_API CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
public:
  CCmdTarget() = default;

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
};
