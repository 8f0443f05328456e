/*
 * Asks for the name to save a configuration under, typed or copied from the list of existing ones.
 * Changes to the edit field enable or disable OK, and OnOK then checks the name, asks before
 * overwriting and publishes it in m_name. Nothing is written to the store here.
 */
#include "SaveConfigAsDlg.h"

#include "ConfigList.h"

#include <KaAppServices.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <strings.h>

#include <cstring>

BEGIN_MESSAGE_MAP(CSaveConfigAsDlg, CDialog)
  ON_EN_CHANGE(kNameId, OnNameChange)
  ON_LBN_SELCHANGE(kListId, OnSelectionChange)
END_MESSAGE_MAP()

namespace {
CString ItemText(HWND dialog, int id) {
  char text[256] = "";
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return CString(text);
}
}  // namespace

BOOL CSaveConfigAsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  FillConfigList(m_hWnd, kListId, m_config);
  ::SendDlgItemMessageA(m_hWnd, kNameId, EM_LIMITTEXT, 79, 0);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
  return TRUE;
}

void CSaveConfigAsDlg::OnNameChange() {
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !ItemText(m_hWnd, kNameId).IsEmpty());
}

void CSaveConfigAsDlg::OnSelectionChange() {
  const CString selected = SelectedListText(m_hWnd, kListId);
  // Setting a single-line edit's text raises EN_CHANGE, so OnNameChange updates the OK button
  // without a call here.
  if (!selected.IsEmpty()) ::SetDlgItemTextA(m_hWnd, kNameId, selected);
}

void CSaveConfigAsDlg::OnOK() {
  KaAppServices* app = KaApp();
  const CString name = ItemText(m_hWnd, kNameId);
  if (name.IsEmpty()) return;
  // Reserved names, and names the store cannot keep as one key (a separator
  // would make nested keys that no list shows again).
  if (!IsUsableConfigName(name)) {
    app->AppMessageBox("Sorry, that name is reserved.");
    return;
  }
  const size_t length = std::strlen(name);
  for (const CString& existing : ListConfigurations(m_config)) {
    if (strncasecmp(existing, name, length) != 0) continue;
    CString question;
    question.Format("Overwrite \"%s\"?", static_cast<LPCTSTR>(name));
    // Answering No leaves the dialog open with the typed name still in the field.
    if (app->AppMessageBox(question, MB_YESNO) != IDYES) return;
    break;
  }
  m_name = name;
  CDialog::OnOK();
}
