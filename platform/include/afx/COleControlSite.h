// COleControlSite: a control held by a container window.
//
// Create makes the control of clsid (CoCreateInstance, in-process), has it
// load its persisted properties (the given set, e.g. from a dialog
// template's initialisation data, or its defaults) and make its window,
// visible only after that, as a child of the
// container, and connects the site as the sink of the control's events: an
// event reaches the event sink map of the container's window object
// (looked up when the event comes, so a dialog object bound later still
// gets it), and runs in the container's module state, whichever module was
// current when the control fired. The site lives as long as the control's window; when that window
// is destroyed the site disconnects and releases the control.
#pragma once

#include <afx/AfxControlInterface.h>
#include <afx/COleDispatchDriver.h>
#include <win32/connection_points.h>
#include <win32/user.h>

class CWnd;

class W32_API COleControlSite final : public IDispatch {
public:
  // The new site, or null with *result saying why (REGDB_E_CLASSNOTREG,
  // E_NOINTERFACE for an object that is no control of this framework ...).
  static COleControlSite* Create(HWND container, REFCLSID clsid, LPCTSTR windowName, DWORD style, const RECT& rect,
                                 UINT id, HRESULT* result, const CPropertySet* properties = nullptr);
  // The site of a control window; null for other windows.
  static COleControlSite* FromWindow(HWND control);

  HWND GetWindow() const { return m_hWnd; }
  UINT GetID() const { return m_nID; }
  IUnknown* GetControlUnknown() const { return m_pObject; }
  IAfxOleControl* GetControl() const { return m_pControl; }
  COleDispatchDriver m_dispDriver;

  // IDispatch, the events sink.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;

private:
  COleControlSite() = default;
  ~COleControlSite();
  static LRESULT CALLBACK SiteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Disconnect();

  HWND m_hWnd = nullptr;
  HWND m_hWndContainer = nullptr;
  UINT m_nID = 0;
  IUnknown* m_pObject = nullptr;
  IAfxOleControl* m_pControl = nullptr;
  IConnectionPoint* m_pEventPoint = nullptr;
  IID m_iidEvents{};
  DWORD m_dwCookie = 0;
  WNDPROC m_pfnControlProc = nullptr;
  struct AFX_MODULE_STATE* m_pModuleState = nullptr;  // the container's, current while an event is handled
};
