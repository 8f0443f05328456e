// The compressor (480) or dynamics (240) page of the dbx System Control
// window: per output the block's bypass and limiter switches, OverEasy,
// threshold, ratio and make-up gain, and the 240's Peakstop. With the
// limiter on, ratio and gain stand aside (and the 240's Peakstop takes over).
#pragma once

#include "DbxRowPage.h"

namespace dbx {

class CDbxDynamicsPage : public CDbxRowPage {
public:
  explicit CDbxDynamicsPage(CSystemControlDlg& owner);
  void UpdateControlStates() override;

protected:
  bool Read(int row, int column, Value* value) const override;
  void Write(int row, int column, const Value& value) override;
  void StepValue(int row, int column, bool up) override;
  void Shape(int row, std::vector<Value>& values) const override;
  bool MayWrite(int row, int column) const override;

private:
  bool LimiterOn(int row) const;
};

}  // namespace dbx
