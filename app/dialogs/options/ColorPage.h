// The "Color" option page (359): the list of colour schemes with New, Edit
// and Delete, and the choice of the display and the printing scheme.
#pragma once

#include "OptionsHost.h"

#include <afx/CPropertyPage.h>
#include <afx/CString.h>

class CTabColor : public CPropertyPage {
public:
  enum { IDD = 359, kList = 1211, kNew = 1212, kEdit = 1213, kDelete = 1216, kDisplay = 1214, kPrinting = 1215 };
  explicit CTabColor(COptionsHost& host) : CPropertyPage(IDD), m_host(host) {}

  int m_changed = 0;  // the display or printing choice changed, or a scheme was edited
  int m_edited = 0;   // a scheme was edited

protected:
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  void OnSelectionChanged();
  void OnNew();
  void OnEdit();
  void OnDelete();
  DECLARE_MESSAGE_MAP()

private:
  void UpdateButtons();
  void AddName(const char* name);
  CString SelectedName() const;
  CColorScheme* Find(const char* name);

  COptionsHost& m_host;
};
