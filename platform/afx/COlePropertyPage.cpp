/*
 * Lets property pages edit the properties of an automation object. SetObject gives a page its
 * object; during a data exchange the DDP functions read properties straight into members when
 * loading, but when saving only note the members' addresses. OnApply then writes the noted members
 * to the object. AfxShowPropertyPages creates the pages through COM, runs them in one sheet and
 * releases them.
 */
#include <afx/CDataExchange.h>
#include <afx/COleControl.h>
#include <afx/COleDispatchException.h>
#include <afx/COleObjectFactory.h>
#include <afx/COlePropertyPage.h>
#include <afx/CPropertySheet.h>
#include <tqlog.h>
#include <win32/com.h>

IMPLEMENT_DYNAMIC(COlePropertyPage, CPropertyPage)

COlePropertyPage::~COlePropertyPage() = default;

STDMETHODIMP COlePropertyPage::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, IID_IAfxOlePropertyPage)) return E_NOINTERFACE;
  *ppv = static_cast<IAfxOlePropertyPage*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) COlePropertyPage::AddRef() { return ++m_dwRef; }

STDMETHODIMP_(ULONG) COlePropertyPage::Release() {
  ULONG left = --m_dwRef;
  if (left == 0) {
    // The factory pointer is copied out because "delete this" takes the member with it. The
    // factory hears of it only after the object is gone, so the module does not look unloadable
    // while the destructor still runs.
    COleObjectFactory* factory = m_pFactory;
    if (m_hWnd) DestroyWindow();
    delete this;
    if (factory) factory->ObjectGone();
  }
  return left;
}

STDMETHODIMP COlePropertyPage::SetObject(IDispatch* object) {
  // AttachDispatch takes over a reference, so one is added for the page; adding it first also
  // keeps the object alive when the same one is set again.
  if (object) object->AddRef();
  m_object.AttachDispatch(object, TRUE);
  return S_OK;
}

BOOL COlePropertyPage::ReadProperty(LPCTSTR name, VARTYPE type, void* value) {
  DISPID id = DISPID_UNKNOWN;
  if (!m_object.m_lpDispatch || FAILED(W32DispIdOfName(m_object.m_lpDispatch, name, &id))) return FALSE;
  try {
    m_object.GetProperty(id, type, value);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  return TRUE;
}

void COlePropertyPage::NoteProperty(LPCTSTR name, VARTYPE type, void* member) {
  // The address is kept, not the value, so the member must still exist when OnApply reads it.
  m_pending.push_back(Pending{name, type, member});
}

BOOL COlePropertyPage::OnApply() {
  BOOL ok = TRUE;
  for (const Pending& p : m_pending) {
    DISPID id = DISPID_UNKNOWN;
    if (!m_object.m_lpDispatch || FAILED(W32DispIdOfName(m_object.m_lpDispatch, p.name, &id))) {
      ok = FALSE;
      continue;
    }
    try {
      switch (p.type) {
        // Variadic arguments need the promoted types: a short goes as int, and a CString as its
        // character pointer.
        case VT_I2: m_object.SetProperty(id, VT_I2, static_cast<int>(*static_cast<short*>(p.member))); break;
        case VT_I4: m_object.SetProperty(id, VT_I4, *static_cast<int*>(p.member)); break;
        case VT_BOOL: m_object.SetProperty(id, VT_BOOL, *static_cast<int*>(p.member)); break;
        case VT_BSTR: m_object.SetProperty(id, VT_BSTR, static_cast<LPCTSTR>(*static_cast<CString*>(p.member))); break;
        default: ok = FALSE; break;
      }
    } catch (CException* e) {
      _log(1, "property page: property %s was refused\n", static_cast<LPCTSTR>(p.name));
      e->Delete();
      ok = FALSE;
    }
  }
  // The list is emptied after failures too; the next saving exchange fills it again.
  m_pending.clear();
  SetModified(FALSE);
  return ok;
}

namespace {
// On loading, the property has to reach the member before DDX copies the member to the control, so
// a DDP call belongs ahead of its DDX call.
void Exchange(CDataExchange* dx, LPCTSTR name, VARTYPE type, void* member) {
  auto* page = dynamic_cast<COlePropertyPage*>(dx->m_pDlgWnd);
  if (!page) return;
  if (dx->m_bSaveAndValidate)
    page->NoteProperty(name, type, member);
  else
    page->ReadProperty(name, type, member);
}
}  // namespace

void DDP_Text(CDataExchange* dx, int, short& member, LPCTSTR propName) { Exchange(dx, propName, VT_I2, &member); }
void DDP_Text(CDataExchange* dx, int, int& member, LPCTSTR propName) { Exchange(dx, propName, VT_I4, &member); }
void DDP_Text(CDataExchange* dx, int, CString& member, LPCTSTR propName) { Exchange(dx, propName, VT_BSTR, &member); }
void DDP_Check(CDataExchange* dx, int, int& member, LPCTSTR propName) { Exchange(dx, propName, VT_BOOL, &member); }

BOOL AfxShowPropertyPages(IDispatch* object, const CLSID* pages, UINT count, HWND parent) {
  std::vector<IAfxOlePropertyPage*> made;
  CPropertySheet sheet("Properties", CWnd::FromHandle(parent));
  for (UINT i = 0; i < count; ++i) {
    IAfxOlePropertyPage* page = nullptr;
    if (FAILED(CoCreateInstance(pages[i], nullptr, CLSCTX_INPROC_SERVER, IID_IAfxOlePropertyPage,
                                reinterpret_cast<void**>(&page))))
      continue;
    page->SetObject(object);
    sheet.AddPage(page->GetPage());
    made.push_back(page);
  }
  INT_PTR result = made.empty() ? IDCANCEL : sheet.DoModal();
  for (IAfxOlePropertyPage* page : made) {
    // The sheet lets go of the page before Release, which may delete it.
    sheet.RemovePage(page->GetPage());
    page->Release();
  }
  return !made.empty() && result == IDOK;
}
