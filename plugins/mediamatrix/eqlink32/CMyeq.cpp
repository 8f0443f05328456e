// The device object's life: construction, configuration string and device
// list, block types, opening the port, the minor devices, the stored copy and
// the program name, settings.
#include "CMyeq.h"

#include <CConfig.h>
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace mm;

CMyeq::CMyeq() : ConnectedDevice(kIdentity, "<No Program>") {
  m_minorDevice = 0;
  SelectBlockType('?');
  m_model.unitId = 0;
  // Copied last, so that a new object does not differ from its stored copy.
  m_stored = m_model;
}

// Has to run here: once the base destructor runs, virtual calls no longer reach this class's
// overrides, such as CloseLink.
CMyeq::~CMyeq() { CloseBeforeDestruction(); }

void CMyeq::LoadBlockTypes() {
  // Makes this DLL's own MFC module state current until the function returns, as the caller may be
  // running under the host's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path = m_typeFile;
  if (path.empty()) {
    CConfig config;
    config.Init("", "");
    path = std::string(config.GetModuleDir()) + kTypeFileName;
  }
  bool found = false;
  std::vector<std::string> problems;
  std::vector<BlockType> types = mm::LoadBlockTypes(path, &found, &problems);
  if (!found) {
    _log(128, "CMyeq::LoadBlockTypes: %s cannot be read\n", path.c_str());
    // The known types stay as they were, so the next ParsePort tries the file again while the list
    // has fewer than two entries.
    return;
  }
  // The file's sections go before the types known so far ("No Device" stays last).
  types.pop_back();
  m_types.insert(m_types.begin(), types.begin(), types.end());
  for (const std::string& problem : problems) _log(1, "CMyeq::LoadBlockTypes: %s: %s\n", path.c_str(), problem.c_str());
  if (!problems.empty()) {
    std::string text = "The block-type file \"" + path + "\" was not read completely:";
    // The message shows five problems at most, while the log above gets all of them.
    for (size_t i = 0; i < problems.size() && i < 5; ++i) text += "\n" + problems[i];
    Say(text);
  }
}

void CMyeq::SelectBlockType(char typeChar) {
  const BlockType* type = FindBlockType(typeChar);
  if (!type) return;
  // Kept as a copy, since m_types may move its elements when types are added; m_comm is given the
  // address of this member, which stays put.
  m_type = *type;
  m_model.typeChar = m_type.typeChar;
  m_model.SetTypeName(m_type.name);
  m_comm.SetType(&m_type);
  ResetModel();
}

namespace {

// The text from at up to the next comma (or the end); at moves to that comma.
std::string Field(const char*& at) {
  const char* comma = std::strchr(at, ',');
  std::string text = comma ? std::string(at, static_cast<size_t>(comma - at)) : std::string(at);
  at += text.size();
  return text;
}

// Also false at the end of the text, which is how a list shorter than its announced count is
// caught.
bool Comma(const char*& at) {
  if (*at != ',') return false;
  ++at;
  return true;
}

}  // namespace

bool CMyeq::ParsePort(const char* text) {
  if (m_types.size() < 2) LoadBlockTypes();
  m_devices.clear();
  if (!text || std::strncmp(text, "COM ", 4) != 0 || text[4] == '\0') return false;
  // The port is a single digit and anything else gives 0. "COM 3,BAUD 38400,0" yields 3, and the
  // one character after the digit is skipped whatever it is.
  m_portNumber = std::isdigit(static_cast<unsigned char>(text[4])) ? text[4] - '0' : 0;
  const char* at = text + 5;
  if (*at != '\0') ++at;
  if (std::strncmp(at, "BAUD ", 5) != 0) return false;
  at += 5;
  const std::string baud = Field(at);
  if (baud.empty()) return false;
  m_baud = std::atol(baud.c_str());
  if (!Comma(at)) return false;
  const std::string countText = Field(at);
  if (countText.empty()) return false;
  const long count = std::atol(countText.c_str());
  if (count < 0 || count > static_cast<long>(kMaxDevices)) {
    _log(1, "CMyeq::ParsePort: %ld devices listed\n", count);
    return false;
  }
  // Each turn reads ",name,type,id" and uses just the first character of type and id. A bad entry
  // ends the parse with false, but the entries before it stay in m_devices.
  for (long i = 0; i < count; ++i) {
    DeviceEntry entry;
    if (!Comma(at)) return false;
    entry.name = Field(at);
    if (entry.name.empty() || entry.name.size() > kMaxEntryName || !Comma(at)) return false;
    const std::string type = Field(at);
    if (type.empty() || !Comma(at)) return false;
    const std::string id = Field(at);
    if (id.empty() || !IsValidUnitId(id[0])) return false;
    entry.type = type[0];
    entry.unit = id[0];
    m_devices.push_back(entry);
  }
  return true;
}

// Writes the form ParsePort reads, for example "COM 1,BAUD 38400,1,Hall,A,0" for one block.
std::string CMyeq::PortDescription() const {
  char head[64];
  std::snprintf(head, sizeof head, "COM %d,BAUD %ld,%zu", m_portNumber, m_baud, m_devices.size());
  std::string text = head;
  for (const DeviceEntry& d : m_devices) text += "," + d.name + "," + d.type + "," + d.unit;
  return text;
}

// Numbers count from one and must not exceed the size of the list, which callers check first. With
// 0 the current type and unit ID stay.
void CMyeq::SelectDevice(int number) {
  m_minorDevice = static_cast<BYTE>(number);
  if (number < 1) return;
  const DeviceEntry& entry = m_devices[static_cast<size_t>(number - 1)];
  SelectBlockType(entry.type);
  // Set after SelectBlockType, which resets the model. It is set even when the entry's type is
  // unknown and the earlier type stays.
  m_model.unitId = entry.unit;
}

HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  ParsePort(config);
  // An id outside the list selects 0, also when the parse stopped before reaching that entry.
  SelectDevice(minorId >= 1 && minorId <= m_devices.size() ? static_cast<int>(minorId) : 0);
  InvalidateModel();
  OpenPort();
  m_title = kDeviceName;
  const std::string name = HostMinorDeviceName(m_minorDevice);
  if (!name.empty()) m_title = name;
  RetitlePanels();
  SendIdRequest();
  return S_OK;
}

void CMyeq::OpenPort() {
  m_port.Close();
  InvalidateModel();
  OpenSerial(m_portNumber, m_baud);
  m_comm.Attach(&m_port, &m_model, &m_type);
  ReadAllControls();
}

HRESULT CMyeq::SetMinorDevice(BYTE id) {
  // The id for the whole device names no block, so the current one and its model are left alone.
  if (id == kMinorDeviceWhole) return S_OK;
  if (id > m_devices.size()) return -1;
  SelectDevice(id);
  InvalidateModel();
  SendIdRequest();
  return S_OK;
}

void CMyeq::InvalidateModel() {
  // Uses the current type, so a new block has to be selected before this call.
  ResetModel();
  m_programPending = true;
}

void CMyeq::StopRequests() {
  m_pollTimer = 0;
}

void CMyeq::CloseLink() {
  m_port.Close();
  m_devices.clear();
}

void CMyeq::ReadUnitProgram() {
  ReadAllControls();
}

HRESULT CMyeq::Connect(const char* config) {
  m_port.Close();
  m_devices.clear();
  ParsePort(config);
  OpenPort();
  // Drops what OpenPort has just read and marks the program as pending again before the new
  // request. The selected block number is not changed here.
  InvalidateModel();
  SendIdRequest();
  return S_OK;
}

HRESULT CMyeq::ProcessExclusive(MIDIHDR* header) {
  // Incoming messages are logged by length and otherwise ignored; a null header counts as length
  // 0.
  _log(128, "CMyeq::ProcessMessage length=%d\n", header ? static_cast<int>(header->dwBytesRecorded) : 0);
  return S_OK;
}
