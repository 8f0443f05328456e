// The transfer-function reference trace editor (dialog 458, modeless): draws a
// banded transfer reference with 24 sliders at 1/1 to 1/24 octave, flattens or
// flips it, and shows every change at once.
#pragma once

#include <afx/CDialog.h>

class CRefRegister;
class CKaApp;

class CRefTraceEditorDlg : public CDialog {
public:
  enum { IDD = 458, kPositions = 24, kBins = 241 };
  enum : UINT {
    kFirstLabel = 2010, kFirstSlider = 2040, kFirstValue = 2070, kFirstResolution = 2094,
    kFlat = 2099, kFlip = 2100,
    kSmoothingNone = 33059,
  };
  // Resolutions by index: 1/1, 1/3, 1/6, 1/12, 1/24 octave.
  enum { kOctave, kThird, kSixth, kTwelfth, kTwentyFourth };

  CRefTraceEditorDlg() = default;

  // Whether the editor may open for the register: transfer mode and a banded
  // trace of 241 points.
  static bool CanEdit(CKaApp& app, const CRefRegister* reg);
  // Opens the editor beside parent for reference n's register (only one at a
  // time); null when refused.
  static CRefTraceEditorDlg* Open(CWnd* parent, CRefRegister* reg, int n);
  static CRefTraceEditorDlg* OpenEditor() { return s_open; }

  // The bin of band position i on page p at a resolution (may be negative).
  static int BandBin(int resolution, int i, int p);
  static double SliderToDb(int s);
  static int DbToSlider(double x);
  // Sets position i of the current page to x dB, straight to its neighbours.
  void SetBand(int i, double x);

  CRefRegister* m_reg = nullptr;
  int m_refNumber = 0;
  const double* m_freqs = nullptr;  // 241 frequencies of the register's rate
  int m_resolution = kTwentyFourth;
  int m_page = 0;
  UINT m_smoothingBack = kSmoothingNone;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void OnClose();
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnResolution(UINT id);
  void OnPage(UINT id);
  void OnValueLeft(UINT id);
  void OnFlat();
  void OnFlip();
  DECLARE_MESSAGE_MAP()

private:
  bool Shown(int i) const;
  void Refresh();
  void Apply();
  void Finish();
  void DropWeighting();

  static CRefTraceEditorDlg* s_open;
};
