// The device object's life: construction, port text, opening and closing,
// settings.
#include "CMyeq.h"

#include "CEqPanel.h"

#include <bss_sysex.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace jbl;

// The working, reference and unit images start as one and the same default, so the program does
// not count as changed before the first edit.
CMyeq::CMyeq() : ConnectedDevice(kBuild.names, "") {
  m_current = DefaultImage();
  m_reference = m_current;
  m_unitImage = m_current;
}

CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// "MIDI n", n = 1..16.
bool CMyeq::ParsePort(const char* config) {
  if (!config || std::strncmp(config, "MIDI ", 5) != 0) return false;
  const char* digits = config + 5;
  if (!*digits) return false;
  // Digits are checked up to a comma, where atoi stops too: "MIDI 5,x" gives channel 5. "MIDI ,"
  // passes this loop but reads as 0 and fails the range test.
  for (const char* p = digits; *p && *p != ','; ++p)
    if (*p < '0' || *p > '9') return false;
  const int channel = std::atoi(digits);
  if (channel < 1 || channel > 16) return false;
  // Kept zero-based, as the message headers carry it: "MIDI 16" is stored as 15, and
  // PortDescription adds the one back.
  m_channel = static_cast<uint8_t>(channel - 1);
  return true;
}

std::string CMyeq::PortDescription() const { return "MIDI " + std::to_string(m_channel + 1); }

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  if (!ParsePort(config)) {
    Close();
    return -1;
  }
  // Active() needs both blocks, so one failed allocation closes the device again.
  if (!m_requestBlock.Allocate(kRequestSize) || !m_programBlock.Allocate(kDumpSize)) {
    Close();
    return -1;
  }
  _log(128, "AllocLock: p=%x size=%lu\n", 0u, static_cast<unsigned long>(kRequestSize + kDumpSize));
  const uint8_t request[kRequestSize] = {0xF0, 0x00, 0x20, 0x18, m_channel, kFunctionId, 0x01, 0xF7};
  std::memcpy(m_requestBlock.Message(), request, kRequestSize);
  m_requestBlock.SetLength(kRequestSize);
  // Only the head of the dump is laid down here, while the block's length already covers the whole
  // dump.
  const uint8_t dump[] = {0xF0, 0x00, 0x20, 0x18, m_channel, kFunctionDump};
  std::memcpy(m_programBlock.Message(), dump, sizeof dump);
  m_programBlock.SetLength(kDumpSize);
  m_link.SetHost(m_host, m_cookie);
  m_link.UseHost();
  if (SetMinorDevice(static_cast<BYTE>(minorId)) != S_OK) {
    Close();
    return -1;
  }
  m_panelTitle = PanelTitleFor(m_minorDevice);
  RetitlePanels();
  SendIdRequest();
  return S_OK;
}

HRESULT CMyeq::Connect(const char* config) {
  ParsePort(config);  // a text that does not parse keeps the channel
  m_programPending = true;
  SendIdRequest();
  return S_OK;
}

void CMyeq::StopRequests() {
  m_cycle.Cancel();
  m_nameRequest = 0;
}

void CMyeq::CloseLink() {
  if (Active()) _log(128, "FreeLock: p=%x\n", 0u);
  m_requestBlock.Free();
  m_programBlock.Free();
}

void CMyeq::ReadUnitProgram() {
  SendProgramRequest(0);
}

std::string CMyeq::ProgramName(bool* changed) const {
  // Until a unit is detected the name is empty and *changed is left untouched.
  if (!Detected()) return {};
  *changed = m_modified;
  return bss::FromDeviceName(m_current.bytes + kName);
}

std::string CMyeq::GetScratchProgramName() const {
  const std::string name = bss::FromDeviceName(m_scratch.bytes + kName);
  // Eight blanks or a zero first byte both count as an empty memory; ReadMemorySummary compares
  // against this exact "<None>".
  return name == "        " || m_scratch[kName] == 0 ? "<None>" : name;
}
