// The configuration, program, EQ program file and About dialogs.
#include <CAboutDlg.h>
#include <afx/ModuleState.h>
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <cstdio>

#include "CMyeq.h"
#include "tc_config_dlg.h"
#include "tc_file.h"
#include "tc_program_dlg.h"

using namespace tc;

namespace {
const plugin::ProgramFileForm kFiles = {
    {"Tessra EQ Programs (*.eqp) |*.eqp|| ", 1260, 1010, " "}, kFileSize, kFileTag, true};
}  // namespace

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment);
  return StoreProgramAs(path, EncodeProgramFile(m_image, name), name) ? 1 : 0;
}

// The file is decoded into local variables, so a file that is refused returns 0 with the model,
// its name and the snapshot as they were.
int CMyeq::RecallFromFile(const std::string& path) {
  tc::Image image;
  std::string comment;
  if (!ReadProgramFrom(path, kFiles, [&](const std::vector<uint8_t>& bytes) {
        return DecodeProgramFile(bytes, &image, &comment);
      }))
    return 0;
  m_image = image;
  // Limit comes before the snapshot: a gain byte of 50 becomes 37 in both, so a program just
  // loaded does not count as modified.
  m_image.Limit();
  m_programName = ProgramNameOf(path, comment);
  TakeSnapshot();
  // The result is not looked at; the load counts as done even when no unit takes the program.
  SendProgram();
  return 1;
}

const plugin::ProgramFileForm& CMyeq::ProgramFiles() const { return kFiles; }

void CMyeq::DoRecallDialog() { plugin::RunMemoryDialogBusy(*this, false, m_mainWindow); }

void CMyeq::DoStoreDialog() { plugin::RunMemoryDialogBusy(*this, true, m_mainWindow); }

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CString unit = "< No TC 1128 Detected >";
  // Version bytes 0x02 and 0x35 show as 2.35: the low four bits of the first, then bits 4 to 6 and
  // the low four bits of the second.
  if (m_detected) unit.Format("TC 1128 Version %d.%d%d", m_version[0] & 0x0F, (m_version[1] >> 4) & 0x07, m_version[1] & 0x0F);
  plugin::AboutContents contents{IDD_TC_ABOUT,         IDC_TC_LOGO, "LOGO", kIdentity.longName, plugin::ModuleVersionText(),
                                 unit, IDC_TC_ABOUT_VERSION, IDC_TC_ABOUT_DEVICE};
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // ParsePort and an accepted dialog both change m_midiDevice, so the number in use is kept here
  // and put back before the result is returned.
  const int midiDevice = m_midiDevice;
  if (!ParsePort(config)) return -1;
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_nameNumber = static_cast<int>(sameTypeCount);
  dialog.m_deviceRecord = device;
  dialog.m_midiDevice = m_midiDevice + 1;
  // One channel named in the host's list names the device.
  if (count && entries && *entries && *count == 1)
    dialog.m_deviceName = CString((*entries)[0].name, static_cast<int>(strnlen((*entries)[0].name, sizeof (*entries)[0].name)));
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    // The device number counts from 0 and the dialog's from 1, so 5 in the dialog is 4 here. It is
    // set on the device first because HandOverConfiguration is not given the number as an
    // argument.
    m_midiDevice = dialog.m_midiDevice - 1;
    result = HandOverConfiguration(config, length, count, entries,
                                   {MakeMinorDevice(kMinorDeviceWhole, 1, static_cast<const char*>(dialog.m_deviceName))});
  }
  // The new number takes effect when the host connects with the new text.
  m_midiDevice = midiDevice;
  return result;
}
