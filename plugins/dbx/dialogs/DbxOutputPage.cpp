/*
 * Ties each cell of the output page, a row and a column, to a call on the device model. The base
 * class loads, compares and applies the cells; Read and Write pick the call by column, the mute
 * first, then the other check boxes, then the texts.
 */
#include "DbxOutputPage.h"

#include "dbx_build.h"
#include "dbx_dialog_ids.h"

namespace dbx {

namespace {

using O = DeviceModel::OutputValue;
using S = DeviceModel::OutputSwitch;
using Column = CDbxRowPage::Column;

// The order must match the column list in the constructor and the two tables below.
enum { kMute, kEqOn, kDelay, kDelayOn, kLevelShiftOn, kLevel, kShift, kInvert };
// Indexed by column; the entries at the mute and the text columns are fillers that are not read.
constexpr S kSwitches[] = {S::kParametric, S::kParametric, S::kParametric, S::kDelay,
                           S::kLevelShift, S::kParametric, S::kParametric, S::kInvert};
constexpr O kTexts[] = {O::kDelay, O::kDelay, O::kDelay, O::kDelay, O::kDelay, O::kLevel, O::kShift, O::kDelay};

}  // namespace

CDbxOutputPage::CDbxOutputPage(CSystemControlDlg& owner)
    : CDbxRowPage(owner, kBuild.traits.is480 ? IDD_DBX_OUTPUT_PAGE : IDD_DBX_OUTPUT_PAGE_240,
                  {{Column::kCheck, 1151}, {Column::kCheck, 1161}, {Column::kEdit, 1171, 1181}, {Column::kCheck, 1191},
                   {Column::kCheck, 1201}, {Column::kEdit, 1211, 1221}, {Column::kEdit, 1231, 1241},
                   {Column::kCheck, 1251}}) {}

bool CDbxOutputPage::Read(int row, int column, Value* value) const {
  if (column == kMute) return Model().GetMuted(Model().MuteTarget(row), &value->number);
  if (Columns()[column].kind == Column::kCheck) return Model().GetOutputSwitch(row, kSwitches[column], &value->number);
  std::string text;
  const bool got = Model().GetOutputText(row, kTexts[column], &text);
  value->text = text.c_str();
  return got;
}

void CDbxOutputPage::Write(int row, int column, const Value& value) {
  if (column == kMute) EditModel().SetMuted(Model().MuteTarget(row), value.number);
  else if (Columns()[column].kind == Column::kCheck) EditModel().SetOutputSwitch(row, kSwitches[column], value.number);
  else EditModel().SetOutputText(row, kTexts[column], static_cast<const char*>(value.text));
}

// Reached just for columns with a spin (delay, level and shift), so kTexts never gives a filler
// here.
void CDbxOutputPage::StepValue(int row, int column, bool up) { EditModel().StepOutput(row, kTexts[column], up); }

}  // namespace dbx
