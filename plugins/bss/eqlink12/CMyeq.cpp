// The device object's life: construction, configuration string, opening and
// closing, the timers of the conversation, settings.
#include "CMyeq.h"

#include <CConfig.h>
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dialog_ids.h>
#include <tick_timers.h>

using namespace dms;

// Runs the device object from configuration string to closing and keeps the conversation with the
// unit alive. OpenDevice parses the string, allocates the message buffers, opens the serial or
// host transport, selects a channel and sends an ID request. From then on OnTimer drives
// everything: it takes serial input and runs down the response and poll timers. Answers that fail
// to come are counted in MissAnswer, which finally gives the unit up as lost. Close undoes the
// opening and also cleans up after one that failed halfway.
CMyeq::CMyeq()
    : ConnectedDevice(kBuild.names, "<No Program>"),
      m_model(L()),
      m_received(L()),
      m_reference(L()),
      m_unitProgram(L()),
      m_panel(*this, kBuild.dialogs ? kBuild.dialogs->panelTemplate : IDD_EQ_PANEL,
              kBuild.dialogs ? kBuild.dialogs->windowTemplate : IDD_EQ_WINDOW) {
  // SelectChannel below works from the minor device and the model, so both have to be set before
  // it runs.
  m_minorDevice = static_cast<BYTE>(L().firstMinor);
  m_model.Reset();
  m_model.Unlock();
  m_unitProgram = m_model;
  m_lastSend = GetTickCount();
  SelectChannel();
}

CMyeq::~CMyeq() {
  Close();
  m_panel.Destroy();
}

// Accepts an optional "COM d, " with a one-digit port, then "MIDI n, " and a configuration name of
// this layout. "COM 2, MIDI 3, Mono" gives port 2 and channel 2, counted from zero. The MIDI
// channel and configuration change only when the whole text is valid; the serial fields may
// already have changed on failure.
bool CMyeq::ParseConfig(const char* text) {
  if (!text) return false;
  m_serial = false;
  if (std::strncmp(text, "COM ", 4) == 0) {
    const char digit[2] = {text[4], 0};
    m_comPort = std::atoi(digit);
    m_serial = true;
    // Tested in order, so that a short text is never read past its terminator.
    if (!text[4] || !text[5] || !text[6]) return false;
    if (text[5] != ',' || text[6] != ' ') return false;
    text += 7;
  }
  if (std::strncmp(text, "MIDI ", 5) != 0) return false;
  text += 5;
  const char* comma = std::strchr(text, ',');
  if (!comma || comma == text) return false;
  // atoi would also take a sign or leading blanks and ignore trailing characters, so only digits
  // are let through.
  for (const char* p = text; p < comma; ++p)
    if (*p < '0' || *p > '9') return false;
  const int channel = std::atoi(text);
  if (channel < 1 || channel > 16 || comma[1] != ' ') return false;
  for (int configuration = 0; configuration < L().configurations; ++configuration) {
    if (std::strcmp(comma + 2, L().ConfigurationName(configuration)) == 0) {
      m_midiChannel = static_cast<uint8_t>(channel - 1);
      m_model.image[L().configuration] = static_cast<uint8_t>(configuration);
      return true;
    }
  }
  return false;
}

std::string CMyeq::WriteConfig() const {
  char text[64];
  int n = 0;
  if (m_serial) n = std::snprintf(text, sizeof text, "COM %d, ", m_comPort);
  const char* name = L().ConfigurationName(m_model.Configuration());
  std::snprintf(text + n, sizeof text - n, "MIDI %d, %s", m_midiChannel + 1, name ? name : "Mono");
  return text;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  if (!ParseConfig(config) && !ParseConfig(kDefaultConfig)) return -1;
  if (!AllocateBuffers()) {
    Close();
    return -1;
  }
  m_link.SetHost(m_host, m_cookie);
  ReopenTransport();
  // An id this unit does not have, such as 0 where channels start at 1, falls back to the first
  // channel.
  if (SetMinorDevice(static_cast<BYTE>(minorId)) != S_OK && SetMinorDevice(FirstMinorDevice()) != S_OK) {
    Close();
    return -1;
  }
  RetitlePanels();
  if (kBuild.crossoverWarning) ShowCrossoverWarning();
  SendIdRequest();
  return S_OK;
}

HRESULT CMyeq::Connect(const char* config) {
  if (!ParseConfig(config)) ParseConfig(kDefaultConfig);
  ReopenTransport();
  m_programPending = true;
  SendIdRequest();
  return S_OK;
}

void CMyeq::ModeChanged() {
  if (Online()) SendIdRequest();
}

void CMyeq::ReopenTransport() {
  m_link.SetHost(m_host, m_cookie);
  if (m_serial) {
    m_programPending = true;
    m_link.UseSerial(m_comPort, kLineSettings);
  } else {
    m_link.UseHost();
  }
}

// Stops at the first block that fails and leaves the earlier ones allocated; OpenDevice then calls
// Close, which frees them.
bool CMyeq::AllocateBuffers() {
  // The program buffer holds the largest dump the model can hold.
  if (!m_requestBlock.Allocate(bss::kRequestSize) || !m_programBlock.Allocate(kBuild.Dump().MaxSize())) return false;
  for (auto& block : m_ring)
    if (!block.Allocate(bss::kMaxParameterSize)) return false;
  return true;
}

void CMyeq::FreeBuffers() {
  m_requestBlock.Free();
  m_programBlock.Free();
  for (auto& block : m_ring) block.Free();
}

void CMyeq::StopRequests() {
  m_requestPending = false;
  m_awaitingAnswer = false;
  m_responseTimer = 0;
  m_pollTimer = 0;
  m_referenceOnNext = 0;
}

// Requests are cancelled and the link closed before the buffers go, so that neither outlives the
// memory it works with. It can run more than once, as the destructor calls it again.
HRESULT CMyeq::Close() {
  CloseSystemControl();
  CancelRequests();
  m_link.Close();
  FreeBuffers();
  return S_OK;
}

void CMyeq::ReadUnitProgram() {
  SendProgramRequest(0);
}

HRESULT CMyeq::IsDetected() { return Detected() ? S_OK : -1; }

std::string CMyeq::ProgramName(bool* changed) const {
  *changed = false;
  if (!Detected()) return {};
  *changed = m_modified;
  return m_programName;
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  // A tick that arrives while another is still being handled is dropped.
  const plugin::TickGuard tick(m_inTimer);
  if (!tick.Entered()) return S_OK;
  const int elapsed = static_cast<int>(elapsedMs & 0xFFFF);
  std::vector<uint8_t> message;
  // Input is taken before the timers run down, so an answer that arrives in this tick is handled
  // before its timeout can be.
  if (m_serial && m_link.PollSerial(&message)) TakeMessage(message.data(), message.size());
  if (plugin::RunOut(m_responseTimer, elapsed)) ResponseTimeout();
  if (plugin::RunOut(m_pollTimer, elapsed)) Poll();
  return S_OK;
}

void CMyeq::ResponseTimeout() {
  _log(128, "CMyeq::Timeout:\n");
  m_responseTimer = 0;
  if (IsActive() != S_OK) return;
  ClearRequest();
  // A timeout counts as a missed answer only if one was awaited.
  if (!m_awaitingAnswer) return;
  m_awaitingAnswer = false;
  MissAnswer();
}

void CMyeq::MissAnswer() {
  if (++m_missedAnswers < kMissedAnswersLost) return;
  m_missedAnswers = 0;
  m_programPending = true;
  // Read before the type is overwritten with 255, the value for no unit. The return to the unit
  // program then happens once per loss, not again while the unit stays silent.
  const bool wasIdentified = m_deviceType != 255;
  m_deviceType = 255;
  NotifyHost(wasIdentified ? 1 : 0);
  if (wasIdentified) BackToUnitProgram();
}

void CMyeq::Poll() {
  SendIdRequest();
  // Still set after SendIdRequest only if a request is under way, and only then is there an answer
  // to wait for.
  if (m_requestPending) {
    m_awaitingAnswer = true;
  } else if (Online() && IsActive() == S_OK) {
    // The host refused the request (its MIDI port gone): no answer can come; the next poll follows.
    m_pollTimer = 3000;
    MissAnswer();
  }
}

// Caches the partner and the edge handles, so it has to run again whenever the channel,
// configuration or link changes. Each output owns two consecutive handles: output index 2 gets
// kFirstEdgeHandle + 4 and + 5. Inputs and missing partners keep -1.
void CMyeq::SelectChannel() {
  m_partner = m_model.PartnerOf(m_minorDevice);
  const int out = CurrentOutput();
  m_edges[0] = m_edges[1] = m_linkedEdges[0] = m_linkedEdges[1] = -1;
  if (out >= 0) {
    m_edges[0] = static_cast<EqFilterHandle>(kFirstEdgeHandle + 2 * out);
    m_edges[1] = static_cast<EqFilterHandle>(kFirstEdgeHandle + 2 * out + 1);
    const int partner = PartnerOutput();
    if (partner >= 0) {
      m_linkedEdges[0] = static_cast<EqFilterHandle>(kFirstEdgeHandle + 2 * partner);
      m_linkedEdges[1] = static_cast<EqFilterHandle>(kFirstEdgeHandle + 2 * partner + 1);
    }
  }
}

void CMyeq::LoadValues(CConfig& config, const char* key) {
  ConnectedDevice::LoadValues(config, key);
  m_noVersionWarning = config.GetCfgBool(key, "nowarnversion", 0);
  // A stored number outside the tabs 0 to 3 is pulled back into range.
  m_moreTab = std::clamp(config.GetCfgInt(key, "moreTab", 0), 0, 3);
  m_noCrossoverWarning = config.GetCfgBool(key, "noxoverwarn", 0);
}

void CMyeq::SaveValues(CConfig& config, const char* key) {
  ConnectedDevice::SaveValues(config, key);
  config.SetCfgBool(key, "nowarnversion", m_noVersionWarning);
  config.SetCfgInt(key, "moreTab", m_moreTab);
  config.SetCfgBool(key, "noxoverwarn", m_noCrossoverWarning);
}
