// "Edit Color Scheme" (428): the colours, background, button style, active
// data-field style and line width of one scheme, and its name, which must be
// given and must not be another scheme's.
#pragma once

#include "OptionsHost.h"

#include <ColorScheme.h>
#include <afx/CDialog.h>
#include <afx/CString.h>

class CColorSchemeDlg : public CDialog {
public:
  enum {
    IDD = 428, kName = 1224, kBitmap = 1576, kSolid = 1577, kBrowse = 1640, kPath = 1641, kActiveOnPlot = 1588,
    kPlotOnActive = 1586, kSameAsOthers = 1589, kLineWidth = 1870, kStandardButtons = 1587, kGradientButtons = 1583
  };
  // scheme: the record edited in place; list: every scheme, whose names a new
  // name must not repeat (the scheme's own entry, found by its name, aside).
  CColorSchemeDlg(COptionsHost& host, CColorScheme& scheme, const CColorScheme* list, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_host(host), m_scheme(scheme), m_list(list) {}

  CString m_name;  // in: the name shown; out: the name chosen

  // The colour slot a swatch control edits (-1: not a swatch).
  static int SlotOf(int control);

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

private:
  void UpdateEnables();
  void OnBrowse();

  COptionsHost& m_host;
  CColorScheme& m_scheme;
  const CColorScheme* m_list;
  const CColorScheme* m_ownEntry = nullptr;
  CString m_path;
  int m_lineWidth = 0;
};
