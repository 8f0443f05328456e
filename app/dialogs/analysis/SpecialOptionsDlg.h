// Special Options (dialog 450): the wave-input buffer geometry (buffer size,
// number of buffers, buffers per spectrum and per transfer update). OK stores
// it in the settings; the caller rebuilds the graphs.
#pragma once

#include <KaSettings.h>
#include <afx/CDialog.h>

class CSpecialOptionsDlg : public CDialog {
public:
  enum {
    IDD = 450,
    kSizeList = 1650,
    kBuffersEdit = 1652,
    kRtaEdit = 1649,
    kTransferEdit = 1651,
    kDefaultButton = 1529
  };
  explicit CSpecialOptionsDlg(KaSettings& settings, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_settings(settings) {}

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDefault();
  DECLARE_MESSAGE_MAP()

private:
  KaSettings& m_settings;
  int m_sizeIndex = 1;  // doublings from 1024 samples
  int m_buffers = 35;
  int m_perRta = 1;
  int m_perTransfer = 4;
};
