#include "connected_device.h"

#include <CConfig.h>
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>

namespace plugin {

namespace {
// The second mode bit: while it is set no program counts as pending.
constexpr DWORD kModeNothingPending = 0x1;
}  // namespace

ConnectedDevice::ConnectedDevice(const DeviceIdentity& identity, const char* noProgram)
    : DeviceObject(identity), m_programName(noProgram) {}

HRESULT ConnectedDevice::RequestId() {
  if (!Active()) return -1;
  SendIdRequest();
  RequestMemoryNames();
  return S_OK;
}

HRESULT ConnectedDevice::Close() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CancelRequests();
  CloseLink();
  return S_OK;
}

HRESULT ConnectedDevice::IsProgramPending() {
  if (m_mode & kModeNothingPending) return -1;
  return m_programPending ? S_OK : -1;
}

HRESULT ConnectedDevice::ProcessExclusive(MIDIHDR* header) {
  if (!header || !header->lpData) return -1;
  _log(128, "CMyeq::ProcessExclusive buf=%p\n", static_cast<void*>(header));
  const size_t length = std::min<size_t>(header->dwBytesRecorded, header->dwBufferLength);
  return ProcessMessage(reinterpret_cast<const uint8_t*>(header->lpData), length) ? S_OK : -1;
}

void ConnectedDevice::MinorDeviceChanged() {
  ResetModel();
  SendIdRequest();
}

std::string ConnectedDevice::ProgramName(bool* changed) const {
  *changed = m_modified;
  return m_programName;
}

void ConnectedDevice::LoadValues(CConfig& config, const char* key) {
  char text[257] = "";
  config.GetCfgStr(key, "lastopen", "", text, sizeof text);
  m_lastFolder = text;
}

void ConnectedDevice::SaveValues(CConfig& config, const char* key) { config.SetCfgStr(key, "lastopen", m_lastFolder.c_str()); }

void ConnectedDevice::TakeSnapshot() {
  CopySnapshot();
  UpdateModified(true);
}

void ConnectedDevice::UpdateModified(bool forced) { SetModifiedState(DiffersFromSnapshot(), forced); }

std::string ConnectedDevice::ProgramNameOf(const std::string& path, const std::string& comment, size_t max) {
  return (comment.empty() ? EqpFileTitle(path) : comment).substr(0, max);
}

int ConnectedDevice::StoreToDisk(const ProgramFileForm& form) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path, comment;
  if (!AskEqpSavePath(m_lastFolder, m_mainWindow, &path, &comment, form.dialogs)) return 0;
  return StoreToFile(path, comment);
}

int ConnectedDevice::RecallFromDisk(const ProgramFileForm& form) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  std::string path;
  if (!AskEqpOpenPath(m_lastFolder, m_mainWindow, &path, form.dialogs)) return 0;
  return RecallFromFile(path);
}

bool ConnectedDevice::WriteProgramFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                       const std::string& name) {
  if (!StoreProgramFile(path, bytes)) return false;
  m_programName = name;
  m_lastFolder = EqpFolderOf(path);
  TakeSnapshot();
  return true;
}

void ConnectedDevice::RefuseProgramFile(const std::string& path, const ProgramFileForm& form) {
  ShowMessage("\"" + path + "\" is not a " + form.kind + " file.", MB_ICONEXCLAMATION);
}

}  // namespace plugin
