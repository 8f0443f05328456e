// The sample's view: takes the "View command" and a range of commands, and
// paints its client area in one colour.
#pragma once

#include <afx/afxwin.h>

class CSampleView : public CView {
  DECLARE_DYNCREATE(CSampleView)
public:
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  static constexpr COLORREF kColour = RGB(0x20, 0x60, 0xA0);
  int m_initialUpdates = 0;

protected:
  void OnViewCommand();
  void OnRange(UINT id);
  void OnUpdateRadio(CCmdUI* item);
  DECLARE_MESSAGE_MAP()
};
