/*
 * Runs a dialog page from a table of rows, where a row is a run of like controls with consecutive
 * ids, one per column. LoadFromModel copies the device's values into the page's own arrays and
 * DoDataExchange carries them to the controls. The way back is DoDataExchange and then
 * ApplyToModel, which writes only what differs from the model. Step bypasses the arrays and acts
 * on the device directly. Rows must be added before the page is loaded or exchanged, because
 * AddRow also makes room for their values.
 */
#include "sony_control_page.h"

#include <afx/DDX.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"

namespace sony {

// Builds a row whose columns each stand for one byte of the device's image, at offset(column).
// With inverted set, a byte of 0 shows as 1 and any other as 0, and a ticked box writes 0; a mute
// box over an "on" byte works this way. The lambdas copy what they capture because they outlive
// this call.
PageRow ByteRow(PageRow::Kind kind, int firstId, int columns, std::function<size_t(int)> offset, int parameter,
                bool inverted, std::vector<const char*> entries) {
  PageRow row{kind, firstId, columns};
  row.entries = std::move(entries);
  row.getInt = [offset, inverted](const CMyeq& d, int c) {
    const int value = d.Image()[offset(c)];
    return inverted ? (value == 0 ? 1 : 0) : value;
  };
  row.setInt = [offset, inverted, parameter](CMyeq& d, int c, int value) {
    d.WriteByte(offset(c), inverted ? (value ? 0 : 1) : value, parameter, c);
  };
  return row;
}

CSonyPage::CSonyPage(UINT templateId, CMyeq& device, std::vector<Header> headers)
    : CControlPage(templateId), m_device(device), m_headerSpecs(std::move(headers)), m_headers(m_headerSpecs.size()) {}

// Every row gets a slot in all three value arrays, whatever its kind, so that one row index fits
// them all. Lists start at -1, which is no selection.
void CSonyPage::AddRow(PageRow row) {
  const size_t columns = static_cast<size_t>(row.columns);
  m_ints.emplace_back(columns, row.kind == PageRow::kList ? -1 : 0);
  m_texts.emplace_back(columns);
  m_floats.emplace_back(columns, 0.0f);
  m_rows.push_back(std::move(row));
}

// The result points into m_rows, so don't keep it across AddRow, which may move the rows.
PageRow* CSonyPage::RowOf(int firstId) {
  for (PageRow& row : m_rows)
    if (row.firstId == firstId) return &row;
  return nullptr;
}

// Reads the page's copy, not the model. An unknown id gives -1, the same as a list with nothing
// selected.
int CSonyPage::IntOf(int firstId, int column) const {
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].firstId == firstId) return m_ints[r][static_cast<size_t>(column)];
  return -1;
}

BOOL CSonyPage::OnInitDialog() {
  for (const PageRow& row : m_rows) {
    if (row.kind != PageRow::kList) continue;
    for (int c = 0; c < row.columns; ++c)
      for (const char* entry : row.entries)
        ::SendDlgItemMessageA(m_hWnd, row.firstId + c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
  // Comes after the lists are filled, since a combo box can only select an entry it already holds.
  return CControlPage::OnInitDialog();
}

void CSonyPage::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  for (size_t h = 0; h < m_headers.size(); ++h) DDX_Text(dx, m_headerSpecs[h].id, m_headers[h]);
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const PageRow& row = m_rows[r];
    for (int c = 0; c < row.columns; ++c) {
      const int id = row.firstId + c;
      const size_t k = static_cast<size_t>(c);
      switch (row.kind) {
        case PageRow::kCheck: DDX_Check(dx, id, m_ints[r][k]); break;
        case PageRow::kList: DDX_CBIndex(dx, id, m_ints[r][k]); break;
        case PageRow::kText: DDX_Text(dx, id, m_texts[r][k]); break;
        case PageRow::kFloat: DDX_Text(dx, id, m_floats[r][k]); break;
      }
    }
  }
}

void CSonyPage::LoadFromModel() {
  for (size_t h = 0; h < m_headers.size(); ++h) {
    CString header;
    // Gives "(A) Main L", or just "(B) " when the channel's name is empty.
    header.Format("(%c) %s", m_headerSpecs[h].label, m_device.ChannelName(m_headerSpecs[h].channel).c_str());
    m_headers[h] = header;
  }
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const PageRow& row = m_rows[r];
    for (int c = 0; c < row.columns; ++c) {
      const size_t k = static_cast<size_t>(c);
      switch (row.kind) {
        case PageRow::kCheck:
        case PageRow::kList: m_ints[r][k] = row.getInt(m_device, c); break;
        case PageRow::kText: m_texts[r][k] = row.getText(m_device, c).c_str(); break;
        case PageRow::kFloat: m_floats[r][k] = row.getFloat(m_device, c); break;
      }
    }
  }
  LoadExtras();
}

// Joins all the values into one text that serves only for comparing. Nine significant digits are
// enough to tell any two different floats apart.
std::string CSonyPage::Shown() const {
  std::string shown;
  for (const CString& h : m_headers) shown += std::string(h) + '\n';
  for (size_t r = 0; r < m_rows.size(); ++r) {
    for (size_t k = 0; k < m_ints[r].size(); ++k) {
      char number[48];
      std::snprintf(number, sizeof number, "%d|%.9g|", m_ints[r][k], static_cast<double>(m_floats[r][k]));
      shown += number + std::string(m_texts[r][k]) + '\n';
    }
  }
  return shown;
}

// The controls are rewritten only when a value held by the page has changed. A reply that brings
// nothing new therefore leaves text that was typed but not yet applied.
void CSonyPage::RefreshFromModel() {
  const std::string before = Shown();
  LoadFromModel();
  if (Shown() != before) SafeUpdateData(FALSE);
}

void CSonyPage::ApplyToModel() {
  auto apply = [this](size_t r, int c) {
    const PageRow& row = m_rows[r];
    const size_t k = static_cast<size_t>(c);
    switch (row.kind) {
      case PageRow::kCheck:
      case PageRow::kList:
        // A list without a selection holds -1 and is never written. The comparison reads the model
        // at this moment, so it sees what rows applied earlier have written.
        if (m_ints[r][k] >= 0 && m_ints[r][k] != row.getInt(m_device, c)) row.setInt(m_device, c, m_ints[r][k]);
        break;
      case PageRow::kText:
        if (!row.setText) break;  // shown only
        if (std::string(m_texts[r][k]) != row.getText(m_device, c)) row.setText(m_device, c, std::string(m_texts[r][k]));
        break;
      case PageRow::kFloat: {
        const float value = m_floats[r][k];
        // A row may bring its own test for a difference; otherwise the floats must match exactly
        // to be left alone.
        const bool differs =
            row.floatDiffers ? row.floatDiffers(m_device, c, value) : value != row.getFloat(m_device, c);
        if (differs) row.setFloat(m_device, c, value);
        break;
      }
    }
  };
  // Channel by channel through the rows of several channels, then the unit-wide rows.
  int columns = 0;
  for (const PageRow& row : m_rows) columns = std::max(columns, row.columns);
  // Shorter rows drop out as c grows: with rows of 6 and 2 columns, c runs from 0 to 5 and the
  // second row takes part only for 0 and 1.
  for (int c = 0; c < columns; ++c)
    for (size_t r = 0; r < m_rows.size(); ++r)
      if (m_rows[r].columns > 1 && c < m_rows[r].columns) apply(r, c);
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].columns == 1) apply(r, 0);
}

// A firstSpin of 0 means that the row has no spins. With firstSpin 1164 and 6 columns a row
// answers for ids 1164 to 1169, and 1166 steps column 2. False tells the caller that no row here
// owns the spin. The page's own values are not updated, so the new one shows only after a refresh.
bool CSonyPage::Step(int spinId, bool up) {
  for (const PageRow& row : m_rows) {
    if (row.firstSpin && spinId >= row.firstSpin && spinId < row.firstSpin + row.columns) {
      row.step(m_device, spinId - row.firstSpin, up);
      return true;
    }
  }
  return false;
}

}  // namespace sony
