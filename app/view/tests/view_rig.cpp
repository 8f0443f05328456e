/*
 * Builds the application state, the traces, the frame and the view, in that order. The settings
 * and tables are thus filled by the time the view's window is created. StopView goes the other
 * way: the windows first, then the input and the pointers in the application's tables.
 */
#include "view_rig.h"

#include "ViewState.h"

#include <katesting/ui_driver.h>

bool ViewRig::StartView(DWORD frameStyle, const RECT& frameRect, const RECT& viewRect) {
  app.SelectConfig(nullptr);
  app.m_config.RemoveSubKey(nullptr, "DuriRova");
  app.InitSettings();
  app.m_bStarted = 1;
  ViewState() = ViewRunState{};
  app.m_xScale = 0;  // narrow band: the traces run on the input's bins
  app.m_xScaleT = 0;
  traceHost.live = &live;
  const COLORREF* colors = app.m_pCurrentScheme->m_colors;
  for (int i = 0; i < kDisplaySlots; ++i) {
    traces[i] = std::make_unique<CKaTrace>(&traceHost);
    traces[i]->colour = static_cast<int32_t>(colors[CKaView::traceColorIndex(i)]);
    app.m_pTraces[i] = traces[i].get();
  }
  app.m_pInputs[0] = &live;
  if (!frame.CreateEx(0, CWnd::GetDefaultClassName(), "frame", frameStyle, frameRect.left, frameRect.top,
                      frameRect.right - frameRect.left, frameRect.bottom - frameRect.top, nullptr, nullptr))
    return false;
  view = new CKaView;
  if (!view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, viewRect, &frame, 0xE900)) return false;
  view->OnInitialUpdate();
  katesting::PumpPending();
  return true;
}

void ViewRig::StopView() {
  if (view) view->DestroyWindow();  // the view deletes itself
  view = nullptr;
  frame.DestroyWindow();
  live.reset();
  // The table holds plain pointers; the objects stay owned by traces until the rig itself goes.
  for (CKaTrace*& t : app.m_pTraces) t = nullptr;
  app.m_pInputs[0] = nullptr;
}
