// The program's own switches; everything else goes to the class library.
#include "KaCommandLineInfo.h"

#include <cctype>
#include <cstring>
#include <string>

void CKaCommandLineInfo::ParseParam(LPCTSTR param, BOOL isFlag, BOOL isLast) {
  if (isFlag) {
    if (std::strcmp(param, "nosplash") == 0)
      m_bSplash = 0;
    else if (std::strcmp(param, "jump") == 0)
      m_bJump = 1;
    else if (std::strcmp(param, "log") == 0)
      m_bLog = 1;
    else
      CCommandLineInfo::ParseParam(param, isFlag, isLast);
    return;
  }
  if (!m_strArgs.IsEmpty()) m_strArgs += " ";
  m_strArgs += param;
  if (!isLast) return;

  // A name with blanks survives an unquoted command line; a ".vel" name means its ".wav".
  std::string name = static_cast<LPCTSTR>(m_strArgs);
  if (name.size() >= 4) {
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == ".vel") name.replace(name.size() - 4, 4, ".wav");
  }
  m_strArgs = name.c_str();
  CCommandLineInfo::ParseParam(m_strArgs, FALSE, TRUE);
}
