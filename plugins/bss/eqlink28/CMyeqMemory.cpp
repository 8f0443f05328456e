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
  // The comment goes into the file only: the program keeps the name it carries in its image.
  const std::string fileComment = comment.empty() ? plugin::EqpFileTitle(path) : comment;
  return StoreProgramKeepingName(path, WriteProgramFile(m_current, m_identity.shortName, fileComment)) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  Image image;
  const plugin::ProgramFileForm form = {FileDialogStyle(), kProgramFileSize, m_identity.shortName};
  if (!ReadProgramFrom(path, form, [&](const std::vector<uint8_t>& bytes) {
        return ReadProgramFile(bytes.data(), bytes.size(), m_identity.shortName, &image);
      }))
    return 0;
  m_selected = -1;
  if (m_host) m_host->SetSelectedFilter(static_cast<DWORD>(-1));
  m_current = image;
  TakeSnapshot();
  SendProgramDump(0);
  SendProgramRequest(0);
  return 1;
}
