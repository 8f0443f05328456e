#include "DbxDynamicsPage.h"

#include <control_state.h>

#include "dbx_build.h"
#include "dbx_dialog_ids.h"

namespace dbx {

namespace {

using O = DeviceModel::OutputValue;
using S = DeviceModel::OutputSwitch;
using Column = CDbxRowPage::Column;

enum { kBypass, kLimiter, kOverEasy, kThreshold, kRatio, kGain, kPeakstop };
constexpr O kTexts[] = {O::kOverEasy, O::kOverEasy, O::kOverEasy, O::kThreshold, O::kRatio, O::kMakeUp, O::kPeakstop};

std::vector<Column> PageColumns(bool is480) {
  std::vector<Column> columns = {{Column::kCheck, 1401},           {Column::kCheck, is480 ? 1411 : 1405},
                                 {Column::kEdit, 1421, 1431},     {Column::kEdit, 1441, 1451},
                                 {Column::kEdit, 1461, 1471},     {Column::kEdit, 1481, is480 ? 1491 : 1485}};
  if (!is480) columns.push_back({Column::kEdit, 1491, 1495});
  return columns;
}

}  // namespace

CDbxDynamicsPage::CDbxDynamicsPage(CSystemControlDlg& owner)
    : CDbxRowPage(owner, kBuild.traits.is480 ? IDD_DBX_DYNAMICS_PAGE : IDD_DBX_DYNAMICS_PAGE_240,
                  PageColumns(kBuild.traits.is480)) {}

bool CDbxDynamicsPage::LimiterOn(int row) const {
  int on = 0;
  Model().GetOutputSwitch(row, S::kLimiter, &on);
  return on != 0;
}

bool CDbxDynamicsPage::Read(int row, int column, Value* value) const {
  if (column == kBypass) return Model().GetOutputSwitch(row, S::kDynamics, &value->number);
  if (column == kLimiter) return Model().GetOutputSwitch(row, S::kLimiter, &value->number);
  std::string text;
  const bool got = Model().GetOutputText(row, kTexts[column], &text);
  value->text = text.c_str();
  return got;
}

void CDbxDynamicsPage::Shape(int row, std::vector<Value>& values) const {
  (void)row;
  const bool limiter = values[kLimiter].number != 0;
  if (limiter) values[kRatio].text = values[kGain].text = " ";
  if (values.size() > kPeakstop && !limiter) values[kPeakstop].text = " ";
}

bool CDbxDynamicsPage::MayWrite(int row, int column) const {
  // A " " stands for a value the limiter hides: it is never written.
  const bool page = Member(row, kLimiter).number != 0;
  const bool model = LimiterOn(row);
  if (column == kRatio) return false;  // only its spin changes it
  if (column == kGain) return !page && !model;
  if (column == kPeakstop) return page && model;
  return true;
}

void CDbxDynamicsPage::Write(int row, int column, const Value& value) {
  if (column == kBypass) EditModel().SetOutputSwitch(row, S::kDynamics, value.number);
  else if (column == kLimiter) EditModel().SetOutputSwitch(row, S::kLimiter, value.number);
  else EditModel().SetOutputText(row, kTexts[column], static_cast<const char*>(value.text));
}

void CDbxDynamicsPage::StepValue(int row, int column, bool up) { EditModel().StepOutput(row, kTexts[column], up); }

void CDbxDynamicsPage::UpdateControlStates() {
  for (int row = 0; row < Rows(); ++row) {
    const bool limiter = LimiterOn(row);
    for (int column = kRatio; column < static_cast<int>(Columns().size()); ++column) {
      const bool enable = column == kPeakstop ? limiter : !limiter;
      plugin::EnableIfChanged(Control(Columns()[column].firstId + row), enable);
      plugin::EnableIfChanged(Control(Columns()[column].spinId + row), enable);
    }
  }
}

}  // namespace dbx
