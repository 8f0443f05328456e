// The signal generator commands: on and off with the chosen signal, the
// level arrows (handed to the frame) and the output's returned buffers.
#include <afx/CCmdUI.h>
#include <tqlog.h>

#include <cstdio>

#include "KaView.h"
#include "GeneratorSetup.h"

#include <CBarButton.h>
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <afx/CWinApp.h>
#include <KaFrameServices.h>
#include <wave_out.h>

namespace {

KaAppServices* App() { return KaApp(); }

// The fixed-points-per-octave analysis works on frames of 32768 samples: a
// periodic signal for it repeats with that length.
constexpr LONG kFppoFftSize = 0xFFFF;
constexpr LONG kFppoFrame = 32768;

// Opens the chosen signal on the output; false after its message.
bool OpenSignal(KaAppServices& app, HWND window, const AudioFormat& format, LONG fftSize) {
  CWaveOut& out = app.WaveOut();
  const long period = fftSize == kFppoFftSize ? kFppoFrame : fftSize;
  const char* log = nullptr;
  const char* message = nullptr;
  switch (app.m_genType) {
    case 0:
      if (out.openPinkNoise(window, &format, float(app.m_pinkLevel))) return true;
      log = "View::generate, can't openPink \n", message = "Error generating pink noise.";
      break;
    case 1:
      if (out.openTone(window, &format, app.m_toneFrequency, app.m_toneLevel)) return true;
      log = "View::generate, can't openTone \n", message = "Error generating tone signal.";
      break;
    case 2: {
      const double f[2] = {app.m_distortFrequency1, app.m_distortFrequency2};
      const double l[2] = {app.m_distortLevel1, app.m_distortLevel2};
      if (out.openDistortion(window, &format, f, l)) return true;
      log = "View::generate, can't openDistortion \n", message = "Error generating two tone signal.";
      break;
    }
    case 3: {
      if (out.open(window, app.m_loopFile, 0x80000, 4, 0)) {
        AudioFormat file;
        out.getFormat(&file);
        if (file.SampleRate() == format.SampleRate() && file.ContainerBits() == format.ContainerBits() &&
            file.ValidBits() == format.ValidBits())
          return true;
        _log(1, "View::generate, file format doesn't match current format\n");
        app.AppMessageBox("The signal file must have the same sample rate and bits per sample as the current settings.",
                          0);
        return false;
      }
      _log(1, "View::generate, can't openFile \n");
      if (!app.m_loopFile[0]) {
        app.AppMessageBox("Please specify a wave file.", 0);
      } else {
        char text[600];
        std::snprintf(text, sizeof text, "The file \"%s\" is not a valid wave file.", app.m_loopFile);
        app.AppMessageBox(text, 0);
      }
      return false;
    }
    case 4:
      if (out.openSyncNoise(window, &format, float(app.m_pinkSyncLevel), period, 1)) return true;
      log = "View::generate, can't openSyncNoise Pink\n", message = "Error generating pink sync.";
      break;
    case 5:
      if (out.openSyncSweep(window, &format, float(app.m_pinkSweepLevel), period, 1)) return true;
      log = "View::generate, can't openSyncSweep Pink\n", message = "Error generating pink sweep.";
      break;
    case 6:
      if (out.openSyncNoise(window, &format, float(app.m_redSyncLevel), period, 0)) return true;
      log = "View::generate, can't openSyncNoise Red\n", message = "Error generating red sync.";
      break;
    case 7:
      if (out.openSyncSweep(window, &format, float(app.m_redSweepLevel), period, 0)) return true;
      log = "View::generate, can't openSyncSweep Red\n", message = "Error generating red sweep.";
      break;
    default:
      app.AppMessageBox("Signal type not yet implemented.", 0);
      return false;
  }
  _log(1, "%s", log);
  app.AppMessageBox(message, 0);
  return false;
}

// What a start of the generator takes now: the analysis's rate and size (the
// locator's in impulse mode) and the output's sample format.
struct GeneratorSetup {
  LONG sampleRate;
  LONG fftSize;
  AudioFormat format;
};

GeneratorSetup CurrentSetup(KaAppServices& app) {
  const bool impulse = app.m_bImpulse != 0;
  GeneratorSetup setup{impulse ? app.GetLocateSR() : app.m_samplerate0, impulse ? app.GetLocateFFT() : app.m_fftsize0,
                       {}};
  makeWaveFormat(static_cast<uint32_t>(setup.sampleRate), 2, static_cast<uint16_t>(app.m_outBits), &setup.format);
  return setup;
}

// Starts the chosen signal, on an output closed first (a start while it
// plays is a restart); every failure leaves the output closed and the
// running flag 0.
void StartGenerator(KaAppServices& app, HWND window) {
  CWaveOut& out = app.WaveOut();
  out.close();
  app.m_bGenerating = 0;
  const GeneratorSetup setup = CurrentSetup(app);
  app.m_genSampleRate = setup.sampleRate;
  app.m_genFftSize = setup.fftSize;
  const AudioFormat& format = setup.format;
  if (!OpenSignal(app, window, format, app.m_genFftSize)) {
    out.close();
    return;
  }
  if (!app.ResolveWaveOutDevice()) {
    _log(1, "View::generate, can't find any output devices\n");
    out.close();
    return;
  }
  if (!out.openDevice(static_cast<UINT>(app.WaveOutDeviceId()), app.m_bWaveOldFormat)) {
    _log(1, "View::generate, can't open output device\n");
    app.AppMessageBox("No wave output device available.", 0);
    out.close();
    return;
  }
  app.m_bGenerating = 1;
  app.m_pPeers->RefreshBarControls();
  if (!out.play(0)) {
    app.m_bGenerating = 0;
    _log(1, "View::generate, can't play\n");
    app.AppMessageBox("Error playing signal file.", 0);
    out.close();
  }
}

}  // namespace

bool GeneratorPlaysCurrentSetup(KaAppServices& app) {
  if (!app.m_bGenerating) return false;
  const GeneratorSetup setup = CurrentSetup(app);
  AudioFormat playing;
  return setup.sampleRate == app.m_genSampleRate && setup.fftSize == app.m_genFftSize &&
         app.WaveOut().getFormat(&playing) && playing.SampleRate() == setup.format.SampleRate() &&
         playing.ContainerBits() == setup.format.ContainerBits() && playing.ValidBits() == setup.format.ValidBits();
}

void CKaView::generate(int on) {
  KaAppServices* app = App();
  if (!app) return;
  if (on) {
    StartGenerator(*app, GetSafeHwnd());
  } else {
    app->WaveOut().close();
    app->m_bGenerating = 0;
  }
  app->m_pPeers->RefreshBarControls();
  refreshGeneratorOptions();
}

void CKaView::OnGenerate() {
  KaAppServices* app = App();
  if (!app || (app->m_pPeers->IsDelayFinderRunning() && !app->m_bGenerating)) return;
  generate(!app->m_bGenerating);
}

void CKaView::OnUpdateGenerate(CCmdUI* ui) {
  KaAppServices* app = App();
  // A delay recording takes the output only while no signal plays. (The live
  // input never plays a wave file here, the other case that disables it.)
  ui->Enable(!(app->m_pPeers->IsDelayFinderRunning() && !app->m_bGenerating));
  const int on = app->m_bGenerating != 0;
  ui->SetCheck(on);
  // The bar's "Gen" lamp is repainted only when the running state changed.
  if (auto* lamp = dynamic_cast<CBarButton*>(ui->m_pOther)) lamp->SetLit(on != 0);
}

void CKaView::OnGeneratorLevelUp() {
  if (auto* frame = App()->MainFrame()) frame->StepGeneratorLevel(1);
}

void CKaView::OnGeneratorLevelDown() {
  if (auto* frame = App()->MainFrame()) frame->StepGeneratorLevel(0);
}

// A buffer of the generator came back: refilled and written again while the
// signal goes on. (Were the live input playing a wave file, the end of the
// output would stop the analyzer; the live input has no file playback.)
LRESULT CKaView::OnWaveOutDone(WPARAM wParam, LPARAM lParam) {
  KaAppServices* app = App();
  if (!app) return 0;
  int flags = 0;
  long frames = 0;
  app->WaveOut().OnWOMDone(reinterpret_cast<HWAVEOUT>(wParam), reinterpret_cast<WAVEHDR*>(lParam), &flags, &frames);
  return 0;
}
