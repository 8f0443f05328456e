// The interface between a control container and a control of the class
// library's control framework, both in this process: the container has the
// control make its window in the container's window, draw into a DC the
// container gives, load and save its persistent properties and run a verb.
// It is this platform's own interface; controls are found, created and
// driven otherwise only through the standard interfaces (IDispatch,
// IConnectionPointContainer).
#pragma once

#include <afx/CPropExchange.h>
#include <win32/oleauto.h>

// {5B0C3E71-2A94-4F6D-8E1B-7C4A9D2F6013}
DEFINE_GUID(IID_IAfxOleControl, 0x5B0C3E71, 0x2A94, 0x4F6D, 0x8E, 0x1B, 0x7C, 0x4A, 0x9D, 0x2F, 0x60, 0x13);

#define OLEIVERB_PRIMARY (0L)
#define OLEIVERB_SHOW (-1L)
#define OLEIVERB_PROPERTIES (-7L)

DECLARE_INTERFACE_(IAfxOleControl, IUnknown) {
  // Makes the control's window, a child of parent with the given id, style
  // (WS_CHILD is added) and rectangle in parent's client coordinates.
  // E_UNEXPECTED when the control has a window already.
  STDMETHOD(CreateControlWindow)(HWND parent, const RECT* rect, UINT id, DWORD style, HWND* window) PURE;
  // Draws the control into dc, filling bounds (dc's coordinates).
  STDMETHOD(Draw)(HDC dc, const RECT* bounds) PURE;
  // The persistent properties: defaults, from a set, into a set (clearing the
  // modified flag when clearDirty), and whether they changed since (S_OK
  // modified, S_FALSE not).
  STDMETHOD(InitNew)() PURE;
  STDMETHOD(Load)(const CPropertySet* set) PURE;
  STDMETHOD(Save)(CPropertySet* set, BOOL clearDirty) PURE;
  STDMETHOD(IsDirty)() PURE;
  // Runs a verb (OLEIVERB_PROPERTIES shows the property pages, owned by parent).
  STDMETHOD(DoVerb)(LONG verb, HWND parent) PURE;
  // A count that moves on whenever the control's properties may have changed: at every dispatch call
  // that is no property read, every load of its persistent properties and every change it marks
  // itself (the modified flag). A container that keeps a value it read holds it for as long as the
  // count stands, for a control that changes its properties only in those ways.
  STDMETHOD_(ULONG, GetChangeCount)() PURE;
};
W32_INTERFACE_ID(IAfxOleControl, IID_IAfxOleControl);

class CPropertyPage;

// {5B0C3E72-2A94-4F6D-8E1B-7C4A9D2F6013}
DEFINE_GUID(IID_IAfxOlePropertyPage, 0x5B0C3E72, 0x2A94, 0x4F6D, 0x8E, 0x1B, 0x7C, 0x4A, 0x9D, 0x2F, 0x60, 0x13);

// A property page made by class id: the object whose properties it edits,
// and the page a property sheet shows.
DECLARE_INTERFACE_(IAfxOlePropertyPage, IUnknown) {
  STDMETHOD(SetObject)(IDispatch* object) PURE;
  STDMETHOD_(CPropertyPage*, GetPage)() PURE;
};
W32_INTERFACE_ID(IAfxOlePropertyPage, IID_IAfxOlePropertyPage);
