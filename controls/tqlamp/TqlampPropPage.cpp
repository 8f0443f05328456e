// The LED indicator's property page: a page with a note and no bound
// properties.
#include "tqlamp_resource.h"

#include <afx/AfxOleRegistration.h>
#include <afx/COlePropertyPage.h>
#include <afx/COleObjectFactory.h>
#include <afx/ModuleState.h>
#include <tqlamp_ids.h>

class CTqlampPropPage : public COlePropertyPage {
  DECLARE_DYNCREATE(CTqlampPropPage)
  DECLARE_OLECREATE_EX(CTqlampPropPage)

public:
  // The template and the caption come from resources. The class adds no data exchange of its own,
  // so editing the template's text needs no change here.
  CTqlampPropPage() : COlePropertyPage(IDD_PROPPAGE_TQLAMP, IDS_TQLAMP_PPG_CAPTION) {}
};

IMPLEMENT_DYNCREATE(CTqlampPropPage, COlePropertyPage)
IMPLEMENT_OLECREATE_EX(CTqlampPropPage, TQLAMP_PAGE_PROGID, 0xE07039E4, 0x30A6, 0x11D0, 0xB2, 0xDA, 0x44, 0x45, 0x53,
                       0x54, 0x00, 0x00)

BOOL CTqlampPropPage::CTqlampPropPageFactory::UpdateRegistry(BOOL bRegister) {
  // The program id is null because registering the page below passes none either; the class id
  // alone identifies the page's entry.
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, nullptr);
  return AfxOleRegisterPropertyPageClass(AfxGetInstanceHandle(), m_clsid, IDS_TQLAMP_PPG);
}
