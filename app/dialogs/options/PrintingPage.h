// The "Printing" option page (389): the texts and switches printed with a page.
#pragma once

#include "OptionsHost.h"

#include <PrintTextFields.h>
#include <afx/CPropertyPage.h>

class CTabPrint : public CPropertyPage {
public:
  enum { IDD = 389 };
  explicit CTabPrint(COptionsHost& host) : CPropertyPage(IDD), m_host(host) {}

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  void OnCreatedBy();
  DECLARE_MESSAGE_MAP()

private:
  COptionsHost& m_host;
  PrintTextFields m_fields;
};
