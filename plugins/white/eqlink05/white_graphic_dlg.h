// The "New Graphic EQ's" dialog: the spacing of the ISO centres (1/6, 1/3,
// 2/3 or one octave), the width of each band and the frequency range the
// bands are placed in. The device object reads the fields after OK.
#pragma once

#include <afx/CDialog.h>

namespace white {

class CNewGraphicEqDlg : public CDialog {
public:
  explicit CNewGraphicEqDlg(CWnd* parent);
  BOOL OnInitDialog() override;

  int m_highHz = 20000;
  int m_lowHz = 20;
  int m_spacing = 1;
  float m_widthOct = 0.444f;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
};

}  // namespace white
