// Compare Delays (dialog 395): a modeless list of the shown delay presets and
// the impulse graph's locked cursor, with their absolute times and distances
// and both relative to one chosen row, the time-0 row. A preset's label is
// edited here. The owner hands in how to read the locked cursor and learns
// when the window is gone.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

#include <functional>
#include <string>

class CDelayPreset;

class CCompareDelaysDlg : public CDialog {
public:
  enum { IDD = 395, kList = 1392, kSetTime0 = 1393, kLabel = 1605 };
  using LockedTime = std::function<bool(double* ms)>;  // false: no locked cursor shown

  CCompareDelaysDlg(LockedTime locked, std::function<void()> onClosed)
      : CDialog(IDD, nullptr), m_locked(std::move(locked)), m_onClosed(std::move(onClosed)) {}
  ~CCompareDelaysDlg() override;

  // The locked cursor and the preset markers changed: the list again, time 0 chosen anew.
  void Update();
  void FillList(int choose, int size);
  // Larger times first; 0 for equal times or a missing one.
  static int CALLBACK CompareTimes(LPARAM a, LPARAM b, LPARAM);
  // The text of a cell (for the owner's checks and the tests).
  std::string CellText(int row, int column) const;
  int RowCount() const;
  // The row that is time 0 (-1 when none).
  int Time0Row() const;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override { DestroyWindow(); }
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  void OnSetTime0();
  void OnLabel();
  void OnDestroy();
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

private:
  void AddRow(float* time, const std::string& label);
  void UpdateButtons();
  // The single selected row's time and preset (null for the live row), or false.
  bool SelectedRow(float** time, CDelayPreset** preset) const;
  CDelayPreset* PresetOf(const float* time) const;
  int TextWidth(const char* text) const;

  LockedTime m_locked;
  std::function<void()> m_onClosed;
  float m_liveTime = 0.0f;
  bool m_liveShown = false;
  float* m_time0 = nullptr;
  std::string m_liveLabel;
  HIMAGELIST m_images = nullptr;
  int m_widestLabel = 0;
};
