/*
 * Turns command line parameters, handed over one at a time, into a shell command, file and printer
 * names, and run mode flags. ParseParam sends each one to the flag or the name parser and then
 * calls ParseLast, which settles the result on the last parameter only.
 */
#include <afx/AfxOleAppControl.h>
#include <afx/CCommandLineInfo.h>
#include <win32/crt.h>

void CCommandLineInfo::ParseParam(LPCTSTR param, BOOL isFlag, BOOL isLast) {
  if (param == nullptr) param = "";
  if (isFlag)
    ParseParamFlag(param);
  else
    ParseParamNotFlag(param);
  ParseLast(isLast);
}

void CCommandLineInfo::ParseParamFlag(LPCTSTR param) {
  if (_stricmp(param, "pt") == 0) {
    m_nShellCommand = FilePrintTo;
  } else if (_stricmp(param, "p") == 0) {
    m_nShellCommand = FilePrint;
  } else if (_stricmp(param, "Register") == 0 || _stricmp(param, "Regserver") == 0) {
    m_nShellCommand = AppRegister;
  } else if (_stricmp(param, "Unregister") == 0 || _stricmp(param, "Unregserver") == 0) {
    m_nShellCommand = AppUnregister;
  } else if (_stricmp(param, "dde") == 0) {
    m_nShellCommand = FileDDE;
  } else if (_stricmp(param, "Embedding") == 0) {
    m_bRunEmbedded = TRUE;
    m_bShowSplash = FALSE;
    AfxOleSetUserCtrl(FALSE);  // started by the system to serve an object
  } else if (_stricmp(param, "Automation") == 0) {
    m_bRunAutomated = TRUE;
    m_bShowSplash = FALSE;
    AfxOleSetUserCtrl(FALSE);
  }
}

void CCommandLineInfo::ParseParamNotFlag(LPCTSTR param) {
  // Names fill the empty fields in order. After the flag pt, the names a.txt, P, D and Q become
  // file, printer, driver and port; without it, names after the first are dropped.
  if (m_strFileName.IsEmpty())
    m_strFileName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
    m_strPrinterName = param;
  else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
    m_strDriverName = param;
  else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
    m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL isLast) {
  if (!isLast) return;
  // A file name alone means open; print and other commands keep their value.
  if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
  m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}
