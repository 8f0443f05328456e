/*
 * Runs a grid of controls from a column table: the control of a row is the column's first id plus
 * the row. Derived pages supply the model access for one cell, and this class does the loading,
 * comparing, writing and data exchange for the whole grid. m_values, m_available and m_changed
 * share the index [row][column].
 */
#include "DbxRowPage.h"

#include <afx/DDX.h>
#include <control_state.h>

#include "CMyeq.h"
#include "DbxSystemControlDlg.h"
#include "dbx_dialog_ids.h"

namespace dbx {

// The arrays are sized once here while later loops ask Rows() again, so the number of outputs must
// stay the same as long as the page lives.
CDbxRowPage::CDbxRowPage(CSystemControlDlg& owner, UINT templateId, std::vector<Column> columns)
    : CDbxPage(owner, templateId), m_columns(std::move(columns)) {
  const int rows = Rows();
  Value empty;
  std::vector<Value> row;
  for (const Column& c : m_columns) {
    // -1 is a combo box without a selection.
    empty.number = c.kind == Column::kCombo ? -1 : 0;
    row.push_back(empty);
  }
  m_values.assign(static_cast<size_t>(rows), row);
  m_available.assign(static_cast<size_t>(rows), std::vector<bool>(m_columns.size(), false));
  m_changed = m_available;
  m_captions.resize(static_cast<size_t>(rows));
}

bool CDbxRowPage::Create(CWnd* tabs) {
  if (!CDbxPage::Create(tabs)) return false;
  // A template with more rows than the processor has outputs: the rest are hidden. Columns lie
  // closer than eight ids apart on some templates, so an id past a column's last row may be
  // another column's control of a row that stays.
  for (int row = Rows(); row < 8; ++row) {
    for (const Column& c : m_columns)
      for (int id : {c.firstId, c.spinId})
        if (HWND control = id && !Owns(id + row) ? Control(id + row) : nullptr) ::ShowWindow(control, SW_HIDE);
    if (HWND caption = Control(IDC_DBX_ROW_CAPTION + row)) ::ShowWindow(caption, SW_HIDE);
  }
  if (Rows() < 8) {
    // The page ends below its last row.
    RECT size{0, 0, 0, 24 + 16 * Rows()}, page{};
    ::MapDialogRect(m_hWnd, &size);
    // MapDialogRect has turned the height into pixels: 4 rows give 24 + 16 * 4 = 88 dialog units.
    // The width stays as it was.
    GetWindowRect(&page);
    SetWindowPos(nullptr, 0, 0, page.right - page.left, size.bottom, SWP_NOMOVE | SWP_NOZORDER);
  }
  return true;
}

int CDbxRowPage::Rows() const { return m_owner.Device().Model().Traits().outputs; }
const DeviceModel& CDbxRowPage::Model() const { return m_owner.Device().Model(); }
DeviceModel& CDbxRowPage::EditModel() { return m_owner.Device().EditModel(); }

// Begins with the values the page holds, so a part that Read does not set stays unchanged. Shape
// comes last because it may hide one value depending on another, and needs the whole row for that.
std::vector<CDbxRowPage::Value> CDbxRowPage::ReadRow(int row, std::vector<bool>* available) const {
  std::vector<Value> values = m_values[static_cast<size_t>(row)];
  available->assign(m_columns.size(), false);
  for (size_t c = 0; c < m_columns.size(); ++c) (*available)[c] = Read(row, static_cast<int>(c), &values[c]);
  Shape(row, values);
  return values;
}

void CDbxRowPage::LoadFromModel() {
  const int inputs = Model().Traits().inputs;
  for (int row = 0; row < Rows(); ++row) {
    // Outputs follow the inputs in the device's channel count: with 2 inputs, row 0 is channel 2
    // and gets the number 1.
    m_captions[row] = m_owner.Device().ChannelCaption(inputs + row, row + 1).c_str();
    std::vector<bool> available;
    m_values[row] = ReadRow(row, &available);
    m_available[row] = available;
  }
  Loaded();
}

// Compares before LoadFromModel replaces the values, and stops at the first difference since one
// is enough to rewrite the page. The load always runs, to renew the availability and call Loaded.
void CDbxRowPage::UpdateFromModel() {
  const int inputs = Model().Traits().inputs;
  bool differs = false;
  for (int row = 0; row < Rows() && !differs; ++row) {
    std::vector<bool> available;
    differs = ReadRow(row, &available) != m_values[row] ||
              m_owner.Device().ChannelCaption(inputs + row, row + 1).c_str() != m_captions[row];
  }
  LoadFromModel();
  if (differs) SafeUpdateData(FALSE);
}

// Marks the changes of all rows before the first write, because a write may move values in other
// rows, which would then pass for edits.
void CDbxRowPage::ApplyToModel() {
  for (int row = 0; row < Rows(); ++row) {
    // The model's own values, unshaped: a hidden value shows " " but is not " ".
    std::vector<Value> model = m_values[row];
    // The result of Read is ignored, so availability does not hold a write back; MayWrite alone
    // decides that for a changed value.
    for (size_t c = 0; c < m_columns.size(); ++c) Read(row, static_cast<int>(c), &model[c]);
    for (size_t c = 0; c < m_columns.size(); ++c)
      m_changed[row][c] = !(model[c] == m_values[row][c]) && MayWrite(row, static_cast<int>(c));
  }
  for (int row = 0; row < Rows(); ++row)
    for (size_t c = 0; c < m_columns.size(); ++c)
      if (m_changed[row][c]) {
        m_changed[row][c] = false;
        Write(row, static_cast<int>(c), m_values[row][c]);
      }
  Applied();
}

// Uses the availability of the last load, so it belongs after LoadFromModel or UpdateFromModel.
void CDbxRowPage::UpdateControlStates() {
  for (int row = 0; row < Rows(); ++row)
    for (size_t c = 0; c < m_columns.size(); ++c) {
      plugin::EnableIfChanged(Control(m_columns[c].firstId + row), m_available[row][c]);
      if (m_columns[c].spinId) plugin::EnableIfChanged(Control(m_columns[c].spinId + row), m_available[row][c]);
    }
}

void CDbxRowPage::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int row = 0; row < Rows(); ++row) {
    if (!dx->m_bSaveAndValidate) ::SetDlgItemTextA(m_hWnd, IDC_DBX_ROW_CAPTION + row, m_captions[row]);
    for (size_t c = 0; c < m_columns.size(); ++c) {
      const int id = m_columns[c].firstId + row;
      Value& value = m_values[row][c];
      switch (m_columns[c].kind) {
        case Column::kCheck: DDX_Check(dx, id, value.number); break;
        case Column::kEdit: DDX_Text(dx, id, value.text); break;
        case Column::kCombo: DDX_CBIndex(dx, id, value.number); break;
      }
    }
  }
}

// Counts the rows in use and not the template's eight, which Create needs to tell a surplus
// control from another column's. With 4 outputs, a column at 1171 with spins at 1181 owns 1171 to
// 1174 and 1181 to 1184.
bool CDbxRowPage::Owns(int id) const {
  for (const Column& c : m_columns)
    if ((id >= c.firstId && id < c.firstId + Rows()) || (c.spinId && id >= c.spinId && id < c.spinId + Rows()))
      return true;
  return false;
}

// The row is the distance from the column's first spin: 1183 - 1181 = 2. A spinId of 0 means the
// column has no spin and is skipped.
void CDbxRowPage::Step(int spinId, bool up) {
  for (size_t c = 0; c < m_columns.size(); ++c) {
    const int row = spinId - m_columns[c].spinId;
    if (m_columns[c].spinId && row >= 0 && row < Rows()) StepValue(row, static_cast<int>(c), up);
  }
}

}  // namespace dbx
