#include "SystemInfoDlg.h"

#include <KaApp.h>

void CSystemInfoDlg::Describe(int id, const char* name, DWORD version, CString& nameText, CString& versionText) {
  if (id == -1) {
    nameText = "None";
    versionText.Empty();
    return;
  }
  nameText = name;
  versionText.Format("Version %u.%u", static_cast<unsigned>((version >> 8) & 0xFF), static_cast<unsigned>(version & 0xFF));
}

BOOL CSystemInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  CKaApp* app = static_cast<CKaApp*>(AfxGetApp());
  // In control order: wave in, MIDI in, MIDI out, wave out.
  const struct {
    int id;
    const char* name;
    DWORD version;
  } devices[] = {
      {app->m_waveInDevice.id, app->m_waveInDevice.Name(), app->m_waveInDevice.caps.vDriverVersion},
      {app->m_midiInDevice.id, app->m_midiInDevice.Name(), app->m_midiInDevice.caps.vDriverVersion},
      {app->m_midiOutDevice.id, app->m_midiOutDevice.Name(), app->m_midiOutDevice.caps.vDriverVersion},
      {app->m_waveOutDevice.id, app->m_waveOutDevice.Name(), app->m_waveOutDevice.caps.vDriverVersion},
  };
  int control = kFirstText;
  for (const auto& d : devices) {
    CString name, version;
    Describe(d.id, d.name, d.version, name, version);
    SetDlgItemText(control++, name);
    SetDlgItemText(control++, version);
  }
  return TRUE;
}
