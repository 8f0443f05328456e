// A page of a System Control window made from a table: each row is one
// setting of one or more channels (a column per channel, control ids
// counting up from the first column's), with how the model's value is shown
// and taken back and which step operation its spin runs. The device names
// the channels of the column headers (ChannelName).
#pragma once

#include <afx/CString.h>
#include <afx/DDX.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CTabbedControlDlg.h"

namespace plugin {

template <class Device>
struct TablePageRow {
  enum Kind { kCheck, kList, kText, kFloat };
  TablePageRow(Kind k, int first, int count, int spin = 0) : kind(k), firstId(first), columns(count), firstSpin(spin) {}
  Kind kind;
  int firstId;
  int columns;
  int firstSpin;  // the spin of column 0; 0 when the row has none
  std::vector<const char*> entries;  // a list's entries
  // Checks and lists hold an int, text rows a text, float rows a number.
  std::function<int(const Device&, int column)> getInt;
  std::function<void(Device&, int column, int value)> setInt;
  std::function<std::string(const Device&, int column)> getText;
  std::function<void(Device&, int column, const std::string& text)> setText;
  std::function<float(const Device&, int column)> getFloat;
  std::function<void(Device&, int column, float value)> setFloat;
  // Whether a shown number differs from the model (by default: from the shown form of the model's value).
  std::function<bool(const Device&, int column, float value)> floatDiffers;
  std::function<void(Device&, int column, bool up)> step;
};

template <class Device>
class CTablePage : public CControlPage {
public:
  // A column header: "(%c) " and the host's name of the channel.
  struct Header {
    int id;
    char label;
    int channel;
  };
  using Row = TablePageRow<Device>;
  CTablePage(UINT templateId, Device& device, std::vector<Header> headers)
      : CControlPage(templateId), m_device(device), m_headerSpecs(std::move(headers)), m_headers(m_headerSpecs.size()) {}

  BOOL OnInitDialog() override;
  void LoadFromModel() override;
  void RefreshFromModel() override;
  void ApplyToModel() override;
  bool Step(int spinId, bool up) override;

  // A shown value, as the tests and the enables read it.
  int IntOf(int firstId, int column) const;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  // What a page shows beyond its rows (for example radio buttons set by hand).
  virtual void LoadExtras() {}
  // Every shown value as one text, to see whether a refresh changed any.
  std::string Shown() const;
  Row* RowOf(int firstId);

  Device& m_device;
  std::vector<Row> m_rows;
  std::vector<std::vector<int>> m_ints;
  std::vector<std::vector<CString>> m_texts;
  std::vector<std::vector<float>> m_floats;
  std::vector<Header> m_headerSpecs;
  std::vector<CString> m_headers;
  // Rows are added by the pages' constructors; their members are sized here.
  void AddRow(Row row);
};

}  // namespace plugin

namespace plugin {

template <class Device>
void CTablePage<Device>::AddRow(Row row) {
  const size_t columns = static_cast<size_t>(row.columns);
  m_ints.emplace_back(columns, row.kind == Row::kList ? -1 : 0);
  m_texts.emplace_back(columns);
  m_floats.emplace_back(columns, 0.0f);
  m_rows.push_back(std::move(row));
}

template <class Device>
typename CTablePage<Device>::Row* CTablePage<Device>::RowOf(int firstId) {
  for (Row& row : m_rows)
    if (row.firstId == firstId) return &row;
  return nullptr;
}

template <class Device>
int CTablePage<Device>::IntOf(int firstId, int column) const {
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].firstId == firstId) return m_ints[r][static_cast<size_t>(column)];
  return -1;
}

template <class Device>
BOOL CTablePage<Device>::OnInitDialog() {
  for (const Row& row : m_rows) {
    if (row.kind != Row::kList) continue;
    for (int c = 0; c < row.columns; ++c)
      for (const char* entry : row.entries)
        ::SendDlgItemMessageA(m_hWnd, row.firstId + c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
  return CControlPage::OnInitDialog();
}

template <class Device>
void CTablePage<Device>::DoDataExchange(CDataExchange* dx) {
  CControlPage::DoDataExchange(dx);
  for (size_t h = 0; h < m_headers.size(); ++h) DDX_Text(dx, m_headerSpecs[h].id, m_headers[h]);
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const Row& row = m_rows[r];
    for (int c = 0; c < row.columns; ++c) {
      const int id = row.firstId + c;
      const size_t k = static_cast<size_t>(c);
      switch (row.kind) {
        case Row::kCheck: DDX_Check(dx, id, m_ints[r][k]); break;
        case Row::kList: DDX_CBIndex(dx, id, m_ints[r][k]); break;
        case Row::kText: DDX_Text(dx, id, m_texts[r][k]); break;
        case Row::kFloat: DDX_Text(dx, id, m_floats[r][k]); break;
      }
    }
  }
}

template <class Device>
void CTablePage<Device>::LoadFromModel() {
  for (size_t h = 0; h < m_headers.size(); ++h) {
    CString header;
    header.Format("(%c) %s", m_headerSpecs[h].label, m_device.ChannelName(m_headerSpecs[h].channel).c_str());
    m_headers[h] = header;
  }
  for (size_t r = 0; r < m_rows.size(); ++r) {
    const Row& row = m_rows[r];
    for (int c = 0; c < row.columns; ++c) {
      const size_t k = static_cast<size_t>(c);
      switch (row.kind) {
        case Row::kCheck:
        case Row::kList: m_ints[r][k] = row.getInt(m_device, c); break;
        case Row::kText: m_texts[r][k] = row.getText(m_device, c).c_str(); break;
        case Row::kFloat: m_floats[r][k] = row.getFloat(m_device, c) + 0.0f; break;  // a zero shows as "0", never "-0"
      }
    }
  }
  LoadExtras();
}

template <class Device>
std::string CTablePage<Device>::Shown() const {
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

template <class Device>
void CTablePage<Device>::RefreshFromModel() {
  const std::string before = Shown();
  LoadFromModel();
  if (Shown() != before) SafeUpdateData(FALSE);
}

template <class Device>
void CTablePage<Device>::ApplyToModel() {
  auto apply = [this](size_t r, int c) {
    const Row& row = m_rows[r];
    const size_t k = static_cast<size_t>(c);
    switch (row.kind) {
      case Row::kCheck:
      case Row::kList:
        if (m_ints[r][k] >= 0 && m_ints[r][k] != row.getInt(m_device, c)) row.setInt(m_device, c, m_ints[r][k]);
        break;
      case Row::kText:
        if (!row.setText) break;  // shown only
        if (std::string(m_texts[r][k]) != row.getText(m_device, c)) row.setText(m_device, c, std::string(m_texts[r][k]));
        break;
      case Row::kFloat: {
        const float value = m_floats[r][k];
        const bool differs =
            row.floatDiffers ? row.floatDiffers(m_device, c, value) : value != row.getFloat(m_device, c);
        if (differs) row.setFloat(m_device, c, value);
        break;
      }
    }
  };
  // Channel by channel through the rows of several channels, then the unit-wide rows.
  int columns = 0;
  for (const Row& row : m_rows) columns = std::max(columns, row.columns);
  for (int c = 0; c < columns; ++c)
    for (size_t r = 0; r < m_rows.size(); ++r)
      if (m_rows[r].columns > 1 && c < m_rows[r].columns) apply(r, c);
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r].columns == 1) apply(r, 0);
}

template <class Device>
bool CTablePage<Device>::Step(int spinId, bool up) {
  for (const Row& row : m_rows) {
    if (row.firstSpin && spinId >= row.firstSpin && spinId < row.firstSpin + row.columns) {
      row.step(m_device, spinId - row.firstSpin, up);
      return true;
    }
  }
  return false;
}


}  // namespace plugin
