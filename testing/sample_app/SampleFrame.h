// The sample's main frame: a dialog bar on top, the frame's own commands and
// the update handlers of the menu and bar items.
#pragma once

#include <afx/afxwin.h>

class CSampleFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CSampleFrame)
public:
  CDialogBar m_bar;
  int m_barUpdates = 0;  // update passes the frame handled for bar items

protected:
  int OnCreate(LPCREATESTRUCT cs);
  void OnFrameCommand();
  void OnChecked();
  void OnUpdateDisabled(CCmdUI* item);
  void OnUpdateChecked(CCmdUI* item);
  void OnUpdateText(CCmdUI* item);
  void OnViewBar();
  void OnUpdateViewBar(CCmdUI* item);
  void OnSettings();
  void OnSheet();
  DECLARE_MESSAGE_MAP()
};
