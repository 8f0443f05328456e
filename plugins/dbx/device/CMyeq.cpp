// The dbx device object's slots: opening, port description, the filters of
// the current channel, memories of the processor, EQ program files and
// settings.
#include "CMyeq.h"

#include <unanswered_memory.h>
#include <typed_number.h>

#include <CConfig.h>
#include <eqp_header.h>
#include <handle_list.h>
#include <tqlog.h>
#include <unit_name.h>
#include <win32/kernel.h>
#include <win32/window_text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dbx_program_file.h"

using namespace dbx;

// The reference is copied from the image only after ResetProgram, so the two start out equal.
CMyeq::CMyeq() : ConnectedDevice(kBuild.names, "<No Memory>"), m_model(kBuild.traits, *this), m_names(kNameSlots) {
  m_unitId = kBuild.defaultUnit;
  ResetProgram();
  m_reference = m_model.Image();
}

// Closing has to happen in this destructor's body: m_model and m_names are destroyed before the
// base class's destructor runs.
CMyeq::~CMyeq() { CloseBeforeDestruction(); }

// Both numbers must convert and be in range before either member is written, so refused text
// leaves the previous port and unit in place. "COM 3, ID 12" gives port 3 and unit 12; unit 0
// passes only where Is480() holds.
bool CMyeq::ParsePortDescription(const char* text) {
  int port = 0, unit = 0;
  if (!text || std::sscanf(text, "COM %d, ID %d", &port, &unit) != 2) return false;
  if (port < 1 || port > 9 || unit < (Is480() ? 0 : 1) || unit > 99) return false;
  m_comPort = port;
  m_unitId = unit;
  return true;
}

// Uses the format that ParsePortDescription scans, so the text can be read back; change the two
// together.
std::string CMyeq::PortDescription() const {
  char text[64];
  std::snprintf(text, sizeof text, "COM %d, ID %d", m_comPort, m_unitId);
  return text;
}

// A description that does not parse is no error here: the port and unit already held are used.
// Minor id 255 names no channel and keeps the current one.
HRESULT CMyeq::OpenDevice(const char* config, DWORD minorId) {
  ParsePortDescription(config);
  if (minorId != 255) {
    if (minorId > LastMinorDevice()) return -1;
    m_minorDevice = static_cast<BYTE>(minorId);
  }
  m_model.SetCurrentChannel(m_minorDevice);
  // This byte is written straight to the port, ahead of Connect and without passing through Queue.
  if (!Is480()) {
    const uint8_t resync = kResync;
    m_port.Write(&resync, 1);
  }
  m_active = true;
  RetitlePanels();
  Connect(config);
  return S_OK;
}

// 255 is answered before the range test and changes nothing. A real channel change drops the
// program held and starts over with an identity request.
HRESULT CMyeq::SetMinorDevice(BYTE id) {
  if (id == 255) return S_OK;
  if (id > LastMinorDevice()) return -1;
  m_minorDevice = id;
  m_model.SetCurrentChannel(id);
  ResetProgram();
  SendIdRequest();
  return S_OK;
}

HRESULT CMyeq::IsDetected() { return m_answered ? S_OK : -1; }

// Selection sort by the model's frequency: 1000, 60, 250 becomes 60, 1000, 250 and then 60, 250,
// 1000. A handle whose frequency the model does not fill in counts as 100000 and so is not picked
// ahead of a lower one.
HRESULT CMyeq::SortedHandles(std::vector<EqFilterHandle>& list, EqFilterHandle** handles, DWORD* count) {
  // Ascending frequency; equal frequencies keep their order.
  for (size_t i = 0; i < list.size(); ++i) {
    size_t lowest = i;
    float best = 100000.0f;
    for (size_t j = i; j < list.size(); ++j) {
      float hz = 100000.0f;
      m_model.GetFreq(list[j], &hz);
      if (hz < best) {
        best = hz;
        lowest = j;
      }
    }
    std::swap(list[i], list[lowest]);
  }
  return plugin::HandOutList(list, handles, count);
}

// Filter handles are simply the indexes 0 to FilterCount() - 1, so they hold only as long as the
// model's numbering does.
HRESULT CMyeq::GetFilters(EqFilterHandle** handles, DWORD* count) {
  m_filterList.clear();
  for (int h = 0; h < m_model.FilterCount(); ++h) m_filterList.push_back(static_cast<EqFilterHandle>(h));
  return SortedHandles(m_filterList, handles, count);
}

HRESULT CMyeq::GetEdges(EqFilterHandle** handles, DWORD* count) {
  m_edgeList.clear();
  for (int h : {kLowerEdge, kUpperEdge})
    if (m_model.HasEdge(h)) m_edgeList.push_back(static_cast<EqFilterHandle>(h));
  return SortedHandles(m_edgeList, handles, count);
}

// The pointer handed out is into m_oneEdge, which GetLowerEdge refills too: the caller must be
// done with it before the next call of either. Without an edge the count is 0.
HRESULT CMyeq::GetUpperEdge(EqFilterHandle** handles, DWORD* count) {
  m_oneEdge.clear();
  if (m_model.IsOutput(m_minorDevice) && m_model.HasEdge(kUpperEdge)) m_oneEdge.push_back(kUpperEdge);
  *handles = m_oneEdge.data();
  *count = static_cast<DWORD>(m_oneEdge.size());
  return S_OK;
}

HRESULT CMyeq::GetLowerEdge(EqFilterHandle** handles, DWORD* count) {
  m_oneEdge.clear();
  if (m_model.HasEdge(kLowerEdge)) m_oneEdge.push_back(kLowerEdge);
  *handles = m_oneEdge.data();
  *count = static_cast<DWORD>(m_oneEdge.size());
  return S_OK;
}

namespace {

// The model's setters take numbers as text, so the host's floats are spelled out with six
// decimals: 1000.5 becomes "1000.500000".
std::string FloatText(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  return text;
}

}  // namespace

HRESULT CMyeq::GetFreq(float* frequency, LONG handle) {
  return frequency && m_model.GetFreq(HandleOf(handle), frequency) ? S_OK : -1;
}
HRESULT CMyeq::GetGain(float* gain, LONG handle) { return gain && m_model.GetGain(HandleOf(handle), gain) ? S_OK : -1; }
HRESULT CMyeq::GetBandwidth(float* bandwidth, LONG handle) {
  const int h = HandleOf(handle);
  float value = 0;
  if (!bandwidth || h == kLowerEdge || h == kUpperEdge || !m_model.GetBandwidth(h, &value)) return -1;
  // The value goes through its two-decimal text so that the host gets the rounded number: 0.3333
  // is returned as 0.33. The range test comes after the rounding, so 0.004 fails as 0.00.
  const float shown = static_cast<float>(plugin::TypedNumber(Format("%.2f", value).c_str()));
  if (!(shown > 0.0f && shown < 100.0f)) return -1;
  *bandwidth = shown;
  return S_OK;
}
HRESULT CMyeq::SetFreq(LONG handle, float frequency) {
  return m_model.SetFreq(HandleOf(handle), FloatText(frequency)) ? S_OK : -1;
}
HRESULT CMyeq::SetGain(LONG handle, float gain) { return m_model.SetGain(HandleOf(handle), FloatText(gain)) ? S_OK : -1; }
HRESULT CMyeq::SetBandwidth(LONG handle, float bandwidth) {
  return m_model.SetBandwidth(HandleOf(handle), FloatText(bandwidth)) ? S_OK : -1;
}
HRESULT CMyeq::StepFreq(LONG handle, LONG up) { return m_model.StepFreq(HandleOf(handle), up != 0) ? S_OK : -1; }
HRESULT CMyeq::StepGain(LONG handle, LONG up) { return m_model.StepGain(HandleOf(handle), up != 0) ? S_OK : -1; }
HRESULT CMyeq::StepBandwidth(LONG handle, LONG up) {
  return m_model.StepBandwidth(HandleOf(handle), up != 0) ? S_OK : -1;
}

// Only filters can be flattened; an edge handle or one past the last filter is refused before the
// model is touched.
HRESULT CMyeq::FlattenFilter(LONG handle) {
  const int h = HandleOf(handle);
  if (h < 0 || h >= m_model.FilterCount() || !m_model.SetGain(h, "0.0")) return -1;
  UpdateModified();
  return S_OK;
}

HRESULT CMyeq::FlattenAll() {
  m_model.FlattenAll();
  UpdatePanel();
  return S_OK;
}

// Nothing is sent before the processor has answered, nor while m_local is set.
HRESULT CMyeq::SendFilter(LONG handle) {
  if (!m_answered || m_local) return -1;
  return m_model.SendFilter(HandleOf(handle)) ? S_OK : -1;
}

void CMyeq::RecallProgram(int index) {
  if (index < 0 || index >= kNameSlots) return;
  m_lastMemory = index;
  // Where Is480() holds the request is queued at once; otherwise only the index is noted here, for
  // sending later.
  if (Is480()) Queue(90, index, 0, "");
  else m_pendingRecall = index;
  m_recallPending = true;
  m_recallRead.Sent();
  ResetProgram();
  // The name comes from the stored list, so it can be shown before the program itself has been
  // read. It is set after the reset and before the snapshot, which therefore belongs to the new
  // name.
  m_programName = W32CutText(m_names[index], plugin::kEqpCommentMax);
  TakeSnapshot();
}

void CMyeq::StoreToMemory(int index, const std::string& name) {
  if (index < 0 || index >= kNameSlots) return;
  if (!Is480() && index >= m_overwritable) {
    // A new program: the further programs move up one slot (the last slot's name falls off).
    index = m_overwritable;
    // Runs from the top down so that each name is copied before its slot is overwritten; upwards,
    // one name would fill all the slots. With m_overwritable at 5, a store to 9 lands in 5 and the
    // old 5 moves to 6.
    for (int i = kNameSlots - 1; i > index; --i) m_names[i] = m_names[i - 1];
  }
  m_lastMemory = index;
  // The name is first brought to the unit's form, and that same text is then sent and shown.
  m_names[index] = plugin::UnitName(name, kNameMax);
  Queue(88, index, 0, m_names[index]);
  m_programName = W32CutText(m_names[index], plugin::kEqpCommentMax);
  TakeSnapshot();
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment);
  return StoreProgramAs(path, WriteProgramFile(m_model.Image(), m_identity.shortName, name), name) ? 1 : 0;
}

// Returns 1 once the program is loaded and its transfer queued, 0 otherwise. A file that cannot be
// opened fails without a message; the other failures show one.
int CMyeq::RecallFromFile(const std::string& path) {
  HANDLE handle =
      CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  // The extra byte makes a file that is too long show up as a read of more than kProgramFileSize
  // bytes.
  std::vector<uint8_t> bytes(kProgramFileSize + 1, 0);
  DWORD read = 0;
  const bool ok = ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(handle);
  // The file is decoded into a local image, so a rejected one leaves the current program
  // untouched.
  ProgramImage image;
  std::string comment;
  const FileCheck check =
      ok ? ReadProgramFile(bytes.data(), read, m_identity.shortName, &image, &comment) : FileCheck::kDamaged;
  if (check == FileCheck::kNotThisDevice) {
    ShowMessage("\"" + path + "\" is not a " + m_identity.shortName + " file.", 48);
    return 0;
  }
  if (check != FileCheck::kOk) {
    ShowMessage("\"" + path + "\" is damaged or incomplete and was not loaded.", 48);
    return 0;
  }
  m_lastFolder = plugin::EqpFolderOf(path);
  ResetProgram();
  Queue(113, 0, 0, "");
  // The bytes are replaced underneath the model, so Rebuild must follow before anything relies on
  // what it derives from them.
  std::memcpy(m_model.Image().Bytes(), image.Bytes(), kImageSize);
  m_model.Rebuild();
  m_programName = ProgramNameOf(path, comment);
  TakeSnapshot();
  // The image must already be the new one here, since the block count and the types tested below
  // come from it. Only blocks in use are queued: with 0 and 2 used, 115 goes out for those two,
  // between 118 and 114. The program is then read back from the processor.
  Queue(118, m_model.Image().UsedBlocks(), 0, "");
  for (int b = 0; b < kBlocks; ++b)
    if (m_model.Image().Type(b) != kUnusedType) Queue(115, b, 0, "");
  Queue(114, 0, 0, "");
  QueueProgramRead();
  return 1;
}

void CMyeq::LoadValues(CConfig& config, const char* key) {
  ConnectedDevice::LoadValues(config, key);
  m_noLoadSaveWarning = config.GetCfgInt(key, "noloadsavewarn", 0);
}

void CMyeq::SaveValues(CConfig& config, const char* key) {
  ConnectedDevice::SaveValues(config, key);
  config.SetCfgInt(key, "noloadsavewarn", m_noLoadSaveWarning);
}

// The check comes first because RecallProgram discards the program on display, which should
// survive when no answer can come.
bool CMyeq::RecallOnUnit(int index) {
  if (Unanswered(index, "recalled")) return false;
  RecallProgram(index);
  return true;
}

bool CMyeq::StoreOnUnit(int index, const std::string& name) {
  if (Unanswered(index, "stored")) return false;
  StoreToMemory(index, name);
  return true;
}

// True means the action must be dropped, and the user has already been told, so callers show
// nothing more. Local mode passes even when offline. Indexes count from 0 but the message from 1:
// index 4 is reported as 5.
bool CMyeq::Unanswered(int index, const char* action) {
  if (m_local || Online()) return false;
  ShowMessage(plugin::UnansweredMemoryText("Memory", index + 1, action, m_identity.shortName), MB_ICONEXCLAMATION);
  return true;
}
