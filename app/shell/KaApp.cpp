// CKaApp: construction and destruction.
#include "KaApp.h"

#include <cfft.h>
#include <spl_meter.h>
#include <octave_tables.h>

CKaApp::CKaApp() : CWinApp(nullptr), KaSettings(), m_pPeers(&m_answers), m_presets(), m_jumpState() {
  for (short i = 0; i < 10; ++i) m_mruSpec[i] = m_mruXfer[i] = i;
  m_pFft = new CFft;
  m_pOctaves = new COctaveTables;
}

CKaApp::~CKaApp() {
  delete m_pOctaves;
  delete m_pFft;
  FreeColorSchemes();
  while (m_pSavedDelays) {
    SavedDelay* next = m_pSavedDelays->next;
    delete m_pSavedDelays;
    m_pSavedDelays = next;
  }
}
