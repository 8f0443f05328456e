/*
 * The base of an embeddable control: a window that is also a reference-counted COM object. A
 * container loads its properties, creates its window, calls it through IDispatch and listens on
 * its connection point. Loading and saving run through one DoPropExchange, whose direction the
 * CPropExchange decides. The entry points that run control code switch to the module state kept at
 * construction, and calls that may drop the last reference are bracketed by AddRef and Release.
 */
#include <afx/CDC.h>
#include <afx/COleControl.h>
#include <afx/COleObjectFactory.h>
#include <afx/CPaintDC.h>
#include <afx/ModuleState.h>
#include <win32/com.h>

#include <strings.h>

#include <cstdarg>
#include <vector>

IMPLEMENT_DYNAMIC(COleControl, CWnd)

BEGIN_MESSAGE_MAP(COleControl, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(COleControl, CWnd)
END_DISPATCH_MAP()

void* AfxCastToOleControl(CCmdTarget* target) { return static_cast<COleControl*>(target); }

namespace {

// The system colour references a container gives before it knows better.
constexpr OLE_COLOR kSystemWindow = 0x80000000u | COLOR_WINDOW;
constexpr OLE_COLOR kSystemWindowText = 0x80000000u | COLOR_WINDOWTEXT;

// The C arguments of an event, as VARIANTs in declared order. Strings are
// copied into BSTRs (FreeArgs frees them); pointers pass as they are.
bool ArgsFromList(const std::basic_string<VARTYPE>& types, va_list args, std::vector<VARIANT>* out) {
  for (VARTYPE t : types) {
    VARIANT v;
    VariantInit(&v);
    v.vt = t;
    // A by-reference argument keeps its full type and carries just the pointer, so a sink can
    // write back into the caller's variable.
    if (t & VT_BYREF) {
      v.byref = va_arg(args, void*);
    } else {
      switch (t) {
        // Variadic arguments arrive promoted, small integers as int and float as double, so each
        // must be read in its promoted type and then narrowed.
        case VT_I2: v.iVal = static_cast<SHORT>(va_arg(args, int)); break;
        case VT_I4: v.lVal = static_cast<LONG>(va_arg(args, int)); break;
        case VT_UI1: v.bVal = static_cast<BYTE>(va_arg(args, int)); break;
        case VT_ERROR: v.scode = static_cast<SCODE>(va_arg(args, int)); break;
        // VARIANT_TRUE is -1, so a C value of 1 has to be converted, not copied.
        case VT_BOOL: v.boolVal = va_arg(args, int) ? VARIANT_TRUE : VARIANT_FALSE; break;
        case VT_R4: v.fltVal = static_cast<FLOAT>(va_arg(args, double)); break;
        case VT_R8: v.dblVal = va_arg(args, double); break;
        case VT_BSTR: v.bstrVal = W32BstrFromUtf8(va_arg(args, const char*)); break;
        case VT_DISPATCH: v.pdispVal = va_arg(args, IDispatch*); break;
        case VT_UNKNOWN: v.punkVal = va_arg(args, IUnknown*); break;
        case VT_VARIANT: {
          const VARIANT* given = va_arg(args, const VARIANT*);
          if (!given) return false;
          v = *given;  // shallow: the caller's value, not to be cleared here
          v.vt = given->vt;
          break;
        }
        default: return false;
      }
    }
    out->push_back(v);
  }
  return true;
}

void FreeArgs(const std::basic_string<VARTYPE>& types, std::vector<VARIANT>* args) {
  // The declared type decides: a string inside a VT_VARIANT argument belongs to the caller and is
  // left alone. After a conversion that stopped early, args is shorter than types, hence both
  // bounds.
  for (size_t i = 0; i < args->size() && i < types.size(); ++i)
    if (types[i] == VT_BSTR) SysFreeString((*args)[i].bstrVal);
}

}  // namespace

COleControl::COleControl()
    : m_pModuleState(AfxGetModuleState()), m_clrBackColor(kSystemWindow), m_clrForeColor(kSystemWindowText),
      m_connections(static_cast<IDispatch*>(this)) {}

COleControl::~COleControl() = default;

void COleControl::InitializeIIDs(const IID* primary, const IID* events) {
  if (primary) m_iidPrimary = *primary;
  // The event interface is set once; a later call can still replace the primary interface but not
  // the connection point, which sinks may already use.
  if (events && !m_eventPoint) {
    m_iidEvents = *events;
    m_eventPoint = std::make_unique<W32ConnectionPoint>(&m_connections, *events);
    m_connections.Add(m_eventPoint.get());
  }
}

STDMETHODIMP COleControl::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // IUnknown, IDispatch and the primary interface share one pointer, which keeps the object's COM
  // identity stable. An all-zero primary IID counts as unset and matches no request.
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch) ||
      (!IsEqualGUID(m_iidPrimary, GUID{}) && IsEqualGUID(riid, m_iidPrimary))) {
    *ppv = static_cast<IDispatch*>(this);
  } else if (IsEqualGUID(riid, IID_IAfxOleControl)) {
    *ppv = static_cast<IAfxOleControl*>(this);
  } else if (IsEqualGUID(riid, IID_IConnectionPointContainer) && m_eventPoint) {
    *ppv = static_cast<IConnectionPointContainer*>(&m_connections);
  } else {
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) COleControl::AddRef() { return ++m_dwRef; }

STDMETHODIMP_(ULONG) COleControl::Release() {
  // The count is kept in a local because OnFinalRelease deletes the object, after which no member
  // may be read.
  ULONG left = --m_dwRef;
  if (left == 0) {
    m_dwRef = 1;  // guards against AddRef/Release pairs during destruction
    OnFinalRelease();
  }
  return left;
}

void COleControl::OnFinalRelease() {
  // Read before the delete below, since the factory is told last, when the object is really gone.
  // The window is destroyed first, while the object is still whole and can handle the messages
  // this sends.
  COleObjectFactory* factory = m_pFactory;
  if (m_hWnd) DestroyWindow();
  m_eventPoint.reset();
  delete this;
  if (factory) factory->ObjectGone();
}

IDispatch* COleControl::GetIDispatch(BOOL addRef) {
  if (addRef) AddRef();
  return static_cast<IDispatch*>(this);
}

STDMETHODIMP COleControl::GetTypeInfoCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  *count = 0;  // members are described by the dispatch map only
  return S_OK;
}

STDMETHODIMP COleControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

STDMETHODIMP COleControl::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return AfxDispatchGetIDsOfNames(this, riid, names, count, ids);
}

STDMETHODIMP COleControl::Invoke(DISPID dispid, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* excepInfo, UINT* argErr) {
  AFX_MANAGE_STATE(m_pModuleState);
  AddRef();  // a handler may drop the container's last reference
  // Anything but a pure property get counts as a change, so a call flagged as both method and get
  // (1 | 2 = 3) counts too.
  if (flags != DISPATCH_PROPERTYGET) ++m_changeCount;
  HRESULT hr = AfxDispatchInvoke(this, dispid, riid, flags, params, result, excepInfo, argErr);
  // This may delete the control, so the result waits in a local and no member is used afterwards.
  Release();
  return hr;
}

STDMETHODIMP COleControl::CreateControlWindow(HWND parent, const RECT* rect, UINT id, DWORD style, HWND* window) {
  AFX_MANAGE_STATE(m_pModuleState);
  if (!rect || !window) return E_POINTER;
  *window = nullptr;
  if (m_hWnd) return E_UNEXPECTED;
  if (!parent || !::IsWindow(parent)) return E_INVALIDARG;
  // The window is a child whatever the container asks for; WS_POPUP is taken out because it cannot
  // be combined with WS_CHILD.
  DWORD ws = (style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP);
  // Properties may have been loaded before there was a window, so a disabled state has to enter
  // through the creation style.
  if (!m_bEnabled) ws |= WS_DISABLED;
  if (!CreateEx(0, GetDefaultClassName(), nullptr, ws, rect->left, rect->top, rect->right - rect->left,
                rect->bottom - rect->top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id))))
    return E_FAIL;
  *window = m_hWnd;
  return S_OK;
}

STDMETHODIMP COleControl::Draw(HDC dc, const RECT* bounds) {
  AFX_MANAGE_STATE(m_pModuleState);
  if (!dc || !bounds) return E_INVALIDARG;
  CDC* cdc = CDC::FromHandle(dc);
  // The device context is the container's: whatever OnDraw selects or changes in it is undone
  // afterwards.
  int saved = ::SaveDC(dc);
  CRect r(*bounds);
  OnDraw(cdc, r, r);
  ::RestoreDC(dc, saved);
  return S_OK;
}

// Loading from no set means exchanging with an empty one, which gives the stock properties their
// defaults.
STDMETHODIMP COleControl::InitNew() { return Load(nullptr); }

STDMETHODIMP COleControl::Load(const CPropertySet* set) {
  AFX_MANAGE_STATE(m_pModuleState);
  // The exchange takes a set it can modify, so it works on a copy and the caller's const set stays
  // as it was.
  CPropertySet copy = set ? *set : CPropertySet{};
  CPropExchange px(TRUE, &copy);
  ++m_changeCount;
  DoPropExchange(&px);
  // Cleared after the exchange, so that a freshly loaded control does not report itself dirty.
  m_bModified = FALSE;
  InvalidateControl();
  return S_OK;
}

STDMETHODIMP COleControl::Save(CPropertySet* set, BOOL clearDirty) {
  AFX_MANAGE_STATE(m_pModuleState);
  if (!set) return E_POINTER;
  CPropExchange px(FALSE, set);
  DoPropExchange(&px);
  // Without clearDirty the control stays dirty, as when a copy is written elsewhere.
  if (clearDirty) m_bModified = FALSE;
  return S_OK;
}

STDMETHODIMP COleControl::IsDirty() { return m_bModified ? S_OK : S_FALSE; }

STDMETHODIMP COleControl::DoVerb(LONG verb, HWND parent) {
  AFX_MANAGE_STATE(m_pModuleState);
  switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
      // Showing a control that has no window yet still succeeds, with nothing done.
      if (m_hWnd) ShowWindow(SW_SHOW);
      return S_OK;
    case OLEIVERB_PROPERTIES:
      return OnProperties(parent) ? S_OK : E_NOTIMPL;
    default:
      return E_NOTIMPL;  // OLEOBJ_E_NOVERBS would need the verb list, which the framework does not keep
  }
}

void COleControl::OnDraw(CDC* dc, const CRect& bounds, const CRect&) {
  dc->FillSolidRect(&bounds, TranslateColor(m_clrBackColor));
}

void COleControl::DoPropExchange(CPropExchange* px) {
  ExchangeExtent(px);
  ExchangeStockProps(px);
}

void COleControl::ExchangeExtent(CPropExchange* px) {
  // The extent is measured only when saving with a live window; otherwise the stored numbers are
  // written back unchanged.
  if (!px->IsLoading() && m_hWnd) {
    CRect client;
    GetClientRect(&client);
    HDC screen = ::GetDC(nullptr);
    int dpiX = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0, dpiY = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ::ReleaseDC(nullptr, screen);
    // 2540 HIMETRIC units (hundredths of a millimetre) to the inch, rounded.
    auto himetric = [](int pixels, int dpi) {
      if (dpi <= 0) dpi = 96;
      // Half the divisor is added to round: 100 pixels at 96 dpi give (254000 + 48) / 96 = 2646.
      // The product is formed in long long so that it cannot overflow.
      return static_cast<LONG>((static_cast<long long>(pixels) * 2540 + dpi / 2) / dpi);
    };
    m_cxExtent = himetric(client.Width(), dpiX);
    m_cyExtent = himetric(client.Height(), dpiY);
  }
  // The current value doubles as the default, so loading a set without an extent keeps the present
  // one.
  PX_Long(px, "_ExtentX", m_cxExtent, m_cxExtent);
  PX_Long(px, "_ExtentY", m_cyExtent, m_cyExtent);
}

void COleControl::ExchangeStockProps(CPropExchange* px) {
  PX_Color(px, "BackColor", m_clrBackColor, kSystemWindow);
  PX_Color(px, "ForeColor", m_clrForeColor, kSystemWindowText);
  PX_Bool(px, "Enabled", m_bEnabled, TRUE);
  // CreateControlWindow applies the enabled state only at creation, so a load into an existing
  // window must apply it here.
  if (px->IsLoading() && m_hWnd) ::EnableWindow(m_hWnd, m_bEnabled);
}

UINT COleControl::GetPropertyPageIds(const CLSID** pages) {
  if (pages) *pages = nullptr;
  return 0;
}

void COleControl::InvalidateControl(LPCRECT rect, BOOL erase) {
  if (m_hWnd) ::InvalidateRect(m_hWnd, rect, erase);
}

void COleControl::SetBackColor(OLE_COLOR color) {
  m_clrBackColor = color;
  SetModifiedFlag();
  // The hook runs last, when an override already finds the new colour in place.
  OnBackColorChanged();
}

void COleControl::SetForeColor(OLE_COLOR color) {
  m_clrForeColor = color;
  SetModifiedFlag();
  OnForeColorChanged();
}

void COleControl::SetEnabled(BOOL enabled) {
  m_bEnabled = enabled ? TRUE : FALSE;
  if (m_hWnd) ::EnableWindow(m_hWnd, m_bEnabled);
  SetModifiedFlag();
  OnEnabledChanged();
}

COLORREF COleControl::TranslateColor(OLE_COLOR color, HPALETTE) {
  // A top byte of 0x80 marks a system colour index: 0x80000005 asks GetSysColor for index 5.
  // Otherwise the low 24 bits are the colour itself, and the top byte is dropped.
  if ((color & 0xFF000000u) == 0x80000000u) return ::GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0x00FFFFFFu;
}

const AFX_EVENTMAP* COleControl::GetThisEventMap() { return nullptr; }
const AFX_EVENTMAP* COleControl::GetEventMap() const { return nullptr; }

DISPID COleControl::FindEventDispid(const char* name) const {
  // The search goes from the most derived map to its bases, so a derived class's event hides a
  // base's event of the same name. Case is ignored.
  for (const AFX_EVENTMAP* map = GetEventMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (UINT i = 0; i < map->count; ++i) {
      // An entry with dispid 0 is numbered by its place in its own map, from one: the third entry
      // (i = 2) gets 3.
      if (strcasecmp(map->entries[i].name, name) == 0)
        return map->entries[i].dispid != 0 ? map->entries[i].dispid : static_cast<DISPID>(i + 1);
    }
  }
  return DISPID_UNKNOWN;
}

void COleControl::FireEvent(DISPID dispid, const BYTE* params, ...) {
  // Without an event interface there is nobody to tell, and the arguments are not even read.
  if (!m_eventPoint) return;
  std::basic_string<VARTYPE> types = AfxVarTypesOf(params);
  std::vector<VARIANT> args;
  va_list list;
  va_start(list, params);
  bool ok = ArgsFromList(types, list, &args);
  va_end(list);
  if (ok) {
    AddRef();  // a sink may release the control
    m_eventPoint->FireEvent(dispid, args.data(), static_cast<UINT>(args.size()));
    // Freed after the sinks have returned, as they were reading these strings until then.
    FreeArgs(types, &args);
    Release();
  } else {
    FreeArgs(types, &args);
  }
}


void COleControl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  OnDraw(&dc, client, CRect(dc.m_ps.rcPaint));
}

void COleControl::OnLButtonDown(UINT, CPoint) {
  // With the capture, the button's release arrives here even when the pointer has left the
  // control.
  m_bButtonDown = TRUE;
  SetCapture();
}

void COleControl::OnLButtonUp(UINT, CPoint point) {
  // A release whose press was not seen here, such as a drag that began in another window, is no
  // click.
  if (!m_bButtonDown) return;
  m_bButtonDown = FALSE;
  ::ReleaseCapture();
  CRect client;
  GetClientRect(&client);
  // A click needs the release inside the client area and an event map that lists Click under the
  // stock id; with no such entry the lookup gives DISPID_UNKNOWN and nothing fires.
  if (client.PtInRect(point) && FindEventDispid("Click") == DISPID_CLICK) FireClick();
}

BOOL COleControl::OnProperties(HWND parent) {
  const CLSID* pages = nullptr;
  UINT count = GetPropertyPageIds(&pages);
  // Having no pages is reported as FALSE, which DoVerb turns into E_NOTIMPL.
  if (count == 0 || !pages) return FALSE;
  return AfxShowPropertyPages(GetIDispatch(FALSE), pages, count, parent);
}
