// The Recall Memory and Store Memory dialogs of the Symetrix plug-in (one
// class: a memory number 1 to 8 with its name, and the buttons that act on
// the unit or on an EQ program file), and the note that offers to save the
// current program before another is loaded.
#pragma once

#include <CNoteDlg.h>
#include <afx/CDialog.h>
#include <afx/CString.h>

class CMyeq;

namespace symetrix {

class CMemoryDlg : public CDialog {
public:
  CMemoryDlg(CMyeq& device, bool store, CWnd* parent);

  int m_number = 1;
  CString m_name;

protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Enter does nothing: only the buttons and Close end the dialog.
  void OnOK() override {}

private:
  // The number and that memory's name in both edits.
  void ShowNumber();
  void OnNumberChanged();
  void OnDevice();
  void OnDisk();

  CMyeq& m_device;
  const bool m_store;
  bool m_showing = false;
};

// The note: Yes, No or Cancel (the result), and the check box.
class CSaveFirstNoteDlg : public CNoteDlg {
public:
  explicit CSaveFirstNoteDlg(CWnd* parent) : CNoteDlg(parent) {}

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

}  // namespace symetrix
