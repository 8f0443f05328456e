// The device's side of its dialogs: the EQ program file dialogs and About.
#include <CAboutDlg.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"

using namespace symetrix;

namespace {
// Puts the store, recall and About commands behind modal dialogs owned by the main window. Store
// and recall share one dialog style and start in the folder held in m_lastOpenFolder. Only a path
// confirmed with OK reaches StoreToFile or RecallFromFile, whose result is returned as it is; a
// cancelled dialog returns 0 first.
const plugin::EqpDialogStyle kFileDialogs = {"Tessra EQ Memories (*.eqp) |*.eqp|| ", IDC_SYMETRIX_COMMENT,
                                              IDC_SYMETRIX_PREVIEW, " "};
}  // namespace

int CMyeq::StoreToDisk() {
  // Makes this module's resources current until the method returns; otherwise the dialog template
  // would be looked up in the calling program.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CEqpSaveDlg dialog(m_lastOpenFolder.c_str(), CWnd::FromHandle(m_mainWindow), kFileDialogs);
  if (dialog.DoModal() != IDOK) return 0;
  return StoreToFile(static_cast<const char*>(dialog.GetPathName()), static_cast<const char*>(dialog.m_comment));
}

int CMyeq::RecallFromDisk() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CEqpLoadDlg dialog(m_lastOpenFolder.c_str(), CWnd::FromHandle(m_mainWindow), kFileDialogs);
  if (dialog.DoModal() != IDOK) return 0;
  return RecallFromFile(static_cast<const char*>(dialog.GetPathName()));
}

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString version;
  version.LoadString(2);
  plugin::AboutContents contents{IDD_SYMETRIX_ABOUT, IDC_SYMETRIX_LOGO, "SYMETRIXLOGO", kIdentity.longName,
                                 CAboutDlg::VersionText(version), kIdentity.longName};
  CAboutDlg dialog(contents, CWnd::FromHandle(m_mainWindow));
  dialog.DoModal();
  return S_OK;
}
