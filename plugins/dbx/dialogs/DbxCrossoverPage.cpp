#include "DbxCrossoverPage.h"

#include "dbx_build.h"
#include "dbx_dialog_ids.h"

namespace dbx {

namespace {

using Column = CDbxRowPage::Column;
using List = DeviceModel::TypeList;

enum { kHighFreq, kHighShape, kHighSlope, kLowFreq, kLowShape, kLowSlope, kBandType };
constexpr int kShapeComboIds[] = {1321, 1371};

int HandleOf(int column) { return column < kLowFreq ? kLowerEdge : kUpperEdge; }

std::vector<Column> PageColumns(bool is480) {
  std::vector<Column> columns = {{Column::kEdit, 1301, 1311}, {Column::kCombo, 1321}, {Column::kEdit, 1331, 1341},
                                 {Column::kEdit, 1351, 1361}, {Column::kCombo, 1371}, {Column::kEdit, 1381, 1391}};
  if (!is480) columns.push_back({Column::kCombo, 1395});
  return columns;
}

}  // namespace

CDbxCrossoverPage::CDbxCrossoverPage(CSystemControlDlg& owner)
    : CDbxRowPage(owner, kBuild.traits.is480 ? IDD_DBX_CROSSOVER_PAGE : IDD_DBX_CROSSOVER_PAGE_240,
                  PageColumns(kBuild.traits.is480)) {}

void CDbxCrossoverPage::FillShapeCombo(int id, int kind) {
  HWND combo = Control(id);
  if (!combo) return;
  const LRESULT count = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
  const int current = count == 3 ? 1 : count == 4 ? 8 : 0;
  if (current == kind) return;
  ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  const List list = kind == 1 ? List::kShapes : kind == 8 ? List::kBandTypes : List::kNone;
  for (const char* name : DeviceModel::TypeNames(list))
    ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

bool CDbxCrossoverPage::Read(int row, int column, Value* value) const {
  std::string text;
  bool got = false;
  switch (column) {
    case kHighFreq:
    case kLowFreq: got = Model().GetEdgeFreqText(row, HandleOf(column), &text); break;
    case kHighSlope:
    case kLowSlope: got = Model().GetEdgeSlopeText(row, HandleOf(column), &text); break;
    case kHighShape:
    case kLowShape: {
      List list = List::kNone;
      got = Model().GetEdgeType(row, HandleOf(column), &value->number, &list);
      // The 240's shape combos always hold the shapes.
      value->list = Model().Traits().is480 ? static_cast<int>(list) : 0;
      return got;
    }
    default: return Model().GetBandPassType(row, &value->number);
  }
  if (got) value->text = text.c_str();
  return got;
}

void CDbxCrossoverPage::Write(int row, int column, const Value& value) {
  const std::string text = static_cast<const char*>(value.text);
  switch (column) {
    case kHighFreq:
    case kLowFreq: EditModel().SetEdgeFreqText(row, HandleOf(column), text); break;
    case kHighSlope:
    case kLowSlope: EditModel().SetEdgeSlopeText(row, HandleOf(column), text); break;
    case kHighShape:
    case kLowShape: EditModel().SetEdgeType(row, HandleOf(column), value.number); break;
    default: EditModel().SetBandPassType(row, value.number); break;
  }
}

void CDbxCrossoverPage::StepValue(int row, int column, bool up) {
  if (column == kHighFreq || column == kLowFreq)
    EditModel().StepEdgeFreq(row, HandleOf(column), up, !Model().Traits().is480);
  else
    EditModel().StepEdgeSlope(row, HandleOf(column), up);
}

void CDbxCrossoverPage::Loaded() {
  const bool is480 = Model().Traits().is480;
  for (int row = 0; row < Rows(); ++row) {
    for (int k = 0; k < 2; ++k) {
      const int column = k == 0 ? kHighShape : kLowShape;
      FillShapeCombo(kShapeComboIds[k] + row, is480 ? Member(row, column).list : 1);
    }
    if (!is480) FillShapeCombo(1395 + row, 8);
  }
}

}  // namespace dbx
