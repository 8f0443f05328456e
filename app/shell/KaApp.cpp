// CKaApp: construction and destruction.
#include "KaApp.h"

#include "MainFrame.h"

#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <CWizards.h>
#include <cfft.h>
#include <spl_meter.h>
#include <octave_tables.h>

CKaApp::CKaApp()
    : CWinApp(nullptr),
      KaAppServices(),
      wizardHost(std::make_unique<CWizards>(*this)),
      eqHost(std::make_unique<CTqeqHost>(*this)),
      SwitchHost(std::make_unique<CSwitchHost>(*this)),
      m_presets(),
      m_jumpState() {
  // Until SetPeers is called, requests go to the application's own answers, so the pointer is not
  // null.
  m_pPeers = &m_answers;
  // Each slot starts out holding its own index.
  for (short i = 0; i < 10; ++i) m_mruSpec[i] = m_mruXfer[i] = i;
  m_pFft = new CFft;
  m_pOctaves = new COctaveTables;
}

CKaApp::~CKaApp() {
  delete m_pOctaves;
  delete m_pFft;
  FreeColorSchemes();
}

KaFrameServices* CKaApp::Frame() { return m_pMainFrame; }

// Null while there is no main window or when it is not a CMainFrame, whereas Frame() returns the
// stored pointer unchecked.
KaFrameServices* CKaApp::MainFrame() { return dynamic_cast<CMainFrame*>(m_pMainWnd); }
