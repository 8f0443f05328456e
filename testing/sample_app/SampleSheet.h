// The sample's options sheet: a page with a counted value and a page with a flag.
#pragma once

#include <afx/afxwin.h>

class CCountPage : public CPropertyPage {
public:
  CCountPage();
  int m_count = 4;  // 1..16
  int m_applied = 0;
  BOOL OnApply() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnCountChanged();
  DECLARE_MESSAGE_MAP()
};

class CFlagPage : public CPropertyPage {
public:
  CFlagPage();
  int m_flag = 0;
  int m_activations = 0;
  BOOL OnSetActive() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CSampleSheet : public CPropertySheet {
public:
  explicit CSampleSheet(CWnd* parent = nullptr);
  CCountPage m_countPage;
  CFlagPage m_flagPage;
};
