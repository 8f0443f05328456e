// The transfer-function reference trace editor (dialog 458, modeless): draws a
// banded transfer reference with 24 sliders at 1/1 to 1/24 octave, flattens or
// flips it, and shows every change at once.
#pragma once

#include <afx/CDialog.h>

class CRefRegister;

// What the editor asks of the program; the view answers. It outlives the editor.
class IRefEditorHost {
public:
  virtual bool IsTransferMode() = 0;
  // The 241 band frequencies at a rate (null when the band tables are missing).
  virtual const double* BandFrequencies(LONG rate) = 0;
  // The transfer smoothing in force (0 none, 1 to 4 the smoothing commands' order).
  virtual int SmoothingType() = 0;
  // Runs one of the view's commands (the smoothing is switched off while editing).
  virtual void ViewCommand(UINT id) = 0;
  // Reference n's register changed: bound again to its input and shown.
  virtual void ShowEditedRef(int n, CRefRegister* reg) = 0;

protected:
  ~IRefEditorHost() = default;
};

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

  explicit CRefTraceEditorDlg(IRefEditorHost& host) : m_host(host) {}

  // Whether the editor may open for the register: transfer mode and a banded
  // trace of 241 points.
  static bool CanEdit(bool transferMode, const CRefRegister* reg);
  // Opens the editor beside parent for reference n's register (only one at a
  // time); null when refused.
  static CRefTraceEditorDlg* Open(CWnd* parent, IRefEditorHost& host, CRefRegister* reg, int n);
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

  IRefEditorHost& m_host;
  static CRefTraceEditorDlg* s_open;
};
