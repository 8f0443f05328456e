// System presets in the view: storing the current set-up into a preset,
// applying a preset group by group, the preset label in the title button.
#include "KaView.h"
#include "ViewState.h"

#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <Presets.h>
#include <weighting_curve.h>
#include <KaFrameServices.h>
#include <FrameBarIds.h>
#include <CBarButton.h>
#include <plugins/eq_device.h>
#include <plugins/switcher.h>
#include <tqlog.h>

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

KaAppServices* App() { return KaApp(); }

// The loaded weighting curve of that name ("None" or an unknown name: none).
WeightingCurve* FindWeighting(KaAppServices* app, const CString& name) {
  if (!strcasecmp(name, "None")) return nullptr;
  // Case is ignored and the first match in list order wins. A preset that names a curve no longer
  // loaded therefore applies no weighting instead of failing.
  for (WeightingCurve* c = app->m_pWeightingList; c; c = c->next) {
    std::string curveName;
    c->GetName(curveName);
    if (!strcasecmp(curveName.c_str(), name)) return c;
  }
  return nullptr;
}

// The counterpart of FindWeighting: an empty name is saved as "None", which FindWeighting turns
// back into no curve.
CString WeightingName(KaAppServices* app, int transfer) {
  CString name = app->AppliedWeightingName(transfer);
  return name.IsEmpty() ? CString("None") : name;
}

bool ShowsSpectrumPane(KaAppServices* app, int type) { return app->m_specPane[0] == type || app->m_specPane[1] == type; }

// Null under the linear-transfer option, without a device host or without a current type, so
// callers make one test before they talk to the plug-in.
IEqDevice* OperableDevice(KaAppServices* app) {
  if (app->m_bLinearTransfer || !app->EqHost() || !app->EqHost()->m_pCurrentType) return nullptr;
  return app->EqHost()->m_pCurrentType->device.get();
}

// A whole number in lo..hi written as text, else 0.
int ParseInRange(const char* text, int lo, int hi) {
  if (!text) return 0;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // The number must fill the text apart from spaces or tabs behind it: "12 " gives 12, while
  // "12a", an empty text and an overflowing number give 0. Since 0 also means failure, lo should
  // be above 0.
  if (end == text || (end && *end) || errno || value < lo || value > hi) return 0;
  return static_cast<int>(value);
}

// The switchers of a switcher preset: the main one and the two second ones.
struct SwitcherProgram {
  SwitcherDevice* device = nullptr;
  int input[2] = {};
  int gain[2] = {};
  int micLine[2] = {};
};

// The switcher step: reads every named switcher's program, routes the two
// outputs and writes the programs back; a named switcher that is missing or
// does not answer cancels the whole step.
void SendSwitcherPreset(KaAppServices* app, const SystemPreset& p) {
  if (!app->Switchers()) return;
  // The positions matter: 0 is the main switcher, and 1 and 2 are the second ones, the same
  // numbers that progChanDev uses to name the carrier of an output.
  const CString* names[3] = {&p.progDevice, &p.progSecondName[0], &p.progSecondName[1]};
  SwitcherProgram programs[3];
  for (int i = 0; i < 3; ++i) {
    if (names[i]->IsEmpty()) continue;
    SwitcherDevice* device = app->Switchers()->FindSwitcher(*names[i]);
    if (device && device->type && device->type->switcher &&
        device->type->switcher->GetProgram(device->config, programs[i].input, programs[i].gain, programs[i].micLine,
                                           2) >= 0)
      programs[i].device = device;
    // Nothing has been written at this point, so returning leaves all switchers as they were.
    if (!programs[i].device) {
      _log(1, "CKaView::loadPreset: switcher \"%s\" not found, nothing sent\n", static_cast<LPCTSTR>(*names[i]));
      return;
    }
  }
  if (!programs[0].device) return;
  for (int out = 0; out < 2; ++out) {
    const int carrier = p.progChanDev[out];
    if (carrier == 0) {
      programs[0].input[out] = p.progChannel[out];
      programs[0].gain[out] = p.progGain[out];
      programs[0].micLine[out] = p.progMicLine[out];
    } else if (carrier == 1 || carrier == 2) {
      SwitcherProgram& second = programs[carrier];
      // No switcher was named for this carrier, so the main output keeps the routing that was read
      // from it.
      if (!second.device) continue;
      programs[0].input[out] = p.progSecondIn[carrier - 1];
      programs[0].gain[out] = 0;
      programs[0].micLine[out] = 0;
      const int o = p.progSecondOut[carrier - 1];
      if (o < 0 || o > 1) continue;
      second.input[o] = p.progChannel[out];
      second.gain[o] = p.progGain[out];
      second.micLine[o] = p.progMicLine[out];
    }
  }
  // Programs are written back whole. Outputs the preset did not touch go out with the values read
  // above, so the read must come first.
  for (SwitcherProgram& s : programs)
    if (s.device) s.device->type->switcher->SetProgram(s.device->config, s.input, s.gain, s.micLine, 2);
}

}  // namespace

int CKaView::isSrAvailable(int rate) { return App()->IsSrUsable(rate); }

// Sets the mark and refreshes the title at once, since the mark can add a star or hide the preset
// label.
void CKaView::setPresetModified() {
  App()->m_bPresetModified = 1;
  updateTitle();
}

CString CKaView::PresetTitle() {
  KaAppServices* app = App();
  CString title = app->m_projectName;
  const int n = app->m_currentPreset;
  const bool clearOnChange = app->m_bNoPresetOnModify != 0;
  // With project "Hall" and preset label "Front", the title is "Hall - Front", and "Hall - Front*"
  // once modified. If the label is to vanish on changes, a modified preset shows just "Hall". An
  // index outside the table also gives the bare project name.
  if (app->m_bPresetInTitle && n >= 0 && n < kPresetCount && (!clearOnChange || !app->m_bPresetModified)) {
    title += " - ";
    title += app->Presets()[n].label;
    if (app->m_bPresetModified && !clearOnChange) title += "*";
  }
  return title;
}

void CKaView::updateTitle() {
  auto* frame = App()->MainFrame();
  CBarButton* button = frame ? frame->Control(kTopBar, bar_id::kTitle) : nullptr;
  if (!button || !button->m_hWnd) return;
  const CString title = PresetTitle();
  CString shown;
  button->GetWindowText(shown);
  // The button is repainted only when its text differs, so frequent calls cost no redraw.
  if (shown != title) {
    button->SetWindowText(title);
    button->Invalidate();
  }
}

void CKaView::OnTogglePresetInTitle() {
  KaAppServices* app = App();
  app->m_bPresetInTitle = !app->m_bPresetInTitle;
  updateTitle();
}

// Overwrites preset n with the present settings after the user agrees; an index out of range or
// any answer but Yes changes nothing. The question shows n + 1, because users count from 1.
void CKaView::savePreset(int n) {
  KaAppServices* app = App();
  if (n < 0 || n >= kPresetCount) return;
  SystemPreset& p = app->Presets()[n];
  CString question;
  question.Format("Save current settings in Preset %d?\r\n\r\nLabel = \"%s\"", n + 1, p.label);
  if (app->AppMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;

  app->m_currentPreset = n;
  app->m_bPresetModified = 0;
  // Impulse is tested first, so it wins when transfer mode is reported as well. The codes 2, 1 and
  // 0 are the cases of applyPresetMode.
  p.runMode = app->m_bImpulseChosen ? 2 : app->IsTransferMode() ? 1 : 0;
  // A set keep flag makes loading skip that value. All are cleared, and delayKeep and extKeep
  // below too, so a freshly saved preset restores what was stored.
  for (BOOL& keep : p.keep) keep = 0;

  p.noteId = app->m_bShowPiano;
  p.magThreshold = app->m_atPercent;
  p.showTimeWindow = app->m_bTimeWindowing;
  // Panes are saved as one flag per display type, not by position: panes showing 3 and 1 come back
  // as 1 and 3.
  p.paneRta = ShowsSpectrumPane(app, 1);
  p.paneSpectrograph = ShowsSpectrumPane(app, 2);
  p.paneSplHistory = ShowsSpectrumPane(app, 3);
  p.spectrumScale = app->m_xScale;
  p.averageLevel0 = app->m_average0rta;
  p.averageLevel1 = app->m_average1rta;
  p.shift0 = app->m_shift0;
  p.shift1 = app->m_shift1;
  p.spectrumWeight = WeightingName(app, 0);
  p.fftRta = app->m_fftRta;
  p.srRta = app->m_srRta;
  p.phase = app->m_xferPane[0] == 6 || app->m_xferPane[1] == 6;
  p.transferCohThreshold = static_cast<float>(app->m_cohThreshold);
  p.averageLevelT = app->m_averageT;
  p.averageTypeT = app->m_averageTypeT;
  p.shiftT = app->m_shiftT;
  p.transferWeight = WeightingName(app, 1);
  p.smoothingType = app->m_smoothingType;
  p.swapped = ViewState().flipTransferInputs;
  p.transferShowCoh = app->m_bCohTrace;
  p.fftTransfer = app->m_fftTransfer;
  p.srTransfer = app->m_srTransfer;
  p.impulseView = app->m_yStyle;
  // Keeps the low 16 bits: -1 becomes 65535 here, and the cast to short in applyPresetMode makes
  // it -1 again.
  p.impulseAvg = app->m_impulseFrames & 0xFFFF;
  p.impulseOverlap = app->m_impulseOverlap;
  p.impulseContinuous = ViewState().impulseContinuous;
  p.fftImpulse = app->m_fftImpulse;
  p.srImpulse = app->m_srImpulse;

  p.delayKeep = 0;
  p.delayTime = app->m_delayTime;
  p.delayChannel = app->m_delayChannel;

  p.extKeep = 0;
  // Emptied first, so that no names from an earlier save remain when there is no device host.
  p.eqDev.Empty();
  p.eqChannel.Empty();
  if (app->EqHost()) app->EqHost()->GetCurrentNames(p.eqDev, p.eqChannel);
  p.eqMode = app->m_bEqMode;
  p.eqInverted = app->m_eqInverted;
  // The device is told to store its own preset under the same number, but only while the mode is
  // on and the plug-in may be used. applyPresetDevice recalls it by that number.
  if (app->m_bEqMode)
    if (IEqDevice* device = OperableDevice(app)) device->StorePreset(static_cast<WORD>(n));
  updateTitle();
}

// Applies the preset in four steps: run mode, delay, external device, then MIDI or switcher
// program. Each step has its own condition for being skipped. The warning question comes before
// any change, so answering No leaves the set-up alone.
void CKaView::loadPreset(int n) {
  KaAppServices* app = App();
  if (n < 0 || n >= kPresetCount) return;
  const SystemPreset& p = app->Presets()[n];
  _log(256, "CKaView::loadPreset %d\n", n);
  if (p.warning) {
    CString question;
    question.Format("Load Preset %d?\r\n\r\nLabel = \"%s\"", n + 1, p.label);
    if (app->AppMessageBox(question, MB_YESNO) != IDYES) return;
  }
  app->m_bPresetInTitle = 1;
  app->m_currentPreset = n;

  if (!p.keep[kKeepMode]) applyPresetMode(p);
  applyPresetDelay(p);
  applyPresetDevice(p, n);
  applyPresetProgram(p);

  // Cleared last, because steps such as setDeviceMode set the mark while the preset is being
  // applied.
  app->m_bPresetModified = 0;
  updateTitle();
}

// Works in two passes: first the values for the preset's run mode are stored, then that mode is
// started or restarted, so that it begins with the new values. Values of the other modes are not
// touched.
void CKaView::applyPresetMode(const SystemPreset& p) {
  KaAppServices* app = App();
  const auto& keep = p.keep;
  switch (p.runMode) {
    case 0:
      if (!keep[kKeepNoteId]) app->m_bShowPiano = p.noteId;
      if (!keep[kKeepMagTh]) app->m_atPercent = p.magThreshold;
      if (!keep[kKeepSpectrumScale]) {
        app->m_xScale = p.spectrumScale;
        // Scales 0 and 1 also switch the narrowband RTA on; other scales leave that setting alone.
        if (p.spectrumScale == 0 || p.spectrumScale == 1) app->m_bNarrowbandRta = 1;
      }
      if (!keep[kKeepSpectrumAvg0]) app->m_average0rta = p.averageLevel0;
      if (!keep[kKeepSpectrumAvg1]) app->m_average1rta = p.averageLevel1;
      if (!keep[kKeepSpectrumShift0]) app->m_shift0 = p.shift0;
      if (!keep[kKeepSpectrumShift1]) app->m_shift1 = p.shift1;
      if (!keep[kKeepSpectrumWeight]) app->m_pRtaWeighting = FindWeighting(app, p.spectrumWeight);
      if (!keep[kKeepSpectrumFft]) app->m_fftsize0 = app->m_fftRta = p.fftRta;
      // A rate the present device cannot use is skipped, and the old one stays. When accepted, it
      // goes into both the rate in use and the one remembered for the RTA.
      if (!keep[kKeepSpectrumSr] && isSrAvailable(p.srRta)) app->m_samplerate0 = app->m_srRta = p.srRta;
      break;
    case 1:
      if (!keep[kKeepNoteId]) app->m_bShowPiano = p.noteId;
      if (!keep[kKeepMagTh]) app->m_atPercent = p.magThreshold;
      if (!keep[kKeepShowTimeWin]) app->m_bTimeWindowing = p.showTimeWindow;
      if (!keep[kKeepTransferCohTh]) app->m_cohThreshold = p.transferCohThreshold;
      if (!keep[kKeepTransferAvg]) app->m_averageT = p.averageLevelT;
      if (!keep[kKeepTransferAvgType]) app->m_averageTypeT = p.averageTypeT;
      if (!keep[kKeepTransferShift]) app->m_shiftT = p.shiftT;
      if (!keep[kKeepTransferWeight]) app->m_pTransferWeighting = FindWeighting(app, p.transferWeight);
      if (!keep[kKeepTransferSmooth]) app->m_smoothingType = static_cast<short>(p.smoothingType);
      if (!keep[kKeepTransferSwap]) ViewState().flipTransferInputs = p.swapped ? 1 : 0;
      if (!keep[kKeepTransferShowCoh]) app->m_bCohTrace = p.transferShowCoh;
      if (!keep[kKeepTransferSr] && isSrAvailable(p.srTransfer)) app->m_samplerate0 = app->m_srTransfer = p.srTransfer;
      if (!keep[kKeepTransferFft]) {
        // A size of 0xFFFF is applied only together with the preset's own rate. If the rate is
        // kept or unusable, the old size stays; any other size is applied regardless of the rate.
        if (p.fftTransfer != 0xFFFF)
          app->m_fftsize0 = app->m_fftTransfer = p.fftTransfer;
        else if (!keep[kKeepTransferSr] && isSrAvailable(p.srTransfer))
          app->m_fftsize0 = app->m_fftTransfer = p.fftTransfer;
      }
      break;
    case 2:
      if (!keep[kKeepShowTimeWin]) app->m_bTimeWindowing = p.showTimeWindow;
      if (!keep[kKeepImpulseView]) app->m_yStyle = static_cast<short>(p.impulseView);
      if (!keep[kKeepImpulseAvg]) app->m_impulseFrames = static_cast<short>(p.impulseAvg);
      if (!keep[kKeepImpulseOvr]) app->m_impulseOverlap = p.impulseOverlap;
      if (!keep[kKeepImpulseContinuous]) ViewState().impulseContinuous = p.impulseContinuous ? 1 : 0;
      // Unlike the other two modes, only the impulse values are stored here, not the size and rate
      // in use.
      if (!keep[kKeepImpulseFft]) app->m_fftImpulse = p.fftImpulse;
      if (!keep[kKeepImpulseSr] && isSrAvailable(p.srImpulse)) app->m_srImpulse = p.srImpulse;
      break;
    default:
      _log(1, "CKaView::loadPreset: run mode %d unknown\n", p.runMode);
      // An unknown mode stores nothing and starts nothing, but loadPreset still goes on with the
      // delay, device and program steps.
      return;
  }

  if (p.runMode == 0) {
    if (!keep[kKeepSpectrumDisplay]) {
      // The flags are packed from the front: spectrograph and SPL history without RTA give 2, 3,
      // 0, so the panes show 2 and 3. With all three set, the third finds no pane; with one, the
      // second pane gets 0.
      BYTE wanted[3] = {};
      int count = 0;
      if (p.paneRta) wanted[count++] = 1;
      if (p.paneSpectrograph) wanted[count++] = 2;
      if (p.paneSplHistory) wanted[count++] = 3;
      app->m_specPane[0] = wanted[0];
      app->m_specPane[1] = wanted[1];
      // The chart library is told of the new panes before the RTA is started.
      app->m_pPeers->RtaDrawingStatus(wanted[0], wanted[1], 0);
    }
    OnControlRta();
  } else if (p.runMode == 1) {
    app->m_xferPane[0] = 5;
    // When transfer mode is already on, the run is restarted for the new values to take hold;
    // otherwise the command switches to it.
    if (app->IsTransferMode()) {
      newRunMode();
    } else {
      OnControlTransfer();
    }
    if (!keep[kKeepTransferDisplay]) {
      // Phase can only be toggled, so a shown phase is first switched off and then on again if the
      // preset wants it. The result is p.phase whatever was shown before.
      if (app->ShowsPhase()) togglePhase();
      if (p.phase) togglePhase();
    }
  } else {
    OnImpulseCommand();
  }
}

void CKaView::applyPresetDelay(const SystemPreset& p) {
  KaAppServices* app = App();
  if (p.delayKeep) return;
  // A stored channel of -1 leaves the delay channel unchanged.
  if (p.delayChannel != -1) app->m_delayChannel = p.delayChannel;
  // Locating takes precedence: the delay finder runs and the stored time is ignored. Otherwise 0
  // to 750 are accepted, both ends included; 750.5, a negative time or a NaN is logged and the old
  // delay stays.
  if (p.delayLocate) {
    app->m_locateSet = 1;
    doQuickFinder();
  } else if (p.delayTime >= 0.0f && p.delayTime <= 750.0f) {
    app->m_delayTime = p.delayTime;
  } else {
    _log(1, "CKaView::loadPreset: delay %f out of range, not applied\n", static_cast<double>(p.delayTime));
  }
  // Outside impulse mode the analysis is set up again, even if the time was refused, since the
  // channel may have changed.
  if (app->m_bImpulse)
    app->m_pPeers->RefreshBarControls();
  else
    newSrFft();
}

void CKaView::applyPresetDevice(const SystemPreset& p, int n) {
  KaAppServices* app = App();
  if (p.extKeep || !app->EqHost()) return;
  app->m_eqInverted = p.eqInverted;
  // The device is chosen before RecallPreset, so that the recall goes to the preset's device and
  // not to the previous one.
  app->EqHost()->SetDevice(p.eqDev, p.eqChannel);
  app->CheckBandWindow();
  // Recall applies when the mode was already on. If the preset turns it on, setDeviceMode asks the
  // device for its id instead, and if both modes agree, setDeviceMode is not called.
  if (p.eqMode && app->m_bEqMode)
    if (IEqDevice* device = OperableDevice(app)) device->RecallPreset(static_cast<WORD>(n));
  if (p.eqMode && !app->m_bEqMode)
    setDeviceMode(1, 1, 1);
  else if (!p.eqMode && app->m_bEqMode)
    setDeviceMode(0, 0, 1);
}

void CKaView::applyPresetProgram(const SystemPreset& p) {
  KaAppServices* app = App();
  // Mode 1 sends a MIDI program change and mode 2 a switcher program; any other value sends
  // nothing.
  if (p.progSendMode == 1) {
    // Only a channel 1..16 and a program 1..128 make a program change; any
    // other byte would be a status or reset message on the MIDI line.
    const int program = ParseInRange(p.spcProgram, 1, 128);
    // ParseInRange returns 0 for text that is no number from 1 to 128, so a zero program is a
    // refusal, not program 0.
    if (p.pcChannel < 1 || p.pcChannel > 16 || !program) {
      _log(1, "CKaView::loadPreset: MIDI channel %d or program \"%s\" out of range, nothing sent\n", p.pcChannel,
           static_cast<LPCTSTR>(p.spcProgram));
      return;
    }
    // The channel is passed counting from 0, so channel 10 goes out as 9, while the program keeps
    // its 1 to 128 numbering.
    if (app->EqHost()) app->EqHost()->SendProgramChange(p.pcChannel - 1, program);
    if (OperableDevice(app)) {
      // The device's window and the curves on the graphs are refreshed after the program change
      // has been handed over.
      if (auto* frame = app->MainFrame()) frame->SetEqStatus();
      updateDeviceFilters(1);
    }
  } else if (p.progSendMode == 2) {
    SendSwitcherPreset(app, p);
  }
}
