// The level meter's stored options on the frame, and the input threshold
// again after a change of the magnitude threshold or the calibration.
#include "KaApp.h"
#include "MainFrame.h"

#include <KaView.h>
#include <mm_input.h>

void CKaApp::ApplyMeterSettings() {
  CMainFrame* frame = m_pMainFrame;
  if (!frame) return;
  frame->SetMeterBevels(0, static_cast<short>(m_meterLightBevel));
  frame->SetMeterThresholds(m_meterLevel, static_cast<short>(m_meterYellow), static_cast<short>(m_meterRed));
  frame->SetMeterPeak();
  frame->SetMeterShowValue();
}

// (The graphs draw no threshold line yet: only the input's threshold is
// recomputed before the forced refresh.)
void CKaApp::RecalcCalibration() {
  if (CMMInput* live = LiveInput()) live->computeThreshold();
  if (CKaView* view = CKaView::GetView()) view->Update(1);
}
