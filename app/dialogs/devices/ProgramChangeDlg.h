// MIDI Program Change (dialog 380): sends a program change on a chosen
// channel through the device host's MIDI output; stays open for more sends.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CTqeqHost;

class CProgramChangeDlg : public CDialog {
public:
  enum { IDD = 380, kChannelId = 2236, kProgramId = 2238, kSendId = 3 };
  CProgramChangeDlg(CTqeqHost& host, CWnd* parent = nullptr) : CDialog(IDD, parent), m_host(host) {}

  // Set by the caller before the dialog opens and read back afterwards.
  int m_channel = 1;     // 1..16
  CString m_program;     // 1..128 as text

  // The program number of a text, 0 when it is not a number in 1..128.
  static int ParseProgram(const char* text);

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSend();
  DECLARE_MESSAGE_MAP()

private:
  CTqeqHost& m_host;
};
