// The main frame laid out again after its bars changed (a device panel shown
// or hidden, quick zoom). Outside impulse mode the frame's graph set-up runs
// whole; in impulse mode only the bars and the view are laid out: the graphs
// keep the impulse displays, and the live input stays closed while the delay
// locator holds the sound card.
#pragma once

#include <KaAppPeers.h>
#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <afx/CFrameWnd.h>

inline void LayOutFrameForMode(KaAppServices* app) {
  if (!app->m_bImpulse) {
    app->m_pPeers->LayOutFrame();
  } else if (KaFrameServices* frame = app->MainFrame()) {
    frame->Window().RecalcLayout();
  }
}
