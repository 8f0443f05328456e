// "Print Window" (165): the picture of the window or of the graphs goes to
// the printer (with its set-up and orientation) or to a .bmp file, in a
// colour scheme chosen for it.
#pragma once

#include <ColorScheme.h>
#include <KaSettings.h>
#include <afx/CDialog.h>
#include <afx/CString.h>

class CPrintWindowDlg : public CDialog {
public:
  enum {
    IDD = 165, kToPrinter = 1871, kToFile = 1872, kGraphOnly = 317, kWholeWindow = 318, kPrinterGroup = 1875,
    kPrinterLabel = 1877, kOrientationLabel = 1878, kPrinterName = 315, kOrientation = 316, kSetup = 320,
    kFileGroup = 1876, kFileName = 1873, kBrowse = 1874, kScheme = 1215
  };
  // The print-window printer settings (global DEVMODE and DEVNAMES, null for
  // none) are shared with the caller; Setup replaces them.
  CPrintWindowDlg(KaSettings& settings, const CColorScheme* schemes, const char* displayName, const char* printName,
                  CColorScheme* inUse, HGLOBAL& devMode, HGLOBAL& devNames, CWnd* parent)
      : CDialog(IDD, parent), m_settings(settings), m_schemes(schemes), m_displayName(displayName),
        m_printName(printName), m_inUse(inUse), m_devMode(devMode), m_devNames(devNames) {}

  int m_toFile = 0;
  CString m_fileName;
  CColorScheme* m_scheme = nullptr;  // set on OK

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDestination(UINT id);
  void OnSetup();
  void OnBrowse();
  DECLARE_MESSAGE_MAP()

private:
  void UpdateEnables();
  void ShowDestination();
  void ShowPrinter();

  KaSettings& m_settings;
  const CColorScheme* m_schemes;
  const char* m_displayName;
  const char* m_printName;
  CColorScheme* m_inUse;
  HGLOBAL& m_devMode;
  HGLOBAL& m_devNames;
};
