/*
 * The main frame creates the dialog bar, handles the frame's commands and sets the state of menu
 * and bar items through update handlers. Commands leave an entry in the shared log, except showing
 * or hiding the bar. The checked state lives in the application object, so the command and its
 * update handler both go there.
 */
#include "SampleFrame.h"

#include "SampleApp.h"
#include "SampleLog.h"
#include "SampleSheet.h"
#include "SettingsDialog.h"
#include "sample_ids.h"

IMPLEMENT_DYNCREATE(CSampleFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CSampleFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_SAMPLE_FRAMECMD, OnFrameCommand)
  ON_COMMAND(ID_SAMPLE_DISABLED, OnFrameCommand)
  ON_COMMAND(ID_SAMPLE_CHECKED, OnChecked)
  ON_UPDATE_COMMAND_UI(ID_SAMPLE_DISABLED, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI(ID_SAMPLE_CHECKED, OnUpdateChecked)
  ON_UPDATE_COMMAND_UI(ID_SAMPLE_TEXT, OnUpdateText)
  ON_COMMAND(ID_VIEW_BAR, OnViewBar)
  ON_UPDATE_COMMAND_UI(ID_VIEW_BAR, OnUpdateViewBar)
  ON_COMMAND(ID_SAMPLE_SETTINGS, OnSettings)
  ON_COMMAND(ID_SAMPLE_SHEET, OnSheet)
END_MESSAGE_MAP()

int CSampleFrame::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 makes the window's creation fail, here or when the bar cannot be made.
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  if (!m_bar.Create(this, IDD_BAR, CBRS_TOP, ID_BAR_SAMPLE)) return -1;
  // The bar's controls show tool tips and their prompts on the message line
  // (the bar's last static).
  m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
  return 0;
}

void CSampleFrame::OnFrameCommand() { SampleLog().push_back("frame"); }

void CSampleFrame::OnChecked() {
  SampleApp().m_checked = !SampleApp().m_checked;
  SampleLog().push_back("checked");
}

// The item has a command handler, so it would be enabled by default; this handler is what greys
// it, counting each call.
void CSampleFrame::OnUpdateDisabled(CCmdUI* item) {
  ++m_barUpdates;
  item->Enable(FALSE);
}

void CSampleFrame::OnUpdateChecked(CCmdUI* item) { item->SetCheck(SampleApp().m_checked ? 1 : 0); }

void CSampleFrame::OnUpdateText(CCmdUI* item) { item->SetText("New text"); }

// The new state is the opposite of what is visible now; FALSE asks for no delay, so the layout
// follows at once.
void CSampleFrame::OnViewBar() { ShowControlBar(&m_bar, !m_bar.IsWindowVisible(), FALSE); }

void CSampleFrame::OnUpdateViewBar(CCmdUI* item) { item->SetCheck(m_bar.IsWindowVisible()); }

void CSampleFrame::OnSettings() {
  CSettingsDialog dialog(this);
  // Cancel leaves no log entry; after OK the values are read from the dialog object, which
  // outlives its window.
  if (dialog.DoModal() == IDOK)
    SampleLog().push_back("settings level " + std::to_string(dialog.m_level) + " radio " +
                          std::to_string(dialog.m_radio) + " enable " + std::to_string(dialog.m_enable) + " mode " +
                          std::to_string(dialog.m_mode) + " name " + static_cast<LPCTSTR>(dialog.m_name));
}

void CSampleFrame::OnSheet() {
  CSampleSheet sheet(this);
  if (sheet.DoModal() == IDOK) SampleLog().push_back("sheet count " + std::to_string(sheet.m_countPage.m_count));
}
