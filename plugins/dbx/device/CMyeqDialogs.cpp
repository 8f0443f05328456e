// The device's side of its dialogs: configuration, About, the program
// memories with the note that offers to store first, and EQ program files
// through the file dialogs.
#include <afx/ModuleState.h>
#include <modeless_window.h>
#include <eqp_file_dialogs.h>
#include <tqlog.h>

#include <cstring>

#include "CMyeq.h"
#include "DbxConfigDlg.h"
#include "DbxMemoryDlgs.h"
#include "DbxSystemControlDlg.h"
#include "dbx_dialog_ids.h"

// Runs the device's dialogs on behalf of the host: configuration, About, memory recall and store,
// and the modeless System Control window. Configure borrows the live port and unit members for its
// dialog and puts them back on each way out; the accepted choice reaches the host only as text and
// a channel list. Recall can pass through a note and the store dialog first. The System Control
// pointer is shared state: opening sets it, key handling and model updates use it while it is set,
// and the window reports its own closing so that it is cleared.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int comPort = m_comPort;
  const int unitId = m_unitId;
  // ParsePortDescription and PortDescription work on the members themselves, so the old port and
  // unit must come back on failure, on Cancel and on OK alike.
  auto restore = [&] {
    m_comPort = comPort;
    m_unitId = unitId;
    m_configureFromPanel = false;
  };
  if (!ParsePortDescription(config)) {
    restore();
    return -1;
  }
  const int channels = m_model.LastChannel() + 1;
  dbx::CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_sameTypeCount = static_cast<int>(sameTypeCount & 0xFFFF);
  dialog.m_deviceHandle = device;
  dialog.m_comPort = m_comPort;
  dialog.m_unitId = dbx::CConfigDlg::UnitIdText(Is480(), m_unitId);
  // Entries whose id lies below the channel count fill that channel's row; one with a higher id
  // names the whole device. strnlen bounds the read because a name may fill its array without a
  // terminating zero.
  for (WORD i = 0; count && entries && *entries && i < *count; ++i) {
    const MinorDevice& entry = (*entries)[i];
    const CString name(std::string(entry.name, strnlen(entry.name, sizeof entry.name)).c_str());
    if (entry.id < channels) {
      dialog.m_names[entry.id] = name;
      dialog.m_show[entry.id] = (entry.flags & kMinorDeviceActive) ? 1 : 0;
    } else {
      dialog.m_deviceName = name;
    }
  }
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    m_comPort = dialog.m_comPort;
    m_unitId = dbx::CConfigDlg::UnitIdOf(Is480(), dialog.m_unitId);
    const std::string text = PortDescription();
    // The terminator counts too: "COM 1, ID 0" has 11 characters and needs a length of at least
    // 12. Nothing is written to the host's buffers unless all of it can be.
    if (!config || text.size() + 1 > length || !count || !entries) {
      _log(1, "CMyeq::Configure: configuration text does not fit (%u bytes)\n", static_cast<unsigned>(length));
      ShowMessage("The configuration could not be passed to the program.", 48);
    } else {
      std::memcpy(config, text.c_str(), text.size() + 1);
      // The host receives a pointer into this vector, which is why it is a member and not a local.
      // The pointer holds until the next accepted Configure refills the list. Channels with an
      // empty name are left out.
      m_configuredChannels.clear();
      m_configuredChannels.push_back(MakeMinorDevice(kMinorDeviceWhole, 0, dialog.m_deviceName));
      for (int id = 0; id < channels; ++id)
        if (!dialog.m_names[id].IsEmpty())
          m_configuredChannels.push_back(
              MakeMinorDevice(static_cast<BYTE>(id), dialog.m_show[id] ? kMinorDeviceActive : 0, dialog.m_names[id]));
      *count = static_cast<WORD>(m_configuredChannels.size());
      *entries = m_configuredChannels.data();
      SendIdRequest();
      result = S_OK;
    }
  }
  restore();
  return result;
}

HRESULT CMyeq::About() {
  // Needed in each entry point that opens a window: MFC must look up resources in this DLL, not in
  // the host program.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  dbx::CAboutDlg dialog(*this);
  dialog.DoModal();
  return S_OK;
}

void CMyeq::RunStoreDialog() { plugin::RunMemoryDialogBusy(*this, true, nullptr); }

void CMyeq::RunRecallSequence() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (!m_noLoadSaveWarning) {
    dbx::CNoteDlg note;
    note.DoModal();
    // Cancel abandons the recall before the "don't ask" choice is taken over, so the note appears
    // again next time.
    if (note.m_result == IDCANCEL) return;
    m_noLoadSaveWarning = note.m_dontAsk;
    // Storing is an extra step: the recall dialog follows however the store dialog ends.
    if (note.m_result == IDC_DBX_NOTE_YES) RunStoreDialog();
  }
  plugin::RunMemoryDialogBusy(*this, false, nullptr);
}

HRESULT CMyeq::OpenSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return plugin::OpenModelessWindow(
      m_systemControl, [this] { return new dbx::CSystemControlDlg(*this); },
      [](dbx::CSystemControlDlg& window) { return window.CreateWindowFor(); });
}

HRESULT CMyeq::CloseSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return plugin::CloseModelessWindow(m_systemControl);
}

HRESULT CMyeq::IsSystemControlOpen() { return m_systemControl ? S_OK : -1; }

HRESULT CMyeq::PreTranslateMessage(MSG* message) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The System Control window gets the key first, then the panels. S_OK tells the caller that the
  // message is used up.
  if (m_systemControl && m_systemControl->PreTranslate(message)) return S_OK;
  return m_panels.TakeDialogKey(message) ? S_OK : -1;
}

void CMyeq::SystemControlClosed(dbx::CSystemControlDlg* window) {
  // Compared first, so that a window other than the current one cannot clear the pointer to the
  // current one.
  if (m_systemControl == window) m_systemControl = nullptr;
}

void CMyeq::ModelMoved() {
  if (m_systemControl) m_systemControl->UpdateFromModel();
}

void CMyeq::AskHostToConfigure() {
  if (m_host) m_host->ConfigureDevice(m_cookie);
}

// Asks the host on each call and keeps no copy; without a host, or when the host's call fails, the
// result is empty.
std::string CMyeq::MinorDeviceNames(int minorId) const {
  std::string names;
  WORD count = 0;
  MinorDevice* entries = nullptr;
  if (m_host && m_host->GetMinorDevices(m_cookie, &count, &entries) == S_OK && entries)
    for (WORD i = 0; i < count; ++i)
      if (entries[i].id == minorId) names.append(entries[i].name, strnlen(entries[i].name, sizeof entries[i].name));
  return names;
}

// Builds the number from a single digit, so number must lie in 0 to 9: 3 gives "(3) " and then the
// names.
std::string CMyeq::ChannelCaption(int minorId, int number) {
  std::string caption = "(";
  caption += static_cast<char>('0' + number);
  caption += ") ";
  return caption + MinorDeviceNames(minorId);
}

