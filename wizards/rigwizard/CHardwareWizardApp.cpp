// The hardware wizard library: its application object with the page table,
// and its entry points as an in-process server.
#include "HardwarePages.h"

#include <CWizardApp.h>
#include <wizard_module.h>

namespace {

// The application object keeps a reference to this structure, so it has to exist for as long as
// theApp does.
const WizardTraits kTraits = {
    "Hardware",
    {0x61050924, 0xC2B7, 0x11D3, {0x9D, 0x4C, 0xCE, 0x17, 0x4E, 0x04, 0x1E, 0x00}},
    "rigwizard.dll",
    IDC_HW_POINTER,
    IDC_HW_TITLE,
    IDC_HW_SUBTITLE,
};

class CHardwareWizardApp : public CWizardApp {
public:
  CHardwareWizardApp() : CWizardApp(kTraits) {}

  // Page indexes follow from this order: drivers 6, rate 7, save configuration 8, mixer 9, RTA 11,
  // running 12, finish 13. The rate page jumps to 8 after a change and sets 9 as the next page
  // when nothing needs changing, so both numbers depend on this table.
  void BuildPageTable() override {
    AddPage(m_welcome, IDD_HW_WELCOME);
    AddPage(m_minReq, IDD_HW_MINREQ);
    AddPage(m_recReq, IDD_HW_RECREQ);
    AddPage(m_slowQuery, IDD_HW_SLOWQUERY);
    AddPage(m_slowOffer, IDD_HW_SLOWOFFER);
    AddPage(m_slowSet, IDD_HW_SLOWSET);
    AddPage(m_drivers, IDD_HW_DRIVERS);
    AddPage(m_rate, IDD_HW_RATE);
    AddPage(m_saveConfig, IDD_HW_SAVECONFIG);
    AddPage(m_mixer, IDD_HW_MIXER);
    AddPage(m_mixer2, IDD_HW_MIXER2);
    AddPage(m_rta, IDD_HW_RTA, 2, 5);
    AddPage(m_on, IDD_HW_ON, 2, 5);
    AddPage(m_finish, IDD_HW_FINISH);
  }

private:
  CHardwareWelcomePage m_welcome;
  CHardwareMinReqPage m_minReq;
  CHardwareRecReqPage m_recReq;
  CHardwareSlowQueryPage m_slowQuery;
  CHardwareSlowOfferPage m_slowOffer;
  CHardwareSlowSetPage m_slowSet;
  CHardwareDriversPage m_drivers;
  CHardwareRatePage m_rate;
  CHardwareSaveConfigPage m_saveConfig;
  CHardwareMixerPage m_mixer;
  CHardwareMixerPage2 m_mixer2;
  CHardwareRtaPage m_rta;
  CHardwareOnPage m_on;
  // Declared after m_rta and m_on, which it refers to, so both are already constructed when it is
  // and are destroyed after it.
  CHardwareFinishPage m_finish{m_rta, m_on};
};

CHardwareWizardApp theApp;
WizardServer g_server(kTraits);

}  // namespace

PLUGIN_COM_SERVER(g_server)
