// The preset commands of the view: loading and storing by key and menu, the
// preset number dialog, the top bar's Load and Store buttons with their popup,
// and the system preset editor.
#include "KaView.h"

#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <PresetDlg.h>
#include <SystemPresetsDlg.h>
#include <afx/CCmdUI.h>
#include <tqlog.h>
#include <win32/user.h>

#include <cstdio>

namespace {

KaAppServices* App() { return KaApp(); }

// One run of consecutive command ids, both ends included, and the zero-based preset index that its
// first id stands for.
struct PresetRange {
  UINT first, last;
  int firstIndex;
};
// Menu and key commands that load or store one preset.
constexpr PresetRange kLoadRanges[] = {{32914, 32917, 0}, {32968, 32973, 4}, {33146, 33154, 10}};
constexpr PresetRange kSaveRanges[] = {{32910, 32913, 0}, {32962, 32966, 4}};

// Turns a command id into a preset index, or -1 when no range holds it. Load id 32970 lies in the
// second range, which starts at 32968 with index 4, so it gives 4 + 2 = 6.
int IndexOf(const PresetRange* ranges, size_t count, UINT id) {
  for (size_t i = 0; i < count; ++i)
    if (id >= ranges[i].first && id <= ranges[i].last) return ranges[i].firstIndex + static_cast<int>(id - ranges[i].first);
  return -1;
}

}  // namespace

void CKaView::OnPresetLoad(UINT id) {
  const int index = IndexOf(kLoadRanges, std::size(kLoadRanges), id);
  if (index < 0) return;
  _log(256, "CKaView::OnPresetLoad%d\n", index + 1);
  loadPreset(index);
}

void CKaView::OnPresetSave(UINT id) {
  const int index = IndexOf(kSaveRanges, std::size(kSaveRanges), id);
  if (index >= 0) savePreset(index);
}

// Asks for a preset number and returns its zero-based index, or -1 on cancel. The dialog counts
// from one, hence the +1 and -1. The choice becomes the current preset before the caller has
// loaded or saved it.
int CKaView::choosePreset(int load) {
  KaAppServices* app = App();
  CPresetDlg dialog(this);
  dialog.m_load = load;
  dialog.m_number = app->m_currentPreset + 1;
  // The earlier flag is put back instead of zero, so a caller that is already busy stays so.
  const BOOL was = app->m_bBusy;
  app->m_bBusy = 1;
  const INT_PTR result = dialog.DoModal();
  app->m_bBusy = was;
  if (result != IDOK) return -1;
  app->m_currentPreset = dialog.m_number - 1;
  return app->m_currentPreset;
}

void CKaView::OnPresetLoadAny() {
  _log(256, "CKaView::OnPresetLoad20\n");
  const int index = choosePreset(1);
  if (index >= 0) loadPreset(index);
}

void CKaView::OnPresetSaveAny() {
  const int index = choosePreset(0);
  if (index >= 0) savePreset(index);
}

void CKaView::OnOptionsPresets() {
  KaAppServices* app = App();
  _log(256, "View::OnOptionsPresets\n");
  const BOOL was = app->m_bBusy;
  app->m_bBusy = 1;
  CSystemPresetsDlg dialog(*App(), this);
  dialog.m_onLoad = [this](int n) { loadPreset(n); };
  dialog.m_onSave = [this](int n) { savePreset(n); };
  dialog.m_onClose = [this] { updateTitle(); };
  // Points at a local object, so it must be cleared as soon as DoModal returns.
  m_presetEditor = &dialog;
  dialog.DoModal();
  m_presetEditor = nullptr;
  app->m_bBusy = was;
}

void CKaView::showPresetPopup(int save) {
  KaAppServices* app = App();
  // Set before the controls are updated, because the check marks of the Load and Store buttons are
  // read from this flag.
  app->m_bPresetButtonsSave = save;
  auto* frame = app->MainFrame();
  if (!frame) return;
  frame->UpdateAllControls();
  POINT at{};
  ::GetCursorPos(&at);
  frame->TrackPresetPopup(at.x, at.y, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
}

void CKaView::OnPresetButtonLoad() { showPresetPopup(0); }
void CKaView::OnPresetButtonStore() { showPresetPopup(1); }

void CKaView::presetFromButtons(int index) {
  KaAppServices* app = App();
  if (index < 0 || index >= kPresetCount) return;
  if (!app->m_bPresetButtonsSave) {
    loadPreset(index);
    return;
  }
  // Storing is a one-time mode: after a save the buttons fall back to loading, while a load leaves
  // the flag as it is.
  savePreset(index);
  app->m_bPresetButtonsSave = 0;
  if (auto* frame = app->MainFrame()) frame->UpdateAllControls();
}

// The popup shows a window of presets: with a base of 10, its third item gives index 12.
void CKaView::OnPresetPopupItem(UINT id) { presetFromButtons(App()->m_presetButtonBase + static_cast<int>(id - kCmdFirstPresetItem)); }

void CKaView::OnPresetPopupAny() {
  const int index = choosePreset(App()->m_bPresetButtonsSave ? 0 : 1);
  if (index >= 0) presetFromButtons(index);
}

void CKaView::OnUpdateUnlessPaused(CCmdUI* ui) { ui->Enable(!App()->m_bPaused); }

void CKaView::OnUpdatePresetButtonLoad(CCmdUI* ui) {
  ui->Enable(!App()->m_bPaused);
  ui->SetCheck(!App()->m_bPresetButtonsSave);
}

void CKaView::OnUpdatePresetButtonStore(CCmdUI* ui) {
  ui->Enable(!App()->m_bPaused);
  ui->SetCheck(App()->m_bPresetButtonsSave != 0);
}
