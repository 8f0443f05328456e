/*
 * Derives folders and default names from reference file paths and saves a register under a chosen
 * path. The path functions work on the text alone and never touch the disk, while SaveRegisterAs
 * goes through the register and its host and returns whether the save succeeded.
 */
#include "ref_saving.h"

#include "ref_pages_host.h"

#include <ref_register.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/window_text.h>

#include <cstdio>

std::string SavedFolderOf(const std::string& path) {
  const size_t last = path.find_last_of("\\/");
  if (last == std::string::npos) return {};
  // "C:\x.ref" keeps "C:\", because a bare "C:" means the drive's current folder, and "\x.ref"
  // keeps "\". "C:\refs\x.ref" becomes "C:\refs". Testing for position 0 first also keeps last - 1
  // in range.
  const bool keep = last == 0 || (path[last] == '\\' && path[last - 1] == ':');
  return path.substr(0, keep ? last + 1 : last);
}

void StoreFolderOf(const std::string& path, char* setting, size_t size) {
  if (!setting || size == 0) return;
  W32CopyWholeText(setting, size, SavedFolderOf(path).c_str());  // a folder cut short names another one
}

std::string DefaultRefFileName(const std::string& registerPath, int group, int slot) {
  const std::string path = W32CutText(registerPath, 255);
  const size_t last = path.find_last_of(":\\/");
  std::string name = last == std::string::npos ? path : path.substr(last + 1);
  if (name.empty()) {
    char text[32];
    // Group 2 with slot 1 gives "c2.ref"; a group outside 0 to 4 falls back to 'a'.
    std::snprintf(text, sizeof text, "%c%d.ref", 'a' + (group >= 0 && group <= 4 ? group : 0), (slot & 3) + 1);
    name = text;
  }
  return name;
}

void ReportFailedSave(RefMessageHost& messages, const char* path) {
  char text[1024];
  std::snprintf(text, sizeof text, "Error saving \"%s\"\n", path ? path : "");
  messages.Message(text, MB_OK);
}

bool SaveRegisterAs(RefPagesHost& host, CRefRegister& reg, const char* path) {
  _log(128, "View/Save1: input file name: %s\n", path);
  const bool ok = reg.refsave(path, host.RegisterHost()) != 0;
  if (!ok) {
    _log(128, "? couldn't save %s\n", path);
    ReportFailedSave(host, path);
  } else {
    reg.Load(path, host.RegisterHost());
  }
  host.RememberRefFolderOf(path);
  return ok;
}
