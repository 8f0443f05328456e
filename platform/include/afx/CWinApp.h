// CWinApp: the application object's base class.
//
// The application's name, start-up command line, profile settings in the
// registry, the recent-file list, the start-up and exit overridables, and the
// message loop: Run pumps messages (PumpMessage), lets PreTranslateMessage
// see each one first (the main frame's accelerators, dialog keys) and calls
// OnIdle with a growing count whenever the queue is empty (count 0: the
// update pass of the main frame and its bars; 1: temporary objects freed).
#pragma once

#include <afx/CCmdTarget.h>
#include <afx/CCommandLineInfo.h>
#include <afx/CRecentFileList.h>
#include <afx/ModuleState.h>
#include <win32/registry.h>
#include <win32/user.h>

#include <vector>

class CWnd;
struct tagPDA;  // PRINTDLGA
class CDocTemplate;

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
  // Saves the standard profile settings; the result is the program's exit
  // code (the WM_QUIT code that ended Run).
  virtual int ExitInstance();

  // The message loop; returns ExitInstance's result once WM_QUIT arrives.
  // A start by the system to serve objects (AfxOleGetUserCtrl() FALSE) that
  // holds none when the loop begins ends at once (afx/AfxOleAppControl.h).
  virtual int Run();
  virtual BOOL PreTranslateMessage(MSG* msg);
  // FALSE when no more idle work is wanted until the next message.
  virtual BOOL OnIdle(LONG count);
  // Takes one message (waiting for it) and dispatches it; FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  // Whether a message restarts idle processing (mouse moves that do not move
  // and paint messages do not).
  virtual BOOL IsIdleMessage(MSG* msg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  // Documents: the templates belong to the application from here on.
  void AddDocTemplate(CDocTemplate* docTemplate);
  const std::vector<CDocTemplate*>& GetDocTemplates() const { return m_templates; }
  // New document of the first template (the standard File New command).
  void OnFileNew();
  // Closes the main window (the standard Exit command).
  void OnAppExit();
  // The standard Print Setup command: the printer dialog in setup mode.
  void OnFilePrintSetup();
  // The printer settings of the session (the default printer's until a print
  // dialog chooses others) in the structure's handles, which stay the
  // application's; FALSE when there is no printer.
  BOOL GetPrinterDeviceDefaults(tagPDA* pd);

  // There is no help system here: the call logs the request and does nothing.
  void WinHelp(DWORD_PTR data, UINT command = 0x0001);
  // Three-dimensional controls are the only kind here: TRUE, nothing to do.
  BOOL Enable3dControls() { return TRUE; }
  // The hourglass cursor while a long operation runs (nested calls count).
  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

  // The names the application takes at its start, before InitInstance, where
  // it has none yet: m_pszExeName the file name of its module without the
  // extension, m_pszAppName (the caption of its message boxes) the module's
  // string AFX_IDS_APP_TITLE, else that file name.
  void SetCurrentHandles();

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

  MSG m_msgCur{};                 // the message being processed by Run
  int m_nWaitCursorCount = 0;
  HCURSOR m_hcurWaitCursorRestore = nullptr;
  HGLOBAL m_hDevMode = nullptr;   // the printer settings the print dialogs keep
  HGLOBAL m_hDevNames = nullptr;

private:
  AFX_MODULE_STATE* m_pModuleState = nullptr;
  std::vector<CDocTemplate*> m_templates;
  POINT m_ptCursorLast{-1, -1};
  UINT m_nMsgLast = 0;
};

// The current module state's application object (null when it has none).
W32_API CWinApp* AfxGetApp();

// The program's arguments, argv[0] being the program. By default they are the
// ones the process was started with; the program's start-up (and tests) may
// set them.
W32_API void AfxSetCommandArguments(int argc, const char* const* argv);

// The program's start: sets the arguments, starts the libraries' application
// objects, runs InitInstance and then Run of the application object; the
// result is the program's exit code. A program's main returns it.
W32_API int AfxWinMain(int argc, char** argv);
