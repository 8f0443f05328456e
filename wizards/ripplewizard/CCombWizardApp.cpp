// The comb filter wizard library: its application object with the page
// table, and its entry points as an in-process server.
#include "CombPages.h"

#include <CWizardApp.h>
#include <wizard_module.h>

namespace {

// Both the application object and the server are built from this one table.
const WizardTraits kTraits = {
    "Comb Filter",
    {0xFA2443C2, 0xF67A, 0x11D3, {0x9D, 0x4C, 0x8C, 0x17, 0xEE, 0x6D, 0x83, 0x2A}},
    "ripplewizard.dll",
    IDC_COMB_POINTER,
    0,
    IDC_COMB_SUBTITLE,
};

class CCombWizardApp : public CWizardApp {
public:
  CCombWizardApp() : CWizardApp(kTraits) {}

  void BuildPageTable() override {
    // The order matters: links and GoTo name a page by its position here, counted from 0. The
    // welcome page's links 1 and 6 therefore lead to the cause and offset pages, and a page
    // inserted in between shifts the targets after it.
    AddPage(m_welcome, IDD_COMB_WELCOME);
    AddPage(m_cause, IDD_COMB_CAUSE);
    AddPage(m_formula, IDD_COMB_FORMULA);
    AddPage(m_pattern, IDD_COMB_PATTERN);
    AddPage(m_severity, IDD_COMB_SEVERITY);
    AddPage(m_transfer, IDD_COMB_TRANSFER, 2, 5);
    AddPage(m_offset, IDD_COMB_OFFSET);
    AddPage(m_addition, IDD_COMB_ADDITION);
    AddPage(m_cancellation, IDD_COMB_CANCELLATION);
  }

private:
  CCombWelcomePage m_welcome;
  CCombCausePage m_cause;
  CCombFormulaPage m_formula;
  CCombPatternPage m_pattern;
  CCombSeverityPage m_severity;
  CCombTransferPage m_transfer;
  // Keeps a reference to m_transfer, whose condition decides whether this page can show.
  CCombOffsetPage m_offset{m_transfer};
  CCombAdditionPage m_addition;
  CCombCancellationPage m_cancellation;
};

CCombWizardApp theApp;
WizardServer g_server(kTraits);

}  // namespace

PLUGIN_COM_SERVER(g_server)
