// Named configurations in the view: load, save, save as, all values to their
// defaults, delete, export and import; after a load the input, the plug-in
// hosts, the meters and both graphs are set up again.
#include "KaView.h"

#include "Graphs.h"
#include "Page1.h"
#include "ViewColors.h"

#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <DeleteConfigDlg.h>
#include <KaAppServices.h>
#include <CConfig.h>
#include <LoadConfigDlg.h>
#include <KaFrameServices.h>
#include <afx/CFrameWnd.h>
#include <SaveConfigAsDlg.h>
#include <afx/CCmdUI.h>
#include <afx/CFileDialog.h>
#include <kainput.h>
#include <message_ids.h>
#include <tqchart.h>
#include <tqlog.h>

namespace {

KaAppServices* App() { return KaApp(); }
KaFrameServices* Frame() { return App()->MainFrame(); }

constexpr char kRegFilter[] = "Registry Files (*.reg) |*.reg|| ";

// Marks the program busy with a modal window for the life of the object.
class ModalBusy {
public:
  ModalBusy() : m_app(App()), m_was(m_app->m_bBusy) { m_app->m_bBusy = 1; }
  ~ModalBusy() { m_app->m_bBusy = m_was; }
  ModalBusy(const ModalBusy&) = delete;
  ModalBusy& operator=(const ModalBusy&) = delete;

private:
  KaAppServices* m_app;
  BOOL m_was;
};

}  // namespace

void CKaView::saveConfiguration() {
  KaAppServices* app = App();
  app->SaveSettings();
  if (app->EqHost()) app->EqHost()->SaveCfg();
  if (app->Switchers()) app->Switchers()->SaveCfg();
}

void CKaView::leaveRunningModes() {
  KaAppServices* app = App();
  // Leaving impulse mode (as its own command does, closing the delay
  // locator's recorder) and stopping the analyzer clear the modal-busy flag;
  // the caller holds it for the whole load, or a refresh would draw with the
  // colour scheme the load is about to replace.
  const BOOL wasBusy = app->m_bBusy;
  if (app->m_bImpulse) OnControlFinder();
  if (app->m_bEqMode) setDeviceMode(0, 0, 1);
  if (app->m_bRunning) OnAnalyzerOnOff();
  app->m_bBusy = wasBusy;
}

void CKaView::reloadHosts(bool reopenDevice) {
  KaAppServices* app = App();
  if (app->EqHost()) {
    CString device, channel;
    app->EqHost()->GetCurrentNames(device, channel);
    app->EqHost()->Close();
    app->EqHost()->LoadCfg();
    if (reopenDevice) app->EqHost()->Open(device, channel);
    app->EqHost()->RebuildDeviceMenu();
  }
  if (app->Switchers()) {
    app->Switchers()->Close();
    app->Switchers()->LoadCfg();
    app->Switchers()->Open();
    app->Switchers()->RebuildSwitcherMenu();
  }
}

void CKaView::applyColorScheme() {
  KaAppServices* app = App();
  CColorScheme* scheme = app->m_pCurrentScheme ? app->m_pCurrentScheme : app->m_pDisplayScheme;
  app->setTraceColors();
  // The frame first: the graphs take its background bitmap. A print job's
  // colours are the graphs' alone: the bars keep the display colours.
  if (KaFrameServices* frame = Frame(); frame && !printing) frame->ApplyColorScheme();
  if (page1) {
    page1->scheme = scheme;
    page1->colors = scheme ? scheme->m_colors : nullptr;
    for (Graphs* g : {page1->graph1, page1->graph2})
      if (g) g->SetColorScheme(scheme);
  }
}

// Load steps 7 to 10: frame, view, grids, redraw.
void CKaView::afterSettingsLoaded(bool meters, bool zoom0, bool modeBars) {
  KaAppServices* app = App();
  KaFrameServices* frame = Frame();
  if (frame) {
    frame->UpdateGeneratorLevelText();
    if (modeBars) frame->ShowModeBars();
  }
  applyColorScheme();
  if (frame) {
    frame->Window().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (meters) {
      frame->SetMeterPeak();
      frame->SetMeterShowValue();
      frame->SetMeterBevels(static_cast<short>(app->m_meterBevel), static_cast<short>(app->m_meterLightBevel));
    }
  }

  ++busy;
  if (page1) page1->Layout(app->GetNumGraphs(), 0);
  newSrFft();
  if (zoom0) {
    app->m_xZoomMin = app->m_zoomMin[0];
    app->m_xZoomMax = app->m_zoomMax[0];
  }
  if (CKaInput* live = app->m_pInputs[0]) live->SetWindowType(app->GetWindowType());
  if (frame)
    frame->SetMeterThresholds(app->m_meterLevel, static_cast<short>(app->m_meterYellow),
                              static_cast<short>(app->m_meterRed));
  newRunMode();
  reactivateRefGroup();

  applyGrids();
  --busy;
  redrawGraphObjects(1, 1);
  app->m_bBusy = 0;
  updateTitle();
  if (frame) frame->UpdateAllControls();
  Update(1);
}

void CKaView::OnFileLoadCfg() {
  KaAppServices* app = App();
  CString name;
  {
    ModalBusy modal;
    CLoadConfigDlg dialog(app->Config(), this);
    if (dialog.DoModal() != IDOK) return;
    name = dialog.m_name;
  }
  _log(128, "CKaView::OnFileLoadCfg \"%s\"\n", static_cast<LPCTSTR>(name));
  app->SaveSettings();
  app->m_bBusy = 1;
  leaveRunningModes();
  app->SelectConfig(name);
  app->LoadSettings();
  app->SetSupportedSrs();
  reloadHosts(true);
  afterSettingsLoaded(true, true, false);
}

void CKaView::OnFileSaveCfg() { saveConfiguration(); }

void CKaView::OnFileSaveCfgAs() {
  KaAppServices* app = App();
  CString name;
  {
    ModalBusy modal;
    CSaveConfigAsDlg dialog(app->Config(), this);
    if (dialog.DoModal() != IDOK) return;
    name = dialog.m_name;
  }
  _log(128, "CKaView::OnFileSaveCfgAs, new name \"%s\"\n", static_cast<LPCTSTR>(name));
  app->SelectConfig(name);
  saveConfiguration();
}

void CKaView::OnFileDefaults() {
  KaAppServices* app = App();
  app->m_bBusy = 1;
  if (app->m_bGenerating) generate(0);
  leaveRunningModes();
  resetCursors(0);
  // The defaults go into the current configuration (in the restore-defaults wizard, the one current when it
  // started, so that what it had saved under a new name keeps the set-up); no other configuration changes.
  const CString target = app->DefaultsConfigName();
  app->SelectConfig("$dummy");
  app->LoadSettings();
  app->SetSupportedSrs();
  if (app->EqHost()) app->EqHost()->LoadCfg();
  if (app->Switchers()) app->Switchers()->LoadCfg();
  app->SelectConfig(target);
  app->m_bDefaultsRestored = 1;
  afterSettingsLoaded(false, false, true);
}

void CKaView::OnFileDeleteCfg() {
  KaAppServices* app = App();
  ModalBusy modal;
  CDeleteConfigDlg dialog(app->Config(), app->GetConfigName(), this);
  dialog.DoModal();
}

void CKaView::OnFileExportCfg() {
  KaAppServices* app = App();
  CString path;
  {
    ModalBusy modal;
    CFileDialog dialog(FALSE, "reg", "*.reg", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kRegFilter, this);
    if (dialog.DoModal() != IDOK) return;
    path = dialog.GetPathName();
  }
  saveConfiguration();
  // The real cause: a file that cannot be created, a full disk, a key that
  // cannot stand in the file.
  CString failure;
  if (!app->Config().ExportConfig(kConfigSection, path, &failure)) {
    CString text;
    text.Format("%s\n\n%s", static_cast<LPCTSTR>(failure), static_cast<LPCTSTR>(path));
    app->AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CKaView::OnFileImportCfg() {
  KaAppServices* app = App();
  CString path;
  {
    ModalBusy modal;
    CFileDialog dialog(TRUE, "reg", "*.reg", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kRegFilter, this);
    if (dialog.DoModal() != IDOK) return;
    path = dialog.GetPathName();
  }
  // A file the import would refuse changes nothing: the program goes on as it was, and the user learns the
  // line and what is wrong in it.
  CString fault;
  if (!app->IsImportableConfig(path, &fault)) {
    _log(1, "CKaView::OnFileImportCfg: \"%s\" refused: %s\n", static_cast<LPCTSTR>(path),
         static_cast<LPCTSTR>(fault));
    app->AppMessageBoxFmt2(kNotASettingsFile, path, fault);
    return;
  }
  app->SaveSettings();
  app->m_bBusy = 1;
  leaveRunningModes();
  // Keys outside the program's own store are skipped by the import itself
  // (and logged there).
  int skipped = 0;
  if (!app->Config().ImportConfig(path, &skipped))
    _log(1, "CKaView::OnFileImportCfg: \"%s\" not imported whole\n", static_cast<LPCTSTR>(path));
  app->SelectConfig(nullptr);
  char name[80];
  app->Config().GetCfgStr("$cfg", "name", kDefaultConfigName, name, sizeof name);
  app->SelectConfig(name);
  app->LoadSettings();
  app->SetSupportedSrs();
  reloadHosts(true);
  afterSettingsLoaded(false, true, false);
  if (skipped > 0) {
    CString text;
    text.Format("%d %s of \"%s\" %s outside the program's settings and %s skipped.", skipped,
                skipped == 1 ? "key" : "keys", static_cast<LPCTSTR>(path), skipped == 1 ? "lies" : "lie",
                skipped == 1 ? "was" : "were");
    app->AppMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
  }
}

void CKaView::OnUpdateConfigLoad(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->IsTimedRunning(1));
}

void CKaView::OnUpdateConfigDelete(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_bRunning && !app->m_bImpulse && !app->m_bEqMode);
}
