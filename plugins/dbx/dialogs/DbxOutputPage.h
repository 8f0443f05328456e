// The output page of the dbx System Control window: per output its mute
// (of the physical output it is routed to), EQ bypass, delay with its
// bypass, and the level/shift block (bypass, level, phase shift, invert).
#pragma once

#include "DbxRowPage.h"

namespace dbx {

class CDbxOutputPage : public CDbxRowPage {
public:
  explicit CDbxOutputPage(CSystemControlDlg& owner);
  // Every control stays shown and enabled; outputs without a block show the model's defaults.
  void UpdateControlStates() override {}

protected:
  bool Read(int row, int column, Value* value) const override;
  void Write(int row, int column, const Value& value) override;
  void StepValue(int row, int column, bool up) override;
};

}  // namespace dbx
