// The SPL measurement wizard library: its application object with the page
// table, and its entry points as an in-process server.
#include "SplPages.h"

#include <CWizardApp.h>
#include <wizard_module.h>

namespace {

// Shared by theApp, which keeps a reference to it, and by g_server, so it is defined before both
// and must outlive them.
const WizardTraits kTraits = {
    "SPL Measurement",
    {0xFA2443C0, 0xF67A, 0x11D3, {0x9D, 0x4C, 0x8C, 0x17, 0xEE, 0x6D, 0x83, 0x2A}},
    "levelwizard.dll",
    IDC_SPL_POINTER,
    IDC_SPL_TITLE,
    IDC_SPL_SUBTITLE,
};

class CSplWizardApp : public CWizardApp {
public:
  CSplWizardApp() : CWizardApp(kTraits) {}

  // The order of these calls fixes the page indexes that the links use: welcome is 0, the four
  // pointer pages are 2 to 5, the gain check is 6 and the finish page is 11. Inserting a page
  // shifts the later numbers, so the links in SplPages.h and GoTo(10) in the calibration page must
  // follow.
  void BuildPageTable() override {
    AddPage(m_welcome, IDD_SPL_WELCOME);
    AddPage(m_gainNote, IDD_SPL_GAINNOTE);
    AddPage(m_rta, IDD_SPL_RTA, 2, 5);
    AddPage(m_on, IDD_SPL_ON, 2, 5);
    AddPage(m_activeTrace, IDD_SPL_ACTIVETRACE, 2, 5);
    AddPage(m_showTrace, IDD_SPL_SHOWTRACE, 2, 5);
    AddPage(m_gainCheck, IDD_SPL_GAINCHECK);
    AddPage(m_activeInput, IDD_SPL_ACTIVEINPUT);
    AddPage(m_referenceTone, IDD_SPL_REFTONE);
    AddPage(m_calibrate, IDD_SPL_CALIBRATE);
    AddPage(m_calibrated, IDD_SPL_CALIBRATED);
    AddPage(m_finish, IDD_SPL_FINISH);
  }

private:
  CSplWelcomePage m_welcome;
  CSplGainNotePage m_gainNote;
  CSplRtaPage m_rta;
  CSplOnPage m_on;
  // m_activeTrace and m_showTrace are constructed after this member. The guarded page's
  // constructor only binds references to them and must not call them.
  CSplActiveInputPage m_activeInput{{{IDC_SPL_YES, 8}}, m_rta, m_on, m_activeTrace, m_showTrace};
  CSplActiveTracePage m_activeTrace{m_activeInput};
  CSplShowTracePage m_showTrace{m_activeInput};
  CSplGainCheckPage m_gainCheck{m_activeInput};
  CSplReferenceTonePage m_referenceTone{{{IDC_SPL_NEXT, 9}}, m_rta, m_on, m_activeTrace, m_showTrace};
  CSplCalibratePage m_calibrate{{}, m_rta, m_on, m_activeTrace, m_showTrace};
  CSplCalibratedPage m_calibrated;
  CSplFinishPage m_finish;
};

CSplWizardApp theApp;
WizardServer g_server(kTraits);

}  // namespace

PLUGIN_COM_SERVER(g_server)
