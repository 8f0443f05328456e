// CCommandLineInfo: what the command line asks the program to do at start-up.
// CWinApp::ParseCommandLine hands it each argument; a derived class adds its
// own flags by overriding ParseParam and passing on what it does not know.
#pragma once

#include <afx/CObject.h>
#include <afx/CString.h>

class W32_API CCommandLineInfo : public CObject {
public:
  CCommandLineInfo() = default;

  // param without its leading '/' or '-' when isFlag. The base class knows
  // the flags "p", "pt", "dde", "Automation", "Embedding", "Register" or
  // "Regserver", "Unregister" or "Unregserver" (without regard to case); the
  // first plain argument is the file name, and after "pt" the next three are
  // the printer, driver and port. After the last argument a file name turns a
  // new-file start into an open, and the splash screen is shown only for a
  // start that is neither embedded nor automated. "Embedding" and
  // "Automation" also take the user out of control (AfxOleSetUserCtrl).
  virtual void ParseParam(LPCTSTR param, BOOL isFlag, BOOL isLast);

  enum {
    FileNew,
    FileOpen,
    FilePrint,
    FilePrintTo,
    FileDDE,
    AppRegister,
    AppUnregister,
    FileNothing = -1
  };

  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  int m_nShellCommand = FileNew;
  CString m_strFileName;
  CString m_strPrinterName;
  CString m_strDriverName;
  CString m_strPortName;

protected:
  void ParseParamFlag(LPCTSTR param);
  void ParseParamNotFlag(LPCTSTR param);
  void ParseLast(BOOL isLast);
};
