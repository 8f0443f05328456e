// A memory dialog of a device whose memories are only files on disk: one
// button ("Recall From Disk" or "Store On Disk") that runs the plug-in's
// action and closes the dialog, and "Close". Enter does nothing.
#pragma once

#include <afx/CDialog.h>

#include <functional>

class CDiskMemoryDlg : public CDialog {
public:
  CDiskMemoryDlg(UINT templateId, int buttonId, std::function<void()> action, CWnd* parent);

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}

private:
  int m_buttonId;
  std::function<void()> m_action;
};
