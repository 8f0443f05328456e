// FindFirstFile / FindNextFile / FindClose: the entries of one folder that
// match a pattern, in the order the file system lists them.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "kernel_internal.h"
#include "wildcard.h"

namespace {

// Lists a folder once and then hands out the result entry by entry. FindFirstFile splits the
// pattern at its last slash, reads the whole folder, describes each matching name and stores the
// list in a FindObject in the handle table. FindNextFile only walks that list, so changes to the
// folder after the first call are not seen. FindClose gives the handle back through CloseHandle,
// which destroys the list.
class FindObject : public W32Object {
 public:
  std::vector<WIN32_FIND_DATA> entries;
  // Index of the entry to hand out next; it is 1 once FindFirstFile has returned.
  size_t next = 0;
};

WIN32_FIND_DATA Describe(const std::string& folder, const char* name) {
  WIN32_FIND_DATA data;
  // The zeroed record also ends the name: strncpy below fills at most MAX_PATH - 1 bytes, so a
  // longer name is cut but keeps its NUL.
  memset(&data, 0, sizeof data);
  strncpy(data.cFileName, name, MAX_PATH - 1);
  struct stat st;
  std::string full = folder.empty() ? name : folder + "/" + name;
  // stat follows links; for a link whose target is gone, lstat describes the link itself. If both
  // fail, the name is still listed, with zero times and size.
  if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) {
    data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    return data;
  }
  data.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (access(full.c_str(), W_OK) != 0 && errno == EACCES) data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  data.ftCreationTime = W32FileTimeFromTimespec(st.st_ctim);
  data.ftLastAccessTime = W32FileTimeFromTimespec(st.st_atim);
  data.ftLastWriteTime = W32FileTimeFromTimespec(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    uint64_t size = static_cast<uint64_t>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
  }
  return data;
}

}  // namespace

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::string slashed = W32SlashPath(pattern);
  size_t slash = slashed.rfind('/');
  std::string folderPart = slash == std::string::npos ? std::string() : slashed.substr(0, slash + 1);
  std::string namePattern = slash == std::string::npos ? slashed : slashed.substr(slash + 1);
  if (namePattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::string folder = folderPart.empty() ? std::string() : W32MapPath(folderPart.c_str());
  // Describe adds its own slash; a lone "/" has to stay, or the root would turn into the current
  // folder.
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();

  DIR* d = opendir(folder.empty() ? "." : folder.c_str());
  if (!d) {
    SetLastError(errno == ENOTDIR || errno == ENOENT ? ERROR_PATH_NOT_FOUND : W32ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto* find = new FindObject;
  while (dirent* e = readdir(d))
    if (W32MatchWildcard(namePattern, e->d_name)) find->entries.push_back(Describe(folder, e->d_name));
  closedir(d);
  // Past this check there is at least one entry, so the first one can be handed out at once.
  if (find->entries.empty()) {
    delete find;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = find->entries[find->next++];
  return W32InsertObject(find);
}

BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data) {
  // The cast gives null for an unknown handle and also for one that belongs to another kind of
  // object.
  auto* f = dynamic_cast<FindObject*>(W32LookupObject(find));
  if (!f || !data) {
    SetLastError(f ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The index stays at the end, so further calls keep failing with the same error.
  if (f->next >= f->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = f->entries[f->next++];
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  // The kind is checked first, so that a handle to some other object is refused here rather than
  // closed.
  if (!dynamic_cast<FindObject*>(W32LookupObject(find))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return CloseHandle(find);
}
