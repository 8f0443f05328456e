// The Generate Options window of the view, and the view's modeless windows
// closed when the settings are loaded anew.
#include <afx/CCmdUI.h>

#include "KaView.h"
#include "ViewAppPeers.h"

#include <CompareDelaysDlg.h>
#include <GenOptions.h>
#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <WaveLoadDlg.h>

namespace {
KaAppServices* App() { return KaApp(); }

// What the window reads and changes: the application's "generate" settings,
// the view's generator switch and the frame's level read-out.
class ViewGenOptionsHost : public IGenOptionsHost {
public:
  // The window gets pointers to the application's own fields, not copies, so whatever it writes
  // through them is the setting the next generator start reads. The loop file goes as a buffer
  // with its size, which bounds what may be written there.
  GeneratorValues Values() override {
    KaAppServices& a = *App();
    GeneratorValues v;
    v.type = &a.m_genType;
    v.toneFrequency = &a.m_toneFrequency;
    v.toneLevel = &a.m_toneLevel;
    v.distortFrequency1 = &a.m_distortFrequency1;
    v.distortLevel1 = &a.m_distortLevel1;
    v.distortFrequency2 = &a.m_distortFrequency2;
    v.distortLevel2 = &a.m_distortLevel2;
    v.pinkLevel = &a.m_pinkLevel;
    v.pinkSyncLevel = &a.m_pinkSyncLevel;
    v.pinkSweepLevel = &a.m_pinkSweepLevel;
    v.redSyncLevel = &a.m_redSyncLevel;
    v.redSweepLevel = &a.m_redSweepLevel;
    v.loopFile = a.m_loopFile;
    v.loopFileSize = sizeof a.m_loopFile;
    v.windowRect = &a.m_rectGenerate;
    return v;
  }
  // The order decides: impulse mode wins over the transfer and spectrum tests, and
  // fixed-points-per-octave counts only within transfer mode.
  SignalSet Signals() override {
    KaAppServices& a = *App();
    if (a.IsImpulseSelected()) return kImpulse;
    if (a.IsTransferMode() && a.IsTransferFppo()) return kFppo;
    return a.IsSpectrumMode() ? kSpectrum : kTransfer;
  }
  bool Running() override { return App()->m_bGenerating != 0; }
  // Half the rate that a start would use now, the locator's in impulse mode. The halving is done
  // on integers before the cast: 48000 gives 24000, 11025 gives 5512.
  double Nyquist() override {
    KaAppServices& a = *App();
    return static_cast<double>((a.m_bImpulse ? a.GetLocateSR() : a.m_samplerate0) / 2);
  }
  void Switch(int on) override {
    if (CKaView* view = CKaView::GetView()) view->generate(on);
  }
  void ShowAndApplyLevel(int restart) override {
    if (auto* frame = App()->MainFrame()) {
      frame->UpdateGeneratorLevelText();
      frame->ApplyGeneratorLevel(restart);
    }
  }
  bool ChooseWaveFile(CWnd* parent, const char* title, const char* startPath, CString* path) override {
    KaAppServices& a = *App();
    a.m_bBusy = 1;
    // The leading :: is needed: without it the name would find this method and call itself
    // forever.
    const bool chosen = ::ChooseWaveFile(parent, title, startPath, path);
    a.m_bBusy = 0;
    return chosen;
  }
  // Clearing the view's pointer lets the next options command build a new window instead of
  // focusing the old one.
  void Closed() override {
    if (CKaView* view = CKaView::GetView()) view->m_genOptions = nullptr;
  }
} s_genOptionsHost;
}  // namespace

void CKaView::OnGeneratorOptions() {
  if (m_genOptions) {
    m_genOptions->SetFocus();
    return;
  }
  auto* dialog = new CGenOptions(s_genOptionsHost);
  m_genOptions = dialog;
  // The pointer is already set while Create runs. On failure it is cleared before the delete, so
  // no later command or refresh reaches a freed window.
  if (!dialog->Create(CGenOptions::IDD, nullptr)) {
    m_genOptions = nullptr;
    delete dialog;
  }
}

// The input here is always the sound card (no wave file plays as the input).
void CKaView::OnUpdateGeneratorOptions(CCmdUI* ui) { ui->Enable(TRUE); }

// generate() ends here for every start and stop, including those the window itself asked for
// through Switch().
void CKaView::refreshGeneratorOptions() {
  if (m_genOptions) m_genOptions->UpdateControls();
}

void ViewAppPeers::DestroyModelessWindows() {
  if (CKaView* view = CKaView::GetView()) {
    if (view->m_compareDelays) view->m_compareDelays->DestroyWindow();
    if (view->m_genOptions) view->m_genOptions->DestroyWindow();
  }
  // The base class's part runs even when there is no view.
  CKaAppPeers::DestroyModelessWindows();
}
