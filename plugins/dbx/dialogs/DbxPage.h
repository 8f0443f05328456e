// What every page of the dbx System Control window shares: its place in the
// window and the editing protocol. A check box click or a combo selection
// applies at once, typing or opening a list marks the window modified (the
// page's own writes to its fields do not), and a spin first applies what was
// typed, then steps one value and refreshes the window.
#pragma once

#include <afx/CDialog.h>
#include <afx/SettledChoices.h>
#include <win32/controls.h>

namespace dbx {

class CSystemControlDlg;

class CDbxPage : public CDialog {
public:
  CDbxPage(CSystemControlDlg& owner, UINT templateId);

  bool Create(CWnd* tabs);
  // Dialog data exchange, TRUE at once while already inside one.
  BOOL SafeUpdateData(BOOL save);

protected:
  // Whether a control id belongs to the page's range.
  virtual bool Owns(int id) const = 0;
  // One step of the value of spin id; nothing for a spin of no value.
  virtual void Step(int spinId, bool up) = 0;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  CSystemControlDlg& m_owner;

private:
  UINT m_templateId;
  bool m_inExchange = false;
  bool m_filling = false;  // the page writes its own fields: no edit counts as the user's
  SettledChoices m_choices;
};

}  // namespace dbx
