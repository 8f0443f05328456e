// The application members the set-up wizards read and change, handed to them
// by the wizard host.
#include "KaApp.h"

#include <KaView.h>
#include <ViewState.h>

// Refills one shared table with pointers to the live settings, so that a wizard's change takes
// effect in the program itself and not in a copy. The two window handles are different: they are
// values taken at the moment of the call, null while there is no window, so call this again after
// a window has been created or destroyed.
CKaAppMembers* CKaApp::Application() {
  CKaAppMembers& m = m_wizardMembers;
  m.m_pFrame = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  m.m_pView = m_pView ? m_pView->GetSafeHwnd() : nullptr;
  m.m_programMode = &m_programMode;
  m.m_bRunning = &m_bRunning;
  m.m_bImpulseMode = &m_bImpulse;
  m.m_sr = &m_samplerate0;
  m.m_srRta = &m_srRta;
  m.m_srTransfer = &m_srTransfer;
  m.m_srImpulse = &m_srImpulse;
  m.m_largeSR = &m_largeSR;
  m.m_smallSR = &m_smallSR;
  m.m_bSlowComputer = &m_bSlowComputer;
  m.m_bCohTrace = &m_bCohTrace;
  m.m_waveInId = &m_waveInDevice.id;
  m.m_waveInCaps = &m_waveInDevice.caps;
  m.m_bits = &m_bits;
  m.m_activeChannel = &m_liveChannel;
  m.m_channelName[0] = m_tr0Label;
  m.m_channelName[1] = m_tr1Label;
  m.m_bTraceShown[0] = &ViewState().showInput[0];
  m.m_bTraceShown[1] = &ViewState().showInput[1];
  m.m_engDB = &m_engDB;
  m.m_bHarmonicsShown = &m_bHarmonicsShown;
  m.m_harmonicMode = &m_harmonicType;
  m.m_bDefaultsRestored = &m_bDefaultsRestored;
  return &m;
}
