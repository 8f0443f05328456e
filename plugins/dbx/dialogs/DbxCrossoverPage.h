// The crossover page of the dbx System Control window: per output the
// high-pass (lower) and low-pass (upper) edge of its crossover block with
// frequency, shape and slope, and on the 240 the band-pass filter type.
// The 480's shape combos list shapes or band types, as the block asks.
#pragma once

#include "DbxRowPage.h"

namespace dbx {

class CDbxCrossoverPage : public CDbxRowPage {
public:
  explicit CDbxCrossoverPage(CSystemControlDlg& owner);

  // Makes the combo hold the list of kind (empty for none); unchanged when it holds it already.
  void FillShapeCombo(int id, int kind);

protected:
  bool Read(int row, int column, Value* value) const override;
  void Write(int row, int column, const Value& value) override;
  void StepValue(int row, int column, bool up) override;
  void Loaded() override;
};

}  // namespace dbx
