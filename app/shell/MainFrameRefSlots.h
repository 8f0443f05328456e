// The frame's answer to a click on a reference-register light of the bottom bar.
#pragma once

#include "KaApp.h"
#include "MainFrame.h"

#include <KaView.h>

class CMainFrame::RefSlots : public RefSlotOwner {
public:
  explicit RefSlots(CMainFrame& frame) : m_frame(frame) {}
  int* CurrentRefSlots() override {
    CKaApp* app = static_cast<CKaApp*>(AfxGetApp());
    return app ? static_cast<int*>(app->m_refSelected) : nullptr;
  }
  void RefreshControls() override { m_frame.UpdateAllControls(); }
  // The group shows the register of the new slot and becomes active.
  void ShowRefSlot(int group, int slot) override {
    if (CKaView* view = CKaView::GetView()) view->showRefSlot(group, slot);
    m_frame.UpdateRefLights(group);
  }

private:
  CMainFrame& m_frame;
};
