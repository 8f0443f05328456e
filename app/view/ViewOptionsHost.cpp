/*
 * Gives the options pages access to the application's settings and run state, mostly by forwarding
 * one call to one member. Several answers are references or addresses of live application data, so
 * what a page writes there takes effect without a further call. The view is used only to announce
 * changed devices and to read its swapped-inputs flag through ViewState.
 */
#include "ViewOptionsHost.h"

#include "KaView.h"
#include "ViewState.h"

#include <KaApp.h>
#include <ka_trace.h>
#include <afx/CColorDialog.h>

namespace {
// The SPL read-out options (menu and bar button).
constexpr UINT kCmdSplReadout = 1497;
// Timed measurement types.
constexpr int kTimedRefAverage = 1, kTimedSpectrumLog = 3;
}  // namespace

KaSettings& ViewOptionsHost::Settings() { return m_app; }
int ViewOptionsHost::Message(const char* text, UINT type) { return m_app.AppMessageBox(text, type); }
bool ViewOptionsHost::IsTransferMode() { return m_app.IsTransferMode() != 0; }
bool ViewOptionsHost::IsImpulseMode() { return m_app.m_bImpulse != 0; }
int ViewOptionsHost::MaxHistoryFrames() { return m_app.m_plotWidth; }
float ViewOptionsHost::SplCalibrationOffset() { return m_app.m_engDB; }

void ViewOptionsHost::SupportedRates(long* rates, int* count, int capacity) {
  *count = 0;
  // The last of the eleven rows is left out when it repeats another rate. Unsupported rows are
  // skipped, and filling stops at capacity: with eight places and ten supported rates, the first
  // eight are returned.
  const int entries = m_app.IsOtherSrDuplicate() ? 10 : 11;
  for (int i = 0; i < entries && *count < capacity; ++i)
    if (m_app.m_srTable[i].supported) rates[(*count)++] = m_app.m_srTable[i].rate;
}

// The given colour is preselected and is overwritten only on OK. Custom colours live in the
// application's array, so they are still there at the next call.
bool ViewOptionsHost::PickColor(COLORREF& colour) {
  CColorDialog dialog(colour, CC_RGBINIT);
  dialog.m_cc.lpCustColors = m_app.m_customColors;
  if (dialog.DoModal() != IDOK) return false;
  colour = dialog.GetColor();
  return true;
}

// The SPL read-out options are the program's command of the same name.
void ViewOptionsHost::AdjustSplParameters() {
  // Sent synchronously, so the command has been handled when this returns; without a main window
  // nothing happens.
  if (m_app.m_pMainWnd) m_app.m_pMainWnd->SendMessage(WM_COMMAND, kCmdSplReadout, 0);
}

ColorSchemeState ViewOptionsHost::ColorSchemes() {
  // The list, the count and the scheme pointers are passed by address, so a page can replace them
  // in the application itself.
  return {&m_app.m_pSchemes,        &m_app.m_numSchemes,     m_app.m_displaySchemeName, m_app.m_printSchemeName,
          &m_app.m_pDisplayScheme, &m_app.m_pPrintScheme, &m_app.m_pCurrentScheme};
}

void ViewOptionsHost::ForgetStoredScheme(const char* name) { m_app.m_config.RemoveColorScheme(name); }
const char* ViewOptionsHost::ProgramFolder() { return m_app.ProgramFolder(); }

bool ViewOptionsHost::ShowsRta() { return m_app.ShowsRta() != 0; }
bool ViewOptionsHost::TransferInputsSwapped() { return ViewState().flipTransferInputs != 0; }
bool ViewOptionsHost::TimedAverageRunning() { return m_app.IsTimedRunning(kTimedRefAverage) != 0; }
bool ViewOptionsHost::SpectrumLogBusy(int channel) {
  return m_app.IsTimedActive(kTimedSpectrumLog) && m_app.m_liveChannel == channel;
}
// The mode is looked at when this is called. A reference kept across a mode change still leads to
// the earlier mode's rate, so fetch it anew.
LONG& ViewOptionsHost::ModeRate() { return m_app.IsTransferMode() ? m_app.m_srTransfer : *m_app.GetRtaSrPtr(); }

float ViewOptionsHost::LiveOffset(int channel) {
  // The channel indexes the array unchecked and must be valid. A channel without a trace reads as
  // offset 0, and setting its offset is ignored.
  const CKaTrace* trace = m_app.m_pTraces[channel];
  return trace ? trace->offset : 0.0f;
}
void ViewOptionsHost::SetLiveOffset(int channel, float offset) {
  if (CKaTrace* trace = m_app.m_pTraces[channel]) trace->offset = offset;
}
void ViewOptionsHost::SetAverage(int channel, int code) { m_app.SetAverage(channel, code); }
// Only the rate and size in use are stored; the values remembered for each mode stay as they are,
// and no restart happens here.
void ViewOptionsHost::SetAnalysis(long rate, int fftSize) {
  m_app.m_samplerate0 = rate;
  m_app.m_fftsize0 = fftSize;
}
COLORREF ViewOptionsHost::SchemeColor(int slot) {
  // The current scheme goes first and the display scheme stands in for it. With neither, or with a
  // slot out of range, the colour is 0, which is black.
  const CColorScheme* scheme = m_app.m_pCurrentScheme ? m_app.m_pCurrentScheme : m_app.m_pDisplayScheme;
  return scheme && slot >= 0 && slot < kSchemeColors ? scheme->m_colors[slot] : 0;
}

// Kind 0 is wave input, 1 is wave output, and any other value resolves the MIDI devices.
void ViewOptionsHost::ResolveDevice(int kind) {
  if (kind == 0)
    m_app.ResolveWaveInDevice();
  else if (kind == 1)
    m_app.ResolveWaveOutDevice();
  else
    m_app.ResolveMidiDevices();
}
void ViewOptionsHost::DevicesChanged() { m_view.devicesChanged(); }
int& ViewOptionsHost::InputBits() { return *m_app.GetInputBitsPtr(); }
void ViewOptionsHost::SampleSizes(bool output, int bits[5], int supported[5]) {
  const auto& table = output ? m_app.m_outBitsTable : m_app.m_inBitsTable;
  for (int i = 0; i < 5; ++i) {
    // These tables share the row type of the sample rates, so the bit count is found in the field
    // named rate.
    bits[i] = static_cast<int>(table[i].rate);
    supported[i] = table[i].supported;
  }
}
