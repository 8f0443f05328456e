// The level meter's stored options on the frame, and the input threshold
// again after a change of the magnitude threshold or the calibration.
#include "KaApp.h"
#include "MainFrame.h"

#include <KaView.h>
#include <cfft.h>
#include <mm_input.h>

void CKaApp::ApplyMeterSettings() {
  CMainFrame* frame = m_pMainFrame;
  if (!frame) return;
  frame->SetMeterBevels(0, static_cast<short>(m_meterLightBevel));
  frame->SetMeterThresholds(m_meterLevel, static_cast<short>(m_meterYellow), static_cast<short>(m_meterRed));
  frame->SetMeterPeak();
  frame->SetMeterShowValue();
}

// The input's threshold again, and the threshold line of the graph that
// shows the RTA or the magnitude at the level of the threshold percentage.
void CKaApp::RecalcCalibration() {
  if (CMMInput* live = LiveInput()) live->computeThreshold();
  CKaView* view = CKaView::GetView();
  if (!view) return;
  if (m_pFft) {
    const double full = m_pFft->maxFftDb;
    view->setThresholdLine(m_atPercent * 0.01 * full - full + m_engDB - 20);
  }
  view->Update(1);
}
