// The device's side of its dialogs: configuration, About, the memory
// dialogs with the save-before-loading note, and the EQ program file dialogs.
#include <CAboutDlg.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "biamp_config_dlg.h"
#include "biamp_memory_dlg.h"

using namespace biamp;

namespace {
// One flag for the whole module, so while any device's configuration dialog is open, a second call
// to Configure, for that device or another, returns -1 at once.
bool g_configuring = false;
}  // namespace

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const plugin::AboutContents contents =
      plugin::NamedAboutContents(IDD_BIAMP_ABOUT, IDC_BIAMP_LOGO, "BIAMPLOGO", kIdentity.longName);
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  if (g_configuring) return -1;
  // The four port members serve as working storage below: the dialog starts from them and accepted
  // values are written back to them. These copies let the end of the method restore them whether
  // the user accepts, cancels or the description fails to parse.
  const int port = m_portNumber, speed = m_speed, type = m_unitType, unit = m_unitId;
  HRESULT result = -1;
  if (ParsePortDescription(config)) {
    g_configuring = true;
    IEqHost2* host2 = m_host2;
    CConfigDlg dialog(
        CWnd::FromHandle(parent), m_configRequested,
        [host2, device](const std::string& name) { return host2 && host2->IsDeviceNameInUse(name.c_str(), device) != 0; },
        [this](const std::string& text) { ShowMessage(text, MB_ICONEXCLAMATION); }, [this] { CloseSystemControl(); },
        [this] { OpenSystemControl(); });
    dialog.m_values = {m_portNumber, m_speed, m_unitType, m_unitId};
    dialog.m_nameNumber = static_cast<int>(sameTypeCount);
    // Existing records are taken only when the caller passes a count, a list pointer and a list
    // that is not null; otherwise the dialog starts without them.
    if (count && entries && *entries) dialog.TakeRecords(*entries, *count);
    if (dialog.DoModal() == IDOK) {
      // The members must hold the accepted values before HandOverConfiguration runs, because that
      // call is not passed them.
      m_portNumber = dialog.m_values.port;
      m_speed = dialog.m_values.speed;
      m_unitType = dialog.m_values.type;
      m_unitId = dialog.m_values.unitId;
      std::vector<MinorDevice> records = dialog.Records();
      result = HandOverConfiguration(config, length, count, entries, std::move(records));
    }
    g_configuring = false;
  }
  // The host applies the new description through Connect.
  m_portNumber = port;
  m_speed = speed;
  m_unitType = type;
  m_unitId = unit;
  // RequestConfiguration sets this flag and the dialog receives it above. Clearing it here, even
  // after a cancel, keeps the next Configure from being taken for a requested one.
  m_configRequested = false;
  return result;
}

void CMyeq::DoRecallDialog() { plugin::RunMemoryDialogBusy(*this, false, m_mainWindow); }

void CMyeq::DoStoreDialog() { plugin::RunMemoryDialogBusy(*this, true, m_mainWindow); }

void CMyeq::RecallWithSaveNote() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CSaveFirstNoteDlg note(CWnd::FromHandle(m_mainWindow));
  const auto answer = note.AskUnless(&m_noLoadSaveWarn, CYesNoNoteDlg::Answer::kCancel);
  if (answer == CYesNoNoteDlg::Answer::kCancel) return;
  // Storing first does not replace the recall: the recall dialog opens next, whatever happened in
  // the store dialog, since DoStoreDialog reports nothing back. Only a cancelled note ends the
  // sequence.
  if (answer == CYesNoNoteDlg::Answer::kStoreFirst) DoStoreDialog();
  DoRecallDialog();
}
