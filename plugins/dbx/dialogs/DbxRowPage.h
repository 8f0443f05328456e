// A page of the dbx System Control window with one row per output: check
// boxes, edits with their spins and combo boxes in columns, each column a
// value of the output's settings in the device model. The page keeps what
// its controls show, compares it with the model and writes what differs;
// a check box or a selection applies at once, a typed value waits for Apply.
#pragma once

#include <afx/CString.h>

#include <vector>

#include "DbxPage.h"
#include "dbx_model.h"

namespace dbx {

class CSystemControlDlg;

class CDbxRowPage : public CDbxPage {
public:
  struct Column {
    enum Kind { kCheck, kEdit, kCombo } kind;
    int firstId;     // the control of row 0; row i has firstId + i
    int spinId = 0;  // the edit's spin of row 0, 0 without one
  };
  // What one control shows: a check box's state or a combo's selection in
  // number (with the list it counts in), an edit's text.
  struct Value {
    int number = 0;
    int list = 0;
    CString text;
    bool operator==(const Value& other) const {
      return number == other.number && list == other.list && text == other.text;
    }
  };

  CDbxRowPage(CSystemControlDlg& owner, UINT templateId, std::vector<Column> columns);

  // The page; the rows of outputs the processor lacks hidden.
  bool Create(CWnd* tabs);
  void LoadFromModel();
  // Rewrites the controls only when a value differs from the model's.
  void UpdateFromModel();
  // Compares every row first, then writes the changed values row by row.
  void ApplyToModel();
  // Enables each value's controls by whether the output has it.
  virtual void UpdateControlStates();

protected:
  // The model's value of a row and column; false when the output lacks it
  // (value then holds what the model leaves for a missing value).
  virtual bool Read(int row, int column, Value* value) const = 0;
  virtual void Write(int row, int column, const Value& value) = 0;
  virtual void StepValue(int row, int column, bool up) = 0;
  // What a row shows of the values read (values hidden by another one).
  virtual void Shape(int row, std::vector<Value>& values) const { (void)row, (void)values; }
  // Whether a changed value of a row is written.
  virtual bool MayWrite(int row, int column) const { return (void)row, (void)column, true; }
  // After the members were loaded, before they are shown.
  virtual void Loaded() {}
  virtual void Applied() {}

  int Rows() const;
  const DeviceModel& Model() const;
  DeviceModel& EditModel();
  const Value& Member(int row, int column) const { return m_values[row][column]; }
  bool Available(int row, int column) const { return m_available[row][column]; }
  HWND Control(int id) const { return ::GetDlgItem(m_hWnd, id); }
  const std::vector<Column>& Columns() const { return m_columns; }

  void DoDataExchange(CDataExchange* dx) override;
  bool Owns(int id) const override;
  void Step(int spinId, bool up) override;

private:
  std::vector<Value> ReadRow(int row, std::vector<bool>* available) const;

  std::vector<Column> m_columns;
  std::vector<std::vector<Value>> m_values;
  std::vector<std::vector<bool>> m_available, m_changed;
  std::vector<CString> m_captions;
};

}  // namespace dbx
