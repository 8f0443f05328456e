/*
 * Shows a measured delay in two subclassed label controls and reports the answer through the
 * dialog result and m_redo. The caller's fields are read once, while the dialog initialises, so
 * they must be set before DoModal. Redo and Cancel both end with IDCANCEL and differ only in
 * m_redo.
 */
#include "DelayFoundDlg.h"

#include "DelayUnits.h"

namespace {
void Colour(CBarButton& label, COLORREF shadow, COLORREF highlight, COLORREF back, COLORREF text) {
  label.m_bevelDark = shadow;
  label.m_bevelLight = highlight;
  label.m_background = label.m_shadeTop = label.m_shadeBottom = back;
  label.m_textColor = text;
  label.m_faceRect = RECT{-1, -1, -1, -1};
}
}  // namespace

BEGIN_MESSAGE_MAP(CDelayFoundDlg, CDialog)
  ON_BN_CLICKED(kRedo, OnRedo)
  ON_BN_CLICKED(kOptions, OnOptions)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CDelayFoundDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_value.SubclassDlgItem(kValue, this);
  m_value.m_lines = 2;  // time and distance
  m_value.m_transparent = 0;
  m_caption.SubclassDlgItem(kCaption, this);
  m_caption.m_transparent = 0;
  Colour(m_value, m_look.shadow, m_look.highlight, m_look.valueBack, m_look.valueText);
  Colour(m_caption, m_look.shadow, m_look.highlight, m_look.captionBack, m_look.captionText);
  m_value.SetWindowText(DelayDistanceText(m_delay, m_speedOfSound, m_feet).c_str());
  m_value.Invalidate();
  m_caption.Invalidate();
  return TRUE;
}

void CDelayFoundDlg::OnCancel() {
  m_redo = 0;
  EndDialog(IDCANCEL);
}

void CDelayFoundDlg::OnRedo() {
  m_redo = 1;
  EndDialog(IDCANCEL);
}

void CDelayFoundDlg::OnOptions() {
  // Calling an empty std::function throws, so without a callback the button does nothing.
  if (m_onOptions) m_onOptions();
}

void CDelayFoundDlg::OnDestroy() {
  // The labels are members and outlive the window, so they let go of their controls here.
  m_value.UnsubclassWindow();
  m_caption.UnsubclassWindow();
  CDialog::OnDestroy();
}
