// What the memory dialogs of plug-ins with numbered device memories share:
// the number edit with its spinner, read into the member only while it is
// in range and kept in the device object, and the range message the
// buttons give for a number outside it. Enter does not close the dialog.
#pragma once

#include <afx/CDialog.h>

#include <string>

namespace plugin {

class CMemoryNumberDlg : public CDialog {
public:
  int m_number = 0;

protected:
  // refreshEdit: the edit shows the dialog's number again after every change
  // (a number out of range is replaced at once); otherwise it keeps what was typed.
  CMemoryNumberDlg(UINT templateId, int numberEdit, int firstMemory, int lastMemory, bool refreshEdit, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnChangeNumber();
  void OnSpin(NMHDR* header, LRESULT* result);
  // The number as the buttons act on it: false (after the range message) when it is outside the range.
  bool NumberInRange();

  // The device object's memory number, its messages, and what opening and a new number show.
  virtual int StoredNumber() const = 0;
  virtual void StoreNumber(int number) = 0;
  virtual void Tell(const std::string& text) = 0;
  virtual void Opening() {}
  virtual void ShowEntry() {}

  const int m_numberEdit;
  const int m_firstMemory, m_lastMemory;

private:
  void ShowNumber();
  const bool m_refreshEdit;
  int m_numberChanges = 0;
  bool m_showing = false;
};

}  // namespace plugin
