// The frame's answer to a click on a reference-register light of the bottom bar.
#pragma once

#include "KaApp.h"
#include "MainFrame.h"

class CMainFrame::RefSlots : public RefSlotOwner {
public:
  explicit RefSlots(CMainFrame& frame) : m_frame(frame) {}
  int* CurrentRefSlots() override {
    CKaApp* app = static_cast<CKaApp*>(AfxGetApp());
    return app ? static_cast<int*>(app->m_refSelected) : nullptr;
  }
  void RefreshControls() override { m_frame.UpdateAllControls(); }
  void ShowRefSlot(int group, int) override {
    // Hiding, reloading and showing the group's reference trace belong to
    // the view, which does not offer them yet.
    if (CKaApp* app = static_cast<CKaApp*>(AfxGetApp())) app->SetActiveRef(2 + group);
    m_frame.UpdateRefLights(group);
  }

private:
  CMainFrame& m_frame;
};
