// "Custom Print Information" (136): the page's titles, notes, date and
// created-by line, shown before a print or preview when the settings ask.
#pragma once

#include "PrintTextFields.h"

#include <afx/CDialog.h>

class CPrintInfoDlg : public CDialog {
public:
  enum { IDD = 136 };
  CPrintInfoDlg(KaSettings& settings, CWnd* parent) : CDialog(IDD, parent), m_settings(settings) {}

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCreatedBy();
  DECLARE_MESSAGE_MAP()

private:
  KaSettings& m_settings;
  PrintTextFields m_fields;
};
