// The input page of the dbx System Control window: two inputs side by side
// with their section switches, level, delay and mixer levels, and on the
// 480 Boom, Zizz and the high-pass frequency. Controls of a value the
// processor's configuration lacks are hidden.
#pragma once

#include <afx/CString.h>

#include "DbxPage.h"

#include "dbx_model.h"

namespace dbx {

class CSystemControlDlg;

class CDbxInputPage : public CDbxPage {
public:
  static constexpr int kSwitches = 6;  // notch, show, house, graphic, parametric, delay
  static constexpr int kTexts = 9;     // in DeviceModel::InputValue order

  CDbxInputPage(CSystemControlDlg& owner, int firstInput);

  void LoadFromModel();
  void UpdateFromModel();
  // Phase 1 compares every value with the model; phase 2 writes the changed ones.
  void ApplyToModel(int phase);
  void UpdateControlStates();
  int FirstInput() const { return m_first; }

protected:
  void DoDataExchange(CDataExchange* dx) override;
  bool Owns(int id) const override;
  void Step(int spinId, bool up) override;

private:
  struct Values {
    int on[kSwitches] = {};
    CString text[kTexts];
  };
  // The model's values of input first + k and which of them it has.
  Values Read(int k, bool available[kSwitches + kTexts]) const;
  CString Caption(int k) const;
  int m_first;
  Values m_values[2];
  bool m_available[2][kSwitches + kTexts] = {};
  bool m_changed[2][kSwitches + kTexts] = {};
  CString m_caption[2];
};

}  // namespace dbx
