/*
 * Carries programs between the device, its unit and EQ program files, and keeps track of whether
 * the unit still answers. RunProgramDialog sets m_storing, and the dialog's callbacks,
 * ProgramOnUnit and ProgramInFile, read it to choose between storing and recalling. OnTimer drives
 * the request cycle, whose time-outs and due polls can end in LoseUnit. Incoming messages pass
 * through ProcessExclusive to the derived class's TakeMessage.
 */
#include "unit_eq_device.h"

#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <eqp_header.h>
#include <received_exclusive.h>
#include <tqlog.h>
#include <win32/window_text.h>

#include <algorithm>
#include <cstring>

namespace uniteq {

int UnitEqDevice::StoreToDisk(int kind) {
  std::string path, comment;
  if (!plugin::AskEqpSavePath(m_lastFolder, m_mainWindow, &path, &comment, FileDialogs())) return 0;
  // A comment left empty is replaced by the file's title, so the stored program still gets a name.
  return StoreToFile(path, comment.empty() ? plugin::EqpFileTitle(path) : comment, kind);
}

int UnitEqDevice::RecallFromDisk(int target) {
  std::string path;
  if (!plugin::AskEqpOpenPath(m_lastFolder, m_mainWindow, &path, FileDialogs())) return 0;
  return RecallFromFile(path, target);
}

void UnitEqDevice::ProgramOnUnit(int program) {
  if (m_storing) StoreOnUnit(program);
  else RecallOnUnit(program);
}

void UnitEqDevice::ProgramInFile(int argument) {
  if (m_storing) StoreToDisk(argument);
  else RecallFromDisk(argument);
}

void UnitEqDevice::RunProgramDialog(const ProgramDialogForm& form, bool store) {
  // Makes the plug-in's own module state current, so that MFC looks for the dialog template in
  // this module and not in the host's.
  AFX_MANAGE_STATE(ModuleState());
  BusyScope busy(m_host, 1);
  // Must be set before DoModal, because the dialog's buttons call back while it runs.
  m_storing = store;
  CProgramDlg dialog(*this, form, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
  m_storing = false;
}

bool UnitEqDevice::SaveProgramFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                   const std::string& comment) {
  // A failed write leaves the program name and the remembered folder as they were.
  if (!StoreProgramFile(path, bytes)) return false;
  m_programName = W32CutText(comment, plugin::kEqpCommentMax);
  m_lastFolder = plugin::EqpFolderOf(path);
  return true;
}

void UnitEqDevice::RefuseDualChannelFile(const std::string& path) {
  ShowMessage("\"" + path +
                  "\" is a dual channel file.\n\nIf you wish to load into a single channel, you must use a "
                  "single channel file.",
              MB_ICONEXCLAMATION);
}

void UnitEqDevice::TakeProgramName(const std::string& path, const std::string& comment) {
  m_programName = ProgramNameOf(path, comment, std::string::npos);
}

void UnitEqDevice::TakePanelTitle(DWORD minorId) {
  // The short name stays as the title when the host is absent, its list fails or no entry has this
  // id.
  m_panelTitle = m_identity.shortName;
  WORD count = 0;
  MinorDevice* entries = nullptr;
  if (m_host && m_host->GetMinorDevices(m_cookie, &count, &entries) == S_OK && entries)
    for (WORD i = 0; i < count; ++i)
      if (entries[i].id == minorId) m_panelTitle.assign(entries[i].name, strnlen(entries[i].name, sizeof entries[i].name));
}

HRESULT UnitEqDevice::OnTimer(DWORD elapsedMs) {
  // Only the low 16 bits count as elapsed time: 0x10032 is taken as 50 ms.
  m_cycle.Tick(static_cast<int>(elapsedMs & 0xFFFF), [this] { RequestTimedOut(); }, [this] {
    SendIdRequest();
    // A request still pending after SendIdRequest is marked as a poll; otherwise, on an active
    // device, the unsent poll goes to the cycle's count and may lose the unit.
    if (m_cycle.Pending()) m_cycle.PollSent();
    else if (IsActive() == S_OK && m_cycle.PollNotSent()) LoseUnit();
  });
  return S_OK;
}

void UnitEqDevice::RequestTimedOut() {
  _log(128, "CMyeq::Timeout:\n");
  if (IsActive() != S_OK) return;
  m_cycle.Finish();
  RequestDropped();
  if (m_cycle.CountMiss()) LoseUnit();
}

void UnitEqDevice::LoseUnit() {
  m_programPending = true;
  // Read before UnitLost, which turns HardwareDetected false; the host is told 1 only if a unit
  // was there to lose.
  const bool wasDetected = HardwareDetected();
  UnitLost();
  NotifyHost(wasDetected ? 1 : 0);
}

HRESULT UnitEqDevice::ProcessExclusive(MIDIHDR* header) {
  size_t size = 0;
  const uint8_t* message = plugin::ReceivedExclusive(header, &size);
  if (!message) return S_OK;
  if (size < 7) {
    _log(128, "CMyeq::ProcessExclusive: too small (%d)\n", static_cast<int>(size));
    return S_OK;
  }
  TakeMessage(message, size);
  return S_OK;
}

HRESULT UnitEqDevice::HandOut(const std::vector<int16_t>& handles, std::vector<EqFilterHandle>* buffer,
                              EqFilterHandle** out, DWORD* count) {
  if (!out || !count) return -1;
  // The host's pointer leads into the caller's buffer, so that must outlive this call; an empty
  // list gives null and a count of 0.
  buffer->assign(handles.begin(), handles.end());
  *out = buffer->empty() ? nullptr : buffer->data();
  *count = static_cast<DWORD>(buffer->size());
  return S_OK;
}

}  // namespace uniteq
