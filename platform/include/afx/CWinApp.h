// CWinApp: the application object's base class.
//
// Only the application's name and its registry key for profile settings are
// here so far; the message loop, idle processing, message pre-translation and
// the start-up and exit overridables are added with the windowing part of the
// class library.
#pragma once

#include <win32/types.h>

class W32_API CWinApp {
public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Profile settings then live below HKEY_CURRENT_USER\Software\<key>\<profile>.
  // The profile name becomes the application's name when it has none yet.
  void SetRegistryKey(LPCTSTR key);

  // Texts owned by the object (heap copies freed with free(); a caller that
  // replaces one frees the old text first, as the class library's users do).
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;
};

// The one application object of the process, or null before it is built.
W32_API CWinApp* AfxGetApp();
