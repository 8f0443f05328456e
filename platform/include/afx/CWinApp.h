// CWinApp: the application object's base class.
//
// Here: the application's name, start-up command line, profile settings in
// the registry, the recent-file list and the start-up and exit overridables.
// The message loop, idle processing and message pre-translation come with
// the window classes.
#pragma once

#include <afx/CCmdTarget.h>
#include <afx/CCommandLineInfo.h>
#include <afx/CRecentFileList.h>
#include <afx/ModuleState.h>
#include <win32/registry.h>

class CWnd;

class W32_API CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
public:
  // The object becomes the application object of the module that holds it (a
  // static object in a plug-in belongs to the plug-in), or of the current
  // module state when it lives on the heap or the stack. A library's
  // application object starts (InitInstance) when its module state is first
  // made current, or at AfxStartLibraryApps.
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  // Saves the standard profile settings; the result is the program's exit code.
  virtual int ExitInstance();

  // Profile settings then live below HKEY_CURRENT_USER\Software\<key>\<profile>.
  // The profile name becomes the application's name when it has none yet.
  void SetRegistryKey(LPCTSTR key);
  void SetRegistryKey(UINT stringId);   // the key is a string resource

  // Settings below the registry key in <section>\<entry>. Without a registry
  // key the settings would live in an initialisation file, which this system
  // does not keep: reads give the default and writes fail.
  CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
  UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
  // A null value deletes the entry, a null entry the whole section.
  BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
  BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
  // The application's key (created when missing) or a section's; the caller
  // closes it. Null without a registry key or when it cannot be created.
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(LPCTSTR section);

  // Reads the recent-file list (nMaxMRU entries, at most 16; none for 0) and
  // the number of preview pages from the profile.
  void LoadStdProfileSettings(UINT maxMRU = 4);
  void SaveStdProfileSettings();
  virtual void AddToRecentFileList(LPCTSTR pathName);

  // Hands each program argument to info.ParseParam: a leading '/' or '-'
  // marks a flag (and is removed), the last one is marked as the last.
  void ParseCommandLine(CCommandLineInfo& info);

  // Texts owned by the object (heap copies freed with free(); a caller that
  // replaces one frees the old text first, as the class library's users do).
  LPCTSTR m_pszAppName = nullptr;
  LPCTSTR m_pszRegistryKey = nullptr;
  LPCTSTR m_pszProfileName = nullptr;
  LPCTSTR m_pszExeName = nullptr;

  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;   // the arguments after the program's name, as one line
  int m_nCmdShow = 1;             // SW_SHOWNORMAL
  CWnd* m_pMainWnd = nullptr;
  CRecentFileList* m_pRecentFileList = nullptr;
  UINT m_nNumPreviewPages = 0;

private:
  AFX_MODULE_STATE* m_pModuleState = nullptr;
};

// The current module state's application object (null when it has none).
W32_API CWinApp* AfxGetApp();

// The program's arguments, argv[0] being the program. By default they are the
// ones the process was started with; the program's start-up (and tests) may
// set them.
W32_API void AfxSetCommandArguments(int argc, const char* const* argv);
