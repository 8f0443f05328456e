// COleControl: a window of the class library that is also a COM object, the
// base of controls that containers embed by class id.
//
// The object answers IUnknown, IDispatch (from its dispatch map), its primary
// dispatch interface, IConnectionPointContainer (one point, for its events
// interface; InitializeIIDs names both) and IAfxOleControl (the container's
// interface). It starts with one reference; the last Release destroys its
// window (when it still has one) and deletes it.
//
// Stock properties: BackColor (DISPID_BACKCOLOR), ForeColor
// (DISPID_FORECOLOR), Enabled (DISPID_ENABLED), offered by DISP_STOCKPROP_
// entries in the control's dispatch map; setting one calls its On...Changed
// handler (by default InvalidateControl) and sets the modified flag.
// Painting calls OnDraw with the client rectangle and the part to paint. A
// left click (button down and up inside the control) fires the stock Click
// event when the event map has EVENT_STOCK_CLICK.
#pragma once

#include <afx/AfxControlInterface.h>
#include <afx/CPropExchange.h>
#include <afx/CRect.h>
#include <afx/CWnd.h>
#include <afx/DispatchMap.h>
#include <win32/connection_points.h>

#include <memory>

class CDC;
class COleObjectFactory;

// Event maps: the events a control fires, by name, DISPID and parameters.
struct AFX_EVENTMAP_ENTRY {
  const char* name;
  DISPID dispid;  // 0: positional (the entry's place in the map, from 1)
  const BYTE* params;
};
struct AFX_EVENTMAP {
  const AFX_EVENTMAP* (*pfnGetBaseMap)();
  const AFX_EVENTMAP_ENTRY* entries;
  UINT count;
};

class W32_API COleControl : public CWnd, public IDispatch, public IAfxOleControl {
  DECLARE_DYNAMIC(COleControl)
public:
  COleControl();
  ~COleControl() override;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID dispid, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* excepInfo, UINT* argErr) override;
  // IAfxOleControl
  STDMETHODIMP CreateControlWindow(HWND parent, const RECT* rect, UINT id, DWORD style, HWND* window) override;
  STDMETHODIMP Draw(HDC dc, const RECT* bounds) override;
  STDMETHODIMP InitNew() override;
  STDMETHODIMP Load(const CPropertySet* set) override;
  STDMETHODIMP Save(CPropertySet* set, BOOL clearDirty) override;
  STDMETHODIMP IsDirty() override;
  STDMETHODIMP DoVerb(LONG verb, HWND parent) override;
  STDMETHODIMP_(ULONG) GetChangeCount() override { return m_changeCount; }

  IDispatch* GetIDispatch(BOOL addRef);

  // Drawing and persistence, for the control to override.
  virtual void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid);
  virtual void DoPropExchange(CPropExchange* px);
  // Shows the control's property pages (the Properties verb); FALSE when it
  // has none.
  virtual BOOL OnProperties(HWND parent);
  // The class ids of the control's property pages (none by default).
  virtual UINT GetPropertyPageIds(const CLSID** pages);

  void InvalidateControl(LPCRECT rect = nullptr, BOOL erase = TRUE);
  void SetModifiedFlag(BOOL modified = TRUE) {
    m_bModified = modified;
    if (modified) ++m_changeCount;
  }
  BOOL IsModified() const { return m_bModified; }

  // Stock properties.
  OLE_COLOR GetBackColor() const { return m_clrBackColor; }
  void SetBackColor(OLE_COLOR color);
  OLE_COLOR GetForeColor() const { return m_clrForeColor; }
  void SetForeColor(OLE_COLOR color);
  BOOL GetEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL enabled);
  virtual void OnBackColorChanged() { InvalidateControl(); }
  virtual void OnForeColorChanged() { InvalidateControl(); }
  virtual void OnEnabledChanged() { InvalidateControl(); }
  // A colour as a COLORREF: a system colour reference (0x80000000 | index)
  // becomes that system colour, anything else keeps its low 24 bits.
  static COLORREF TranslateColor(OLE_COLOR color, HPALETTE palette = nullptr);
  // What DoPropExchange exchanges for every control: the extent, then the
  // stock properties.
  void ExchangeStockProps(CPropExchange* px);
  // The control's size in HIMETRIC units ("_ExtentX", "_ExtentY"): saved
  // from its window when it has one; a loaded extent is kept, the window's
  // size being its container's choice.
  void ExchangeExtent(CPropExchange* px);
  SIZE GetExtent() const { return SIZE{m_cxExtent, m_cyExtent}; }

  // Events: params lists the parameters (VTS_ codes) that follow, given as
  // for COleDispatchDriver::InvokeHelper.
  void FireEvent(DISPID dispid, const BYTE* params, ...);
  void FireClick() { FireEvent(DISPID_CLICK, VTS_NONE); }
  virtual const AFX_EVENTMAP* GetEventMap() const;
  // The DISPID of an event of the map by name; DISPID_UNKNOWN when none.
  DISPID FindEventDispid(const char* name) const;

  // The setter of a read-only property in a dispatch map (never called).
  void SetNotSupported() {}
  // Stock dispatch members (DISP_STOCKPROP_ entries call these).
  bool StockGetEnabled() { return m_bEnabled != FALSE; }
  void StockSetEnabled(bool enabled) { SetEnabled(enabled); }

  COleObjectFactory* m_pFactory = nullptr;  // the factory that counts the object, if any
  // The module state the object was made in (its module's, when its factory
  // made it); its interface methods run with it current, so that the
  // control's own resources are found.
  struct AFX_MODULE_STATE* m_pModuleState;

protected:
  // The control's dispatch and events interfaces (from its constructor).
  void InitializeIIDs(const IID* primary, const IID* events);
  void OnFinalRelease() override;
  static const AFX_EVENTMAP* GetThisEventMap();

  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);

  OLE_COLOR m_clrBackColor;
  OLE_COLOR m_clrForeColor;
  BOOL m_bEnabled = TRUE;
  BOOL m_bModified = FALSE;
  ULONG m_changeCount = 0;  // see GetChangeCount
  LONG m_cxExtent = 0;  // HIMETRIC
  LONG m_cyExtent = 0;
  ULONG m_dwRef = 1;
  IID m_iidPrimary{};
  IID m_iidEvents{};
  BOOL m_bButtonDown = FALSE;
  W32ConnectionPointContainer m_connections;
  std::unique_ptr<W32ConnectionPoint> m_eventPoint;

  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
};

void* AfxCastToOleControl(CCmdTarget* target);

// Shows the property pages of classes pages[0..count) for object in one
// modal property sheet owned by parent; FALSE when no page could be made or
// the user cancelled (afx/COlePropertyPage.h).
W32_API BOOL AfxShowPropertyPages(IDispatch* object, const CLSID* pages, UINT count, HWND parent);

#define DISP_STOCKPROP_BACKCOLOR()                                                                          \
  {AfxDispPropertyEx<&COleControl::GetBackColor, &COleControl::SetBackColor>("BackColor", DISPID_BACKCOLOR), \
   FALSE, &AfxCastToOleControl},
#define DISP_STOCKPROP_FORECOLOR()                                                                          \
  {AfxDispPropertyEx<&COleControl::GetForeColor, &COleControl::SetForeColor>("ForeColor", DISPID_FORECOLOR), \
   FALSE, &AfxCastToOleControl},
#define DISP_STOCKPROP_ENABLED()                                                                                \
  {AfxDispPropertyEx<&COleControl::StockGetEnabled, &COleControl::StockSetEnabled>("Enabled", DISPID_ENABLED), \
   FALSE, &AfxCastToOleControl},

#define DECLARE_EVENT_MAP()                         \
protected:                                          \
  static const AFX_EVENTMAP* GetThisEventMap();     \
                                                    \
public:                                             \
  const AFX_EVENTMAP* GetEventMap() const override;

#define BEGIN_EVENT_MAP(theClass, baseClass)                                       \
  const AFX_EVENTMAP* theClass::GetEventMap() const { return GetThisEventMap(); } \
  const AFX_EVENTMAP* theClass::GetThisEventMap() {                               \
    typedef baseClass TheBaseClass;                                                 \
    static const AFX_EVENTMAP_ENTRY entries[] = {
#define END_EVENT_MAP()                                                                                      \
  {nullptr, 0, nullptr}                                                                                      \
  }                                                                                                          \
  ;                                                                                                          \
  static const AFX_EVENTMAP map = {&TheBaseClass::GetThisEventMap, entries,                                 \
                                   static_cast<UINT>(sizeof(entries) / sizeof(entries[0]) - 1)};             \
  return &map;                                                                                               \
  }
// pfnFire names the control's firing function (documentation only).
#define EVENT_CUSTOM(szName, pfnFire, vtsParams) {szName, 0, reinterpret_cast<const BYTE*>(vtsParams)},
#define EVENT_CUSTOM_ID(szName, dispid, pfnFire, vtsParams) \
  {szName, dispid, reinterpret_cast<const BYTE*>(vtsParams)},
#define EVENT_STOCK_CLICK() {"Click", DISPID_CLICK, nullptr},
#define EVENT_PARAM(vtsParams) reinterpret_cast<const BYTE*>(vtsParams)
