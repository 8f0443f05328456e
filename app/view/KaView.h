// CKaView: the analyzer view. Its start-up message brings back the state of
// the last run and marks the application as started.
#pragma once

#include <afx/CView.h>

class CKaView : public CView {
  DECLARE_DYNCREATE(CKaView)
public:
  CKaView();
  ~CKaView() override;
  void OnDraw(CDC* dc) override;

protected:
  LRESULT OnStartupMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};
