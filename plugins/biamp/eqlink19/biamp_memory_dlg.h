// The Recall Memory and Store Memory dialogs of the Biamp plug-in (a memory
// number 1 to 16 and the buttons that act on the unit or on an EQ program
// file), and the note that offers to store the current program before
// another is loaded.
#pragma once

#include <CMemoryNumberDlg.h>
#include <CNoteDlg.h>

class CMyeq;

namespace biamp {

class CMemoryDlg : public plugin::CMemoryNumberDlg {
public:
  CMemoryDlg(CMyeq& device, bool store, CWnd* parent);

protected:
  int StoredNumber() const override;
  void StoreNumber(int number) override;
  void Tell(const std::string& text) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  CMyeq& m_device;
  const bool m_store;
};

// The note: Yes, No or Cancel (the result), and the check box.
class CSaveFirstNoteDlg : public CNoteDlg {
public:
  explicit CSaveFirstNoteDlg(CWnd* parent) : CNoteDlg(parent) {}

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

}  // namespace biamp
