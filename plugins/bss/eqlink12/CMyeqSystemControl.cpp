// The device's side of the System Control dialog: delays, sources, edges,
// limiter, polarity, gain and mutes in the program image, each edit sent as
// its parameter message. Where each field sits, the parameter that carries
// it and its lock bit are the layout's.
#include <CSystemControlDlg.h>
#include <CTabbedControlDlg.h>
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>

#include "CMyeq.h"
#include "value_tables.h"

using namespace dms;

namespace {
// In A, In B, In SUM, In C.
constexpr uint8_t kInputCodes[4] = {32, 33, 64, 35};
// The cast to 16 bits fits the width of a lock mask, so a bit number above 15 would yield 0 and
// match no lock.
uint16_t Bit(int bit) { return static_cast<uint16_t>(1u << bit); }

// Delay counts are stored high byte first whatever the host's byte order: bytes 00 00 01 2C read
// as 1 * 256 + 44 = 300. WriteCount must keep the same order.
uint32_t ReadCount(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
void WriteCount(uint8_t* p, uint32_t count) {
  p[0] = static_cast<uint8_t>(count >> 24);
  p[1] = static_cast<uint8_t>(count >> 16);
  p[2] = static_cast<uint8_t>(count >> 8);
  p[3] = static_cast<uint8_t>(count);
}
// The window edits the DMS 1 image and the images of the builds with a window of their own.
bool Tabbed() { return TabbedSystemControl() != nullptr; }
// A build without its own dialogs counts as having the window; one with dialogs needs a nonzero
// template or a registered tabbed maker.
bool HasWindow() { return !kBuild.dialogs || kBuild.dialogs->systemControlTemplate != 0 || Tabbed(); }
// The output setters and getters below rely on this check before they index a record, so an output
// number outside the layout never reaches the image.
bool ValidOutput(const Program& model, int output) {
  return HasWindow() && output >= 0 && output < model.L().outputs;
}
}  // namespace

namespace dms {
// The static sits inside the function so that it exists on first use, even when another source
// file sets the maker during its own static initialization. It stays null in a build that sets
// none.
TabbedControlMaker& TabbedSystemControl() {
  static TabbedControlMaker maker = nullptr;
  return maker;
}
}  // namespace dms

plugin::SystemControlForm CMyeq::ScForm() const {
  plugin::SystemControlForm form;
  if (const BuildDialogs* d = kBuild.dialogs) {
    form.templateId = d->systemControlTemplate;
    form.limiterFloorDbu = d->limiterFloorDbu;
    form.linkedLimiterMax = d->linkedLimiterMax;
    form.gainLo = d->gainLo;
    form.gainHi = d->gainHi;
    // The list is emptied first so that the build's sources replace the form's own. Null entries
    // are skipped, and the resulting positions are the indices ScSetSource accepts and stores.
    form.sources.clear();
    for (const char* source : d->sources)
      if (source) form.sources.push_back(source);
  }
  form.rows = L().outputs;
  form.firstMinor = L().firstMinor;
  form.sampleRate = L().system.sampleRate;
  // A negative record offset marks a field the layout does not have, so the form hides nothing by
  // value, only by layout.
  form.limiterMode = L().system.limiterMode >= 0;
  form.phase = L().system.phaseParameter != 0 && L().out.phase >= 0;
  form.inputC = L().inputRecords > 3;
  return form;
}

// Returns false and leaves both strings untouched when the build has no text for configuration 0.
// Otherwise a configuration out of range or without a text gets the text of configuration 0 and
// empty pairs.
bool CMyeq::ScConfigurationTexts(int configuration, std::string* config, std::string* pairs) const {
  const BuildDialogs* d = kBuild.dialogs;
  if (!d || !d->configurationTexts[0]) return false;
  const bool known = configuration >= 0 && configuration < kMaxConfigurations && d->configurationTexts[configuration];
  *config = known ? d->configurationTexts[configuration] : d->configurationTexts[0];
  *pairs = known ? d->pairTexts[configuration] : "";
  return true;
}

HRESULT CMyeq::OpenSystemControl() {
  // MFC must look up dialog resources in this library and not in the host, so the state is
  // switched before a window is created.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The tabbed window takes precedence, so a build that registers a maker never reaches the
  // one-page dialog.
  if (Tabbed())
    return m_tabbedControl.Open([this] { return TabbedSystemControl()(*this); },
                                [this](CTabbedControlDlg& dialog) { return dialog.CreateOver(m_mainWindow) && dialog.m_hWnd; });
  if (!HasWindow()) {
    _log(1, "CMyeq::OpenSystemControl: %s has no System Control window\n", m_identity.shortName);
    return -1;
  }
  return m_systemControl.Open([this] { return new CSystemControlDlg(*this); },
                              [](CSystemControlDlg& dialog) { return dialog.CreateWindowFor(); });
}

HRESULT CMyeq::CloseSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  m_tabbedControl.Close();
  return m_systemControl.Close();
}

HRESULT CMyeq::IsSystemControlOpen() { return m_systemControl.IsOpen() == S_OK ? S_OK : m_tabbedControl.IsOpen(); }

// The first taker ends the chain: the panel, then the tabbed window, then the one-page window,
// whose answer is returned as it is.
HRESULT CMyeq::PreTranslateMessage(MSG* message) {
  if (m_panel.TakeDialogKey(message)) return S_OK;
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (m_tabbedControl.PreTranslate(message) == S_OK) return S_OK;
  return m_systemControl.PreTranslate(message);
}

// The byte is written before SelectChannel so that whatever that call reads from the image already
// has the new link state. The value has to be exactly 1 for Program::LinkOn to see a link.
void CMyeq::ScSetLinked(bool on) {
  m_model.image[L().link] = on ? 1 : 0;
  SelectChannel();
  SendParam(2, 1, m_model.image[L().link]);
}

// The limit of 4 protects kInputCodes, which has four entries, and the limit of inputRecords
// protects the image in layouts with fewer inputs.
bool CMyeq::ValidInput(int input) const { return input >= 0 && input < 4 && input < L().inputRecords; }

uint8_t CMyeq::OutputCode(int output) const { return L().ChannelCode(L().firstMinor + output); }

uint32_t CMyeq::ScInputDelay(int input) const {
  if (!ValidInput(input)) return 0;
  return ReadCount(m_model.Input(input));
}

bool CMyeq::ScInputDelayLocked(int input) const {
  if (!ValidInput(input)) return false;
  return m_model.MaskHas(m_model.Input(input), L().inputMask, Bit(L().system.inputDelayBit));
}

void CMyeq::ScSetInputDelay(int input, uint32_t samples) {
  if (!ValidInput(input)) return;
  WriteCount(m_model.Input(input), samples);
  // The sum input has a delay parameter of its own from the layout; the other inputs share
  // parameter 32 and are told apart by the code.
  SendParam(input == kInSum ? L().system.sumDelayParameter : 32, kInputCodes[input], samples);
}

// Hands out the stored table indices, not physical units, apart from the delay in samples and the
// mute flag. An invalid output gets a default-constructed result.
plugin::SystemOutput CMyeq::ScOutput(int output) const {
  plugin::SystemOutput out;
  if (!ValidOutput(m_model, output)) return out;
  const uint8_t* rec = m_model.Output(output);
  const auto& f = L().out;
  out.delay = ReadCount(rec);
  out.source = rec[f.source];
  out.limiter = rec[L().system.limiter];
  out.polarity = rec[f.polarity];
  out.mute = rec[f.mute] != 0;
  out.lowFreq = rec[f.lowerFreq];
  out.highFreq = rec[f.upperFreq];
  out.lowShape = rec[f.lowerShape];
  out.highShape = rec[f.upperShape];
  // The gain goes through the model because it takes one or two bytes, depending on the layout.
  out.gain = m_model.OutputGain(output);
  if (L().system.limiterMode >= 0) out.limiterMode = rec[L().system.limiterMode];
  if (f.phase >= 0) out.phase = rec[f.phase];
  return out;
}

plugin::SystemOutputLocks CMyeq::ScOutputLocks(int output) const {
  plugin::SystemOutputLocks locks;
  if (!ValidOutput(m_model, output)) return locks;
  const uint8_t* rec = m_model.Output(output);
  const auto& b = L().system;
  auto locked = [&](int bit) { return m_model.MaskHas(rec, L().outputMask, Bit(bit)); };
  locks.lowFreq = locked(b.lowFreqBit);
  locks.lowShape = locked(b.lowShapeBit);
  locks.highFreq = locked(b.highFreqBit);
  locks.highShape = locked(b.highShapeBit);
  locks.delay = locked(b.delayBit);
  locks.source = locked(b.sourceBit);
  locks.polarity = locked(b.polarityBit);
  locks.limiter = locked(b.limiterBit);
  locks.gain = locked(b.gainBit);
  // The field is tested before its bit, so a layout without a limiter mode reports it unlocked
  // whatever its lock bit holds. Phase follows the same pattern.
  locks.limiterMode = b.limiterMode >= 0 && locked(b.limiterModeBit);
  locks.phase = b.phaseParameter != 0 && locked(b.phaseBit);
  return locks;
}

// PartnerOf speaks in minor devices, so the output is shifted by firstMinor going in and turned
// back into an output index coming out. The second ValidOutput turns a missing partner into -1.
int CMyeq::ScPartner(int output) const {
  if (!ValidOutput(m_model, output)) return -1;
  const int partner = L().OutputIndex(m_model.PartnerOf(L().firstMinor + output));
  return ValidOutput(m_model, partner) ? partner : -1;
}

void CMyeq::ScSetSource(int output, int source) {
  // The bound comes from the form, so a build with three sources accepts 0 to 2 and ignores 3.
  if (!ValidOutput(m_model, output) || source < 0 || source >= static_cast<int>(ScForm().sources.size())) return;
  m_model.Output(output)[L().out.source] = static_cast<uint8_t>(source);
  SendParam(L().system.sourceParameter, OutputCode(output), static_cast<uint32_t>(source));
}

void CMyeq::ScSetMute(int output, bool mute) {
  if (!ValidOutput(m_model, output)) return;
  m_model.Output(output)[L().out.mute] = mute ? 1 : 0;
  SendParam(L().muteParameter, OutputCode(output), mute ? 1 : 0);
}

void CMyeq::ScSetDelay(int output, uint32_t samples) {
  if (!ValidOutput(m_model, output)) return;
  WriteCount(m_model.Output(output), samples);
  SendParam(L().system.delayParameter, OutputCode(output), samples);
}

// The limiter is a table index from 0 to 150, and other values are dropped, not clamped. The
// linked partner is not touched here, unlike in the edge setters.
void CMyeq::ScSetLimiter(int output, int limiter) {
  if (!ValidOutput(m_model, output) || limiter < 0 || limiter > 150) return;
  m_model.Output(output)[L().system.limiter] = static_cast<uint8_t>(limiter);
  SendParam(L().system.limiterParameter, OutputCode(output), static_cast<uint32_t>(limiter));
}

void CMyeq::ScSetPolarity(int output, int polarity) {
  if (!ValidOutput(m_model, output) || polarity < 0 || polarity > 1) return;
  m_model.Output(output)[L().out.polarity] = static_cast<uint8_t>(polarity);
  SendParam(L().system.polarityParameter, OutputCode(output), static_cast<uint32_t>(polarity));
}

void CMyeq::ScSetLimiterMode(int output, int mode) {
  if (!ValidOutput(m_model, output) || L().system.limiterMode < 0 || mode < 0 || mode > 2) return;
  m_model.Output(output)[L().system.limiterMode] = static_cast<uint8_t>(mode);
  SendParam(L().system.limiterModeParameter, OutputCode(output), static_cast<uint32_t>(mode));
}

void CMyeq::ScSetPhase(int output, int index) {
  if (!ValidOutput(m_model, output) || L().out.phase < 0 || L().system.phaseParameter == 0 || index < 0 || index > 36)
    return;
  m_model.Output(output)[L().out.phase] = static_cast<uint8_t>(index);
  SendParam(L().system.phaseParameter, OutputCode(output), static_cast<uint32_t>(index));
}

// Linked outputs move by the same number of steps and keep their distance. With this edge at 20,
// the partner at 50 and a request for 23, the partner goes to 53; if the upper bound were 52,
// neither would move and nothing would be sent.
void CMyeq::ScSetEdgeFreq(int output, bool high, int index) {
  if (!ValidOutput(m_model, output)) return;
  const int offset = high ? L().out.upperFreq : L().out.lowerFreq;
  // Each edge has its off position at the outer end of its range: the lower edge below the
  // frequencies, the upper edge above them.
  const int lo = high ? kFreqLo : kEdgeLowerOff, hi = high ? L().upperOff : L().freqHi;
  index = std::clamp(index, lo, hi);
  uint8_t* edge = m_model.Output(output) + offset;
  const int partner = ScPartner(output);
  if (partner >= 0) {
    uint8_t* other = m_model.Output(partner) + offset;
    // The difference must be taken while *edge still holds the old index, and after clamping, so
    // the partner follows the step really made.
    const int moved = *other + (index - *edge);
    if (moved < lo || moved > hi) return;  // both or neither
    *other = static_cast<uint8_t>(moved);
  }
  *edge = static_cast<uint8_t>(index);
  const int number = high ? L().upperFreqParameter : L().lowerFreqParameter;
  SendParam(number, OutputCode(output), *edge);
  if (partner >= 0) SendParam(number, OutputCode(partner), m_model.Output(partner)[offset]);
}

// A step past the end of the range is clamped by ScSetEdgeFreq, which makes the difference 0 and
// leaves the partner where it is.
void CMyeq::ScStepEdgeFreq(int output, bool high, bool up) {
  if (!ValidOutput(m_model, output)) return;
  const int index = m_model.Output(output)[high ? L().out.upperFreq : L().out.lowerFreq];
  ScSetEdgeFreq(output, high, index + (up ? 1 : -1));
}

// Unlike the frequency, the shape is copied to the partner outright, so both outputs end up with
// the same one.
void CMyeq::ScSetEdgeShape(int output, bool high, int shape) {
  if (!ValidOutput(m_model, output) || shape < 0 || shape >= static_cast<int>(EdgeShapeNames().size())) return;
  const int offset = high ? L().out.upperShape : L().out.lowerShape;
  const int number = high ? L().upperShapeParameter : L().lowerShapeParameter;
  m_model.Output(output)[offset] = static_cast<uint8_t>(shape);
  SendParam(number, OutputCode(output), static_cast<uint32_t>(shape));
  if (const int partner = ScPartner(output); partner >= 0) {
    m_model.Output(partner)[offset] = static_cast<uint8_t>(shape);
    SendParam(number, OutputCode(partner), static_cast<uint32_t>(shape));
  }
}

void CMyeq::ScSetGain(int output, float db) {
  if (!ValidOutput(m_model, output)) return;
  // The output is the current channel for the moment, as the gain setter works on it.
  const BYTE current = m_minorDevice;
  // Both the swap and the restore are followed by SelectChannel so that the selection matches
  // m_minorDevice. Leaving early between them would keep the wrong channel current.
  m_minorDevice = static_cast<BYTE>(L().firstMinor + output);
  SelectChannel();
  SetOutputGain(db);
  m_minorDevice = current;
  SelectChannel();
}

float CMyeq::ScFreqOfIndex(int index) const { return IndexToFreq(index, L().freqHi); }
int CMyeq::ScIndexOfFreq(float hz) const { return FreqToIndex(hz, L().freqHi); }
int CMyeq::ScEdgeOffLow() const { return kEdgeLowerOff; }
int CMyeq::ScEdgeOffHigh() const { return L().upperOff; }
float CMyeq::ScGainOfIndex(int index) const { return L().outputGain.Value(index); }
int CMyeq::ScIndexOfGain(float db) const { return L().outputGain.Index(db); }
