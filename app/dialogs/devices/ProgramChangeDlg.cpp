/*
 * Sends a MIDI program change on each accepted click: OnSend reads the fields through
 * DoDataExchange, which checks the channel's range, then has ParseProgram check the program text
 * before the host is called.
 */
#include "ProgramChangeDlg.h"

#include <CTqeqHost.h>
#include <host_services.h>
#include <afx/DDX.h>
#include <tqlog.h>

#include <cerrno>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CProgramChangeDlg, CDialog)
  ON_BN_CLICKED(kSendId, OnSend)
END_MESSAGE_MAP()

int CProgramChangeDlg::ParseProgram(const char* text) {
  if (!text) return 0;
  char* end = nullptr;
  // strtol reports overflow through errno, so a value left from earlier would reject a good
  // number.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // " 12 " gives 12; "12x", "", "0" and "129" give 0, which is free to mean failure.
  if (end == text || (end && *end) || errno || value < 1 || value > 128) return 0;
  return static_cast<int>(value);
}

void CProgramChangeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kChannelId, m_channel);
  DDV_MinMaxInt(dx, m_channel, 1, 16);
  DDX_Text(dx, kProgramId, m_program);
}

void CProgramChangeDlg::OnSend() {
  if (!UpdateData(TRUE)) return;  // the channel's range message was shown
  // A program outside 1..128 would put a status or reset byte on the wire.
  const int program = ParseProgram(m_program);
  if (!program) {
    m_host.Services().HostMessageBox("Please enter an integer between 1 and 128.", MB_OK);
    if (CWnd* edit = GetDlgItem(kProgramId)) edit->SetFocus();
    return;
  }
  // Channel 1..16 goes out as 0..15, the program still as 1..128.
  if (!m_host.SendProgramChange(m_channel - 1, program))
    _log(1, "CProgramChangeDlg::OnSend: MIDI output not open, nothing sent\n");
}
