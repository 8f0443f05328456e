// The restore defaults wizard library: its application object with the page
// table, and its entry points as an in-process server.
#include "DefaultsPages.h"

#include <CWizardApp.h>
#include <wizard_module.h>

namespace {

// With 0 as the title control, OnInitDialog sets only the subtitle font.
const WizardTraits kTraits = {
    "Restore Defaults",
    {0xFA2443C1, 0xF67A, 0x11D3, {0x9D, 0x4C, 0x8C, 0x17, 0xEE, 0x6D, 0x83, 0x2A}},
    "resetwizard.dll",
    IDC_DEF_POINTER,
    0,
    IDC_DEF_SUBTITLE,
};

class CDefaultsWizardApp : public CWizardApp {
public:
  CDefaultsWizardApp() : CWizardApp(kTraits) {}

  // The links name pages by their position here, from welcome at 0 to finish at 6. No on the save
  // question goes from 2 straight to the menu page at 5, past both instruction pages. A new page
  // in between changes these numbers and the GoTo(6) of the menu page.
  void BuildPageTable() override {
    AddPage(m_welcome, IDD_DEF_WELCOME);
    AddPage(m_ask, IDD_DEF_ASK);
    AddPage(m_saveAsk, IDD_DEF_SAVEASK);
    AddPage(m_saveHow, IDD_DEF_SAVEHOW);
    AddPage(m_reloadHow, IDD_DEF_RELOADHOW);
    AddPage(m_menu, IDD_DEF_MENU);
    AddPage(m_finish, IDD_DEF_FINISH);
  }

private:
  CDefaultsWelcomePage m_welcome;
  CDefaultsAskPage m_ask;
  CDefaultsSaveAskPage m_saveAsk;
  CDefaultsSaveHowPage m_saveHow;
  CDefaultsReloadHowPage m_reloadHow;
  CDefaultsMenuPage m_menu;
  CDefaultsFinishPage m_finish;
};

CDefaultsWizardApp theApp;
WizardServer g_server(kTraits);

}  // namespace

PLUGIN_COM_SERVER(g_server)
