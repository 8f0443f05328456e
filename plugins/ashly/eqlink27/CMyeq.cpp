// The device object's life: construction, port text, opening and closing,
// the reference copy, settings and EQ program files.
#include "CMyeq.h"

#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>

#include <cstdio>
#include <cstring>

#include "program_file.h"

using namespace ashly;

namespace ashly {
const plugin::DeviceIdentity kIdentity = {"Ashly eqlink27", "eqlink27", "4.0.7"};
const CLSID kClassId = {0x690C1064, 0x8765, 0x11d1, {0xB2, 0xE4, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
}  // namespace ashly

CMyeq::CMyeq() : ConnectedDevice(kIdentity, "<No Program>") {
  KeepFlag("nodelaywarn", &m_noDelayWarning);
  m_channel.SetDefaults();
  m_lastSend = GetTickCount();
}

// A virtual call made from here still reaches this class's overrides, and its members are still
// alive; from a base destructor neither would hold, so the closing has to start here.
CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// "COM n, MIDI a,b,c,d" or "MIDI a,b,c,d" with channels 1..16. The MIDI
// channels change only when all four were read.
bool CMyeq::ParsePort(const char* config) {
  // Serial mode and the COM number are set as soon as they are read, so unlike the MIDI channels
  // they are changed even when a later part of the text fails. A null text means no serial port.
  m_serialMode = false;
  if (!config) return false;
  const char* text = config;
  if (std::strncmp(text, "COM ", 4) == 0) {
    if (text[4] < '1' || text[4] > '9') return false;
    m_comPort = text[4] - '0';
    m_serialMode = true;
    // The prefix "COM 2, " is seven characters long; checking the length first keeps the pointer
    // inside the string. The comma and the blank are skipped without being compared.
    if (std::strlen(text) < 7) return false;
    text += 7;
  }
  if (std::strncmp(text, "MIDI ", 5) != 0) return false;
  int values[kChannels] = {};
  char tail = 0;
  // The extra %c catches anything behind the fourth number: "1,2,3,4" gives 4 conversions,
  // "1,2,3,4x" gives 5 and is refused, "1,2,3" gives 3.
  if (std::sscanf(text + 5, "%d,%d,%d,%d%c", &values[0], &values[1], &values[2], &values[3], &tail) != 4)
    return false;
  for (int v : values)
    if (v < 1 || v > 16) return false;
  // Texts count channels from 1, the members from 0 as the MIDI status byte does: "1,2,3,16" is
  // kept as 0, 1, 2, 15.
  for (int i = 0; i < kChannels; ++i) m_midi[i] = static_cast<uint8_t>(values[i] - 1);
  return true;
}

// Writes the form that ParsePort reads, for example "COM 2, MIDI 1,2,3,4"; the two must be changed
// together.
std::string CMyeq::PortDescription() const {
  char text[64];
  std::string port;
  if (m_serialMode) {
    std::snprintf(text, sizeof text, "COM %d, ", m_comPort);
    port = text;
  }
  std::snprintf(text, sizeof text, "MIDI %d,%d,%d,%d", m_midi[0] + 1, m_midi[1] + 1, m_midi[2] + 1, m_midi[3] + 1);
  return port + text;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  if (!TakeOpeningChannel(minorId)) return -1;
  ParsePort(config);  // a text that does not parse keeps what was read
  plugin::MidiBlock* blocks[] = {&m_dumpBlock, &m_graphicBlock, &m_parametricBlock, &m_storeBlock, &m_filterBlock};
  const size_t sizes[] = {kDumpRequestSize, kGraphicWriteSize, kParametricWriteSize, kStoreSize, kFilterSize};
  // Blocks and sizes are paired by position. Active() looks at the dump block alone, so a later
  // failure has to go through Close rather than just return.
  for (int i = 0; i < 5; ++i) {
    if (!blocks[i]->Allocate(sizes[i])) {
      Close();
      return -1;
    }
    _log(128, "AllocLock: p=%x size=%lu\n", 0u, static_cast<unsigned long>(64 + sizes[i]));
  }
  ResetModel();
  m_absent = false;
  if (m_serialMode) OpenPort();
  m_title = m_identity.shortName;
  WORD count = 0;
  MinorDevice* records = nullptr;
  if (m_host && m_host->GetMinorDevices(m_cookie, &count, &records) == S_OK && records) {
    // The name is read for at most 20 characters, so one without a terminating zero is not
    // overrun. With no matching record the title stays the short name.
    for (WORD i = 0; i < count; ++i)
      if (records[i].id == m_minorDevice) m_title = std::string(records[i].name, strnlen(records[i].name, 20));
  }
  RetitlePanels();
  m_takeReference = true;
  SendIdRequest();
  return S_OK;
}

// Closes the port before the new text is read, so a change from serial to MIDI leaves no COM port
// open. The message blocks stay allocated.
void CMyeq::ReopenLink(const char* config) {
  m_port.Close();
  ParsePort(config);
  m_absent = false;
  if (m_serialMode) OpenPort();
}

void CMyeq::OpenPort() {
  m_port.Close();
  // Bytes of a half-received message must not be joined to what the newly opened port delivers.
  m_readLength = 0;
  ResetModel();
  if (!m_port.Open(m_comPort, "9600,n,8,1")) _log(1, "CMyeq::OpenPort: COM%d could not be opened\n", m_comPort);
  GetEqDump();
}

void CMyeq::ModeChanged() {
  if (m_mode & 2) SendIdRequest();
}

void CMyeq::StopRequests() {
  while (m_port.Dequeue()) {
  }
  m_responsePending = m_pollCounted = false;
  m_responseTimer = m_pollTimer = 0;
}

// Freeing the dump block is what makes Active() false. Blocks that were never allocated are passed
// to Free as well; only the log line is limited to allocated ones.
void CMyeq::CloseLink() {
  m_port.Close();
  m_readLength = 0;
  for (plugin::MidiBlock* block : {&m_dumpBlock, &m_graphicBlock, &m_parametricBlock, &m_storeBlock, &m_filterBlock}) {
    if (block->IsAllocated()) _log(128, "FreeLock: p=%x\n", 0u);
    block->Free();
  }
}

void CMyeq::ResetModel() {
  m_programPending = true;
  m_channel.SetDefaults();
  // Model 0 means not yet known. It is set before the unit's copy is taken, so both records start
  // out the same.
  m_channel.model = 0;
  m_unitChannel.Take(m_channel);
  m_modelCount = 0;
}

void CMyeq::ReadUnitProgram() {
  GetEqDump();
}

// With the model unknown nothing counts as modified. The sizes are compared first, so memcmp runs
// only over equal lengths.
bool CMyeq::DiffersFromSnapshot() const {
  const bool known = m_channel.model == kModelGraphic || m_channel.model == kModelParametric;
  return known && (m_reference.size() != m_channel.Size() ||
                   std::memcmp(m_reference.data(), m_channel.Record(), m_channel.Size()) != 0);
}

void CMyeq::CopySnapshot() { m_reference.assign(m_channel.Record(), m_channel.Record() + m_channel.Size()); }

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  if (m_channel.model != kModelGraphic && m_channel.model != kModelParametric) return 0;
  const std::string name = comment.empty() ? plugin::EqpFileTitle(path) : comment;
  return StoreProgramAs(path, ashly::WriteProgramFile(m_channel, name), ProgramNameOf(path, comment)) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  if (m_channel.model != kModelGraphic && m_channel.model != kModelParametric) {
    // Which record a file fills is learnt from the unit's answer.
    ShowMessage(plugin::UnansweredProgramText(m_identity.shortName), MB_ICONEXCLAMATION);
    return 0;
  }
  // The file is read into a copy, so a refused or damaged file leaves the current channel as it
  // was.
  ashly::Channel read = m_channel;
  std::string comment;
  const plugin::ProgramFileForm form = {FileDialogStyle(), ProgramFileSize(m_channel.model), ProgramKind(m_channel.model)};
  if (!ReadProgramFrom(path, form, [&](const std::vector<uint8_t>& bytes) {
        return ashly::ReadProgramFile(bytes.data(), bytes.size(), &read, &comment);
      }))
    return 0;
  m_channel = read;
  m_programName = ProgramNameOf(path, comment);
  // Taken after the new record is in place, so the recalled program itself is the reference for
  // later edits.
  TakeSnapshot();
  // The file's record goes out while the link is open, whether or not the unit was found.
  if (Active()) {
    // The answer is deliberately not used: SendRecord follows either way.
    WriteAllowed();
    SendRecord();
  }
  return 1;
}
