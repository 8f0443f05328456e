// The program's command line: the switches "nosplash", "jump" and "log"
// (exact spelling), the class library's own switches, and the plain
// arguments joined with blanks into one file name.
#pragma once

#include <afx/CCommandLineInfo.h>
#include <afx/CString.h>

class CKaCommandLineInfo : public CCommandLineInfo {
public:
  void ParseParam(LPCTSTR param, BOOL isFlag, BOOL isLast) override;

  // Whether start-up shows the splash: "nosplash" counts only together with "jump".
  BOOL WantsSplash() const { return m_bShowSplash && (m_bSplash || !m_bJump); }

  int m_bSplash = 1;  // cleared by "nosplash"
  int m_bLog = 0;     // set by "log"
  int m_bJump = 0;    // set by "jump"
  CString m_strArgs;  // the plain arguments joined
};
