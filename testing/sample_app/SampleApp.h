// The sample application: one document type shown by a frame with a dialog
// bar, a view, a settings dialog and an options sheet.
#pragma once

#include <afx/afxwin.h>

class CSampleApp : public CWinApp {
public:
  CSampleApp() : CWinApp("Sample") {}
  BOOL InitInstance() override;
  BOOL OnIdle(LONG count) override;
  int m_idleCalls = 0;
  void (*m_idleHook)(LONG count) = nullptr;  // lets a driver act once the queue is empty
  BOOL m_checked = FALSE;  // the state the "Checked" command toggles

protected:
  void OnAppCommand();
  DECLARE_MESSAGE_MAP()
};

CSampleApp& SampleApp();
