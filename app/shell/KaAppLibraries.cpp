// The libraries registered at start-up ("System\kareg.txt") and the resource
// library "splash".
#include "KaApp.h"

#include <tqlog.h>
#include <win32/crt.h>
#include <win32/kernel.h>
#include <win32/resources.h>

#include <cstring>

namespace {
constexpr UINT kUnableToLocate = 61314;
typedef HRESULT (*RegisterProc)();

void LogSystemError(DWORD error) {
  char text[512] = "";
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                nullptr);
  _log(1, "\tsystem error \"%s\"\n", text);
}
}  // namespace

void CKaApp::registerFile(const char* path) {
  _log(128, "CKaApp::registerFile: before register \"%s\"\n", path);
  HMODULE library = LoadLibrary(path);
  if (!library) {
    DWORD error = GetLastError();
    const std::string file = W32LibraryFilePath(path);  // what was looked for: the ".so"
    _log(1, "Init Instance:  can't locate \"%s\" (error %u)\n", file.c_str(), static_cast<unsigned>(error));
    LogSystemError(error);
    CString text = ProgramString(kUnableToLocate);
    text += " \"";
    text += file.c_str();
    text += "\"";
    AppMessageBox(text, MB_OK);
    return;
  }
  auto proc = reinterpret_cast<RegisterProc>(reinterpret_cast<void (*)()>(GetProcAddress(library, "DllRegisterServer")));
  if (!proc) {
    DWORD error = GetLastError();
    _log(1, "Init Instance:  can't get register procedure in \"%s\" (error %u)\n", path, static_cast<unsigned>(error));
    LogSystemError(error);
  } else {
    HRESULT hr = proc();
    if (hr < 0)
      _log(1, "Init Instance: register procedure ret %d(0x%x) in \"%s\"\n", static_cast<int>(hr),
           static_cast<unsigned>(hr), path);
  }
  FreeLibrary(library);
}

void CKaApp::RegisterLibraries() {
  CString list = m_config.GetModuleDir();
  list += "System\\kareg.txt";
  RegisterLibrariesFrom(list);
}

void CKaApp::RegisterLibrariesFrom(const char* listPath) {
  FILE* file = w32_fopen_regular(listPath);
  if (!file) return;
  char line[256];
  while (std::fgets(line, sizeof line, file)) {
    // The tail of a line longer than 255 characters is no line of its own.
    if (!std::strchr(line, '\n')) {
      int c;
      while ((c = std::fgetc(file)) != EOF && c != '\n') {
      }
    }
    // The first token of the line: a line starting with a blank or ";" has none.
    char* token = std::strtok(line, "\r\n\t ;");
    if (!token || token != line) continue;
    while (*token == ' ') ++token;
    if (*token) registerFile(token);
  }
  std::fclose(file);
}

int CKaApp::LoadSplashDll() {
  FreeSplashDll();
  CString path = m_config.GetModuleDir();
  path += "splash.dll";
  // The loader maps the library's name to the file it loads (a check of the
  // name's own file would look for a file that is never loaded); a missing
  // library simply fails to load.
  m_hSplashDll = LoadLibrary(path);
  if (!m_hSplashDll) return 0;
  // The class library's resource module: dialogs, bitmaps and strings are
  // looked for there first.
  m_hPrevResource = AfxGetResourceHandle();
  AfxSetResourceHandle(m_hSplashDll);
  return 1;
}

void CKaApp::FreeSplashDll() {
  if (!m_hSplashDll) return;
  FreeLibrary(m_hSplashDll);
  m_hSplashDll = nullptr;
  AfxSetResourceHandle(m_hPrevResource);
}
