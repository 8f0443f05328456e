// An item of a bar's update pass: a check set on a lamp or push button of
// the bar becomes its lit state (repainted only when it changes); anything
// else is shown as the class library shows it.
#pragma once
#include <afx/CCmdUI.h>

class CBarCmdUI : public CCmdUI {
 public:
  void SetCheck(int check = 1) override;
  void SetRadio(BOOL on = TRUE) override { SetCheck(on ? 1 : 0); }
};
