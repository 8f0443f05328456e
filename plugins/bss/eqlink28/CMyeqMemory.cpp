// EQ program files of the 280 processor: the current image stored to and
// recalled from a file.
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include "CMyeq.h"
#include "program_file.h"

using namespace jbl;

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::vector<uint8_t> file =
      WriteProgramFile(m_current, m_identity.shortName, comment.empty() ? plugin::EqpFileTitle(path) : comment);
  HANDLE handle = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool written = handle != INVALID_HANDLE_VALUE;
  if (written) {
    DWORD count = 0;
    written = WriteFile(handle, file.data(), static_cast<DWORD>(file.size()), &count, nullptr) && count == file.size();
    written = CloseHandle(handle) && written;
  }
  if (!written) {
    _log(1, "CMyeq::StoreToDisk: cannot write %s\n", path.c_str());
    ShowMessage("\"" + path + "\" could not be written.", MB_ICONEXCLAMATION);
    return 0;
  }
  TakeReference();
  m_lastFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path) {
  HANDLE handle = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  std::vector<uint8_t> bytes(kProgramFileSize, 0);
  DWORD read = 0;
  const bool ok = ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(handle);
  Image image;
  if (!ok || !ReadProgramFile(bytes.data(), read, m_identity.shortName, &image)) {
    _log(1, "CMyeq::RecallFromDisk: %s refused\n", path.c_str());
    ShowMessage("\"" + path + "\" is not a " + m_identity.shortName + " file.", MB_ICONEXCLAMATION);
    return 0;
  }
  m_lastFolder = plugin::EqpFolderOf(path);
  m_selected = -1;
  if (m_host) m_host->SetSelectedFilter(static_cast<DWORD>(-1));
  m_current = image;
  TakeReference();
  SendProgramDump(0);
  SendProgramRequest(0);
  return 1;
}
