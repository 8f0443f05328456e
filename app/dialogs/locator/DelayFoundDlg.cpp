#include "DelayFoundDlg.h"

#include <DelayUnits.h>
#include <KaApp.h>
#include <MainFrame.h>
#include <SchemeSlots.h>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
}  // namespace

BEGIN_MESSAGE_MAP(CDelayFoundDlg, CDialog)
  ON_BN_CLICKED(kRedo, OnRedo)
  ON_BN_CLICKED(kOptions, OnOptions)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CDelayFoundDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CKaApp* app = App();
  CColorScheme* scheme = app ? app->m_pCurrentScheme : nullptr;
  auto* frame = app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
  // Grey faces on a display of few colours or with flat buttons, else the scheme's.
  COLORREF face = RGB(128, 128, 128), text = RGB(255, 255, 255), light = RGB(192, 192, 192);
  if (scheme && !app->m_bLowColorDisplay && scheme->m_buttonType == 1) {
    face = scheme->m_colors[scheme_slot::kButtonShadow];
    text = scheme->m_colors[scheme_slot::kButtonHighlight];
    light = scheme->m_colors[scheme_slot::kButtonLight];
  }
  m_value.SubclassDlgItem(kValue, this);
  m_value.m_lines = 2;  // time and distance
  m_value.m_transparent = 0;
  m_caption.SubclassDlgItem(kCaption, this);
  m_caption.m_transparent = 0;
  const COLORREF dataBkgd = scheme ? scheme->m_colors[scheme_slot::kDataBkgd] : RGB(0, 0, 0);
  const COLORREF labelText = scheme ? scheme->m_colors[scheme_slot::kLabelText] : RGB(255, 255, 255);
  if (frame) {
    frame->SetButtonColors(&m_value, face, light, dataBkgd, dataBkgd, text);
    frame->SetButtonColors(&m_caption, face, light, dataBkgd, dataBkgd, labelText);
    if (scheme)
      frame->SetButtonSchemeColor(&m_value,
                                  scheme->m_colors[app->m_delayChannel != 0 ? scheme_slot::kTrace1 : scheme_slot::kTrace0]);
  }
  const std::string value = app ? DelayDistanceText(m_delay, app->m_speedOfSound, app->m_bUnitsInFeet != 0) : "";
  m_value.SetWindowText(value.c_str());
  m_value.Invalidate();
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
  CKaApp* app = App();
  if (app && app->m_pMainWnd) app->m_pMainWnd->SendMessage(WM_COMMAND, kOptionsCommand, 0);
}

void CDelayFoundDlg::OnDestroy() {
  m_value.UnsubclassWindow();
  m_caption.UnsubclassWindow();
  CDialog::OnDestroy();
}
