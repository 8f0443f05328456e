// A control library for the tests: one meter control drawn as a bar of its
// level, with properties, a method, events and persistent properties, and
// the four entry points of a server library.
#include "test_control_ids.h"

#include <afx/AfxOleRegistration.h>
#include <afx/CDC.h>
#include <afx/COleControl.h>
#include <afx/COleControlModule.h>
#include <afx/COleObjectFactory.h>
#include <afx/COlePropertyPage.h>
#include <afx/DDX.h>
#include <afx/ModuleState.h>

namespace {

// The count at the end of kTypeLib must match the entries here. Its 1, 0 is the version, which
// appears as "1.0" in the registry.
const AFX_TYPELIB_INTERFACE kInterfaces[] = {{&DIID_TestMeter, "_DTestMeter"},
                                             {&DIID_TestMeterEvents, "_DTestMeterEvents"}};
const AFX_TYPELIB_DESC kTypeLib = {&LIBID_TestMeter, 1, 0, "TESTMETERLib", kInterfaces, 2};
// Registration names the type library just by its LIBID; this object is what ties the description
// to the module.
AfxOleTypeLibEntry g_typeLib(&kTypeLib);

COleControlModule theModule("testmeter");

}  // namespace

// m_level is the state behind the picture: SetLevel and DoPropExchange write it, and OnDraw and
// Scale read it.
class CTestMeterCtrl : public COleControl {
  DECLARE_DYNCREATE(CTestMeterCtrl)
  DECLARE_OLECREATE_EX(CTestMeterCtrl)

public:
  // Tells the base class which interface ids stand for the control's properties and for its
  // events.
  CTestMeterCtrl() { InitializeIIDs(&DIID_TestMeter, &DIID_TestMeterEvents); }

  short GetLevel() { return m_level; }
  void SetLevel(short level) {
    // Clamps to 0..100, so 150 becomes 100 and -5 becomes 0.
    m_level = level < 0 ? 0 : level > 100 ? 100 : level;
    // The flag makes IsDirty answer S_OK until a save clears it; the next call has the bar redrawn
    // at its new length.
    SetModifiedFlag();
    InvalidateControl();
  }
  // Returns level + factor and stores level * factor at *product.
  LONG Scale(short factor, short* product) {
    *product = static_cast<short>(m_level * factor);
    return m_level + factor;
  }
  LONG GetNotifications() { return m_notifications; }
  // Runs after a set through the dispatch map has stored m_peak. It does not compare values, so
  // equal ones count too.
  void OnPeakChanged() { ++m_notifications; }

  void OnDraw(CDC* dc, const CRect& bounds, const CRect&) override {
    dc->FillSolidRect(&bounds, TranslateColor(GetBackColor()));
    CRect bar = bounds;
    // Multiplies before dividing: 200 pixels at level 25 give 200 * 25 / 100 = 50. Dividing first
    // would give 0 for every level below 100.
    bar.right = bounds.left + bounds.Width() * m_level / 100;
    // At level 0 the bar has no width and only the background is drawn.
    if (bar.right > bar.left) dc->FillSolidRect(&bar, TranslateColor(GetForeColor()));
  }

  // One routine serves loading, saving and resetting; px decides the direction. The version is
  // exchanged first, then the stock properties in the base, then the level.
  void DoPropExchange(CPropExchange* px) override {
    DWORD version = 0x00010000;
    px->ExchangeVersion(version, 0x00010000);
    COleControl::DoPropExchange(px);
    // 25 is what a reset gives, and what a stored value that does not parse falls back to.
    PX_Short(px, "Level", m_level, 25);
  }

  void FireMeterClick(short left) { FireEvent(eventidMeterClick, EVENT_PARAM(VTS_I2), left); }

  // Fires before the base handles the press, so MeterClick reaches the container ahead of the
  // stock click, which waits for the button to come up.
  void OnLButtonDown(UINT flags, CPoint point) {
    FireMeterClick(TRUE);
    COleControl::OnLButtonDown(flags, point);
  }

  UINT GetPropertyPageIds(const CLSID** pages) override {
    // Static because the caller receives only a pointer to the array. The returned count must
    // equal its length.
    static const CLSID kPages[] = {CLSID_TestMeterPage};
    *pages = kPages;
    return 1;
  }

  short m_level = 25;
  short m_peak = 0;
  LONG m_notifications = 0;

  DECLARE_MESSAGE_MAP()
  DECLARE_DISPATCH_MAP()
  DECLARE_EVENT_MAP()
};

// The GUID parts must equal CLSID_TestMeter. The first four dispatch entries get ids 1 to 4 from
// their positions, so moving one breaks the dispid constants; the stock entries bring their own
// ids.
IMPLEMENT_DYNCREATE(CTestMeterCtrl, COleControl)
IMPLEMENT_OLECREATE_EX(CTestMeterCtrl, TESTMETER_PROGID, 0x7D3E52A1, 0x6B0C, 0x4E8F, 0x9A, 0x14, 0x2C, 0x5D, 0x8E,
                       0x7F, 0x9B, 0x01)

BEGIN_MESSAGE_MAP(CTestMeterCtrl, COleControl)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CTestMeterCtrl, COleControl)
  DISP_PROPERTY_EX(CTestMeterCtrl, "Level", GetLevel, SetLevel, VT_I2)
  DISP_PROPERTY_NOTIFY(CTestMeterCtrl, "Peak", m_peak, OnPeakChanged, VT_I2)
  DISP_FUNCTION(CTestMeterCtrl, "Scale", Scale, VT_I4, VTS_I2 VTS_PI2)
  DISP_PROPERTY_EX(CTestMeterCtrl, "Notifications", GetNotifications, SetNotSupported, VT_I4)
  DISP_STOCKPROP_BACKCOLOR()
  DISP_STOCKPROP_FORECOLOR()
  DISP_STOCKPROP_ENABLED()
END_DISPATCH_MAP()

BEGIN_EVENT_MAP(CTestMeterCtrl, COleControl)
  EVENT_CUSTOM("MeterClick", FireMeterClick, VTS_I2)
  EVENT_STOCK_CLICK()
END_EVENT_MAP()

BOOL CTestMeterCtrl::CTestMeterCtrlFactory::UpdateRegistry(BOOL bRegister) {
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_lpszProgID);
  // The OLEMISC flags become the MiscStatus record and 1, 0 the Version record, both of which the
  // registration test compares as text.
  return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_lpszProgID, IDS_TESTMETER, IDB_TESTMETER,
                                    afxRegApartmentThreading,
                                    OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
                                        OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE,
                                    LIBID_TestMeter, 1, 0);
}

// The control's property page: its level as text and its Enabled flag.
class CTestMeterPage : public COlePropertyPage {
  DECLARE_DYNCREATE(CTestMeterPage)
  DECLARE_OLECREATE_EX(CTestMeterPage)

public:
  CTestMeterPage() : COlePropertyPage(IDD_METER_PAGE, IDS_TESTMETER_PAGE) {}
  void DoDataExchange(CDataExchange* dx) override {
    // DDP_Text must precede DDX_Text: when the page fills, it fetches the property into m_level,
    // which DDX_Text then shows. In the other order the field would show the old member value. The
    // Enabled pair follows the same rule.
    DDP_Text(dx, IDC_PAGE_LEVEL, m_level, "Level");
    DDX_Text(dx, IDC_PAGE_LEVEL, m_level);
    DDP_Check(dx, IDC_PAGE_ENABLED, m_enabled, "Enabled");
    DDX_Check(dx, IDC_PAGE_ENABLED, m_enabled);
  }
  short m_level = 0;
  int m_enabled = 0;
};

// These GUID parts must equal CLSID_TestMeterPage, the id GetPropertyPageIds hands out, or the
// page cannot be found.
IMPLEMENT_DYNCREATE(CTestMeterPage, COlePropertyPage)
IMPLEMENT_OLECREATE_EX(CTestMeterPage, "TESTMETER.TestMeterPropPage.1", 0x7D3E52A5, 0x6B0C, 0x4E8F, 0x9A, 0x14, 0x2C,
                       0x5D, 0x8E, 0x7F, 0x9B, 0x01)

BOOL CTestMeterPage::CTestMeterPageFactory::UpdateRegistry(BOOL bRegister) {
  // Null because the page is registered without a ProgID.
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, nullptr);
  return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, IDS_TESTMETER_PAGE);
}

// extern "C" keeps the names unmangled so GetProcAddress finds them, and default visibility
// exports them even in a build that hides symbols.
#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT HRESULT DllRegisterServer() {
  // Switches to this library's module state until the function returns. Without it, the instance
  // handle and the factories would be taken from the calling program.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!AfxOleRegisterTypeLib(AfxGetInstanceHandle(), LIBID_TestMeter)) return SELFREG_E_TYPELIB;
  // Has the factories of both the control and its page write their records through UpdateRegistry.
  if (!COleObjectFactory::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
  return S_OK;
}

EXPORT HRESULT DllUnregisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The version must be the one in kTypeLib, as the records lie under it.
  if (!AfxOleUnregisterTypeLib(LIBID_TestMeter, 1, 0)) return SELFREG_E_TYPELIB;
  if (!COleObjectFactory::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
  return S_OK;
}

EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* ppv) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, riid, ppv);
}

// Gives S_FALSE while a control is alive and S_OK once the last is gone; COM asks this before it
// unloads the library.
EXPORT HRESULT DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllCanUnloadNow();
}
