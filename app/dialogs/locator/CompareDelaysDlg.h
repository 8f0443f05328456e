// Compare Delays (dialog 395): a modeless list of the shown delay presets and
// the impulse graph's locked cursor, with their absolute times and distances
// and both relative to one chosen row, the time-0 row. A preset's label is
// edited here. The owner hands in its presets and a small host (the locked
// cursor, the units) and learns when the window is gone.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

#include <string>

// One delay preset as the window sees it (the owner's values, edited in place).
struct ComparedPreset {
  float* time = nullptr;
  int* shown = nullptr;
  CString* label = nullptr;
  CString name;  // "F6" ... "F10"
};

// What the window needs of its owner.
class ICompareDelaysHost {
public:
  virtual ~ICompareDelaysHost() = default;
  virtual bool ImpulseMode() = 0;
  // The impulse graph's locked cursor (ms); false when none is shown.
  virtual bool LockedTime(double* ms) = 0;
  virtual double SpeedOfSound() = 0;  // m/s
  virtual bool UnitsInFeet() = 0;
  // A modal prompt of the window is open (1) or closed (0).
  virtual void SetModalBusy(int busy) = 0;
  // The window is gone.
  virtual void Closed() = 0;
};

class CCompareDelaysDlg : public CDialog {
public:
  enum { IDD = 395, kList = 1392, kSetTime0 = 1393, kLabel = 1605 };
  static constexpr int kPresets = 5;

  // host outlives the window; presets are F6 to F10.
  CCompareDelaysDlg(ICompareDelaysHost& host, const ComparedPreset (&presets)[kPresets]);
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
  bool SelectedRow(float** time, ComparedPreset** preset);
  ComparedPreset* PresetOf(const float* time);
  // The time a row stands for (its item data).
  float* TimeAt(int row) const;
  int TextWidth(const char* text) const;

  ICompareDelaysHost& m_host;
  ComparedPreset m_presets[kPresets];
  float m_liveTime = 0.0f;
  bool m_liveShown = false;
  float* m_time0 = nullptr;
  std::string m_liveLabel;
  HIMAGELIST m_images = nullptr;
  int m_widestLabel = 0;
};
