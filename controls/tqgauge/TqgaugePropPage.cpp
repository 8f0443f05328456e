// The level meter's property page: sizes, bevels, the number of lights, the
// peak display and the first pair of values, bound to the control's
// properties by name.
#include "tqgauge_resource.h"

#include <afx/AfxOleRegistration.h>
#include <afx/COleObjectFactory.h>
#include <afx/COlePropertyPage.h>
#include <afx/DDX.h>
#include <afx/ModuleState.h>
#include <tqgauge_ids.h>

// The strings must match the property names the control exposes; the members are only buffers
// between the dialog and those properties.
class CTqgaugePropPage : public COlePropertyPage {
  DECLARE_DYNCREATE(CTqgaugePropPage)
  DECLARE_OLECREATE_EX(CTqgaugePropPage)

public:
  CTqgaugePropPage() : COlePropertyPage(IDD_PROPPAGE_TQGAUGE, IDS_TQGAUGE_PPG_CAPTION) {}

  // Each DDP line must stand before the DDX line of the same field. On loading, DDP first fetches
  // the property into the member and DDX then shows that member; swapped, the dialog would show
  // the member's earlier value, such as its initial 0.
  void DoDataExchange(CDataExchange* dx) override {
    DDP_Text(dx, IDC_PPG_LIGHTWIDTH, m_lightWidth, "LightWidth");
    DDX_Text(dx, IDC_PPG_LIGHTWIDTH, m_lightWidth);
    DDP_Text(dx, IDC_PPG_LIGHTHEIGHT, m_lightHeight, "LightHeight");
    DDX_Text(dx, IDC_PPG_LIGHTHEIGHT, m_lightHeight);
    DDP_Text(dx, IDC_PPG_BORDER, m_border, "MeterBorder");
    DDX_Text(dx, IDC_PPG_BORDER, m_border);
    DDP_Text(dx, IDC_PPG_LIGHTBEVEL, m_lightBevel, "LightBevel");
    DDX_Text(dx, IDC_PPG_LIGHTBEVEL, m_lightBevel);
    DDP_Text(dx, IDC_PPG_METERBEVEL, m_meterBevel, "MeterBevel");
    DDX_Text(dx, IDC_PPG_METERBEVEL, m_meterBevel);
    DDP_Text(dx, IDC_PPG_NUMLIGHTS, m_numLights, "NumLights");
    DDX_Text(dx, IDC_PPG_NUMLIGHTS, m_numLights);
    DDP_Check(dx, IDC_PPG_SHOWPEAK, m_showPeak, "ShowPeak");
    DDX_Check(dx, IDC_PPG_SHOWPEAK, m_showPeak);
    DDP_Text(dx, IDC_PPG_SPL, m_spl, "SPL");
    DDX_Text(dx, IDC_PPG_SPL, m_spl);
    DDP_Text(dx, IDC_PPG_PEAKDURATION, m_peakDuration, "PeakDuration");
    DDX_Text(dx, IDC_PPG_PEAKDURATION, m_peakDuration);
    DDP_Text(dx, IDC_PPG_VALUE1, m_value1, "Value1");
    DDX_Text(dx, IDC_PPG_VALUE1, m_value1);
    DDP_Text(dx, IDC_PPG_VALUE2, m_value2, "Value2");
    DDX_Text(dx, IDC_PPG_VALUE2, m_value2);
  }

private:
  int m_lightWidth = 0, m_lightHeight = 0, m_border = 0, m_lightBevel = 0, m_meterBevel = 0;
  // Kept as text although the control's GetNumLights returns a short, so DDX_Text moves the string
  // as typed and parses no number.
  CString m_numLights;
  // An int because DDX_Check exchanges a button state, 0 for unchecked and 1 for checked, while
  // the control keeps a bool.
  int m_showPeak = 0;
  short m_spl = 0;
  int m_peakDuration = 0;  // a 32-bit long property
  short m_value1 = 0, m_value2 = 0;
};

IMPLEMENT_DYNCREATE(CTqgaugePropPage, COlePropertyPage)
IMPLEMENT_OLECREATE_EX(CTqgaugePropPage, TQGAUGE_PAGE_PROGID, 0xCC9F930A, 0x59CE, 0x11D1, 0xB2, 0xE3, 0x44, 0x45,
                       0x53, 0x54, 0x00, 0x00)

BOOL CTqgaugePropPage::CTqgaugePropPageFactory::UpdateRegistry(BOOL bRegister) {
  // The ProgID argument is null because registering a property page records a class ID and no
  // ProgID.
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, nullptr);
  return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, IDS_TQGAUGE_PPG);
}
