// EQ program files of the 280 processor: the current image stored to and
// recalled from a file.
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "program_file.h"

using namespace jbl;

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::vector<uint8_t> file =
      WriteProgramFile(m_current, m_identity.shortName, comment.empty() ? plugin::EqpFileTitle(path) : comment);
  if (!StoreProgramFile(path, file)) return 0;
  TakeReference();
  m_lastFolder = plugin::EqpFolderOf(path);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kProgramFileSize, &bytes)) return 0;
  Image image;
  if (!ReadProgramFile(bytes.data(), bytes.size(), m_identity.shortName, &image)) {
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
