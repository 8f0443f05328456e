// Delay Found (dialog 426): the result of the quick delay measurement, as
// time and distance, offered for insertion. The caller sets the delay (ms),
// channel, units and colours and reads delay, channel and redo after DoModal:
// IDOK inserts, IDCANCEL with redo 1 measures again, with redo 0 declines.
#pragma once

#include <CBarLabel.h>
#include <afx/CDialog.h>

#include <functional>

class CDelayFoundDlg : public CDialog {
public:
  enum { IDD = 426, kRedo = 3, kOptions = 4, kCaption = 1534, kValue = 1542 };
  // The colours of the two labels: bevel faces, the value's background and
  // text (the delay channel's colour), the caption's background and text.
  struct Look {
    COLORREF shadow = RGB(128, 128, 128), highlight = RGB(192, 192, 192);
    COLORREF valueBack = RGB(0, 0, 0), valueText = RGB(255, 255, 255);
    COLORREF captionBack = RGB(0, 0, 0), captionText = RGB(255, 255, 255);
  };
  explicit CDelayFoundDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  float m_delay = 0.0f;
  int m_channel = 1;
  int m_redo = 0;
  double m_speedOfSound = 343.6;
  bool m_feet = false;
  Look m_look;
  // "Options...": the locator's options open while this dialog stays.
  std::function<void()> m_onOptions;

protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnRedo();
  void OnOptions();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  CBarLabel m_value;
  CBarLabel m_caption;
};
