// Programs on disk: the whole matrix stored in an EQ program file, and both
// halves, the inputs or the outputs recalled from one and sent to the unit.
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>

#include "CMyeq.h"
#include "richmond_file.h"

using namespace richmond;

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  // The unit's bands are read again for the next time; the file holds the model as it stands.
  RequestAllBands();
  // 1 whether or not the file was written (a failure is shown).
  const std::string name = ProgramNameOf(path, comment);
  StoreProgramAs(path, richmond::WriteProgramFile(m_model, name), name);
  return 1;
}

int CMyeq::RecallFromFile(const std::string& path, bool inputs, bool outputs) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kFileSize, &bytes)) return 0;
  RichmondModel model = m_model;
  std::string comment;
  const FileCheck check = richmond::ReadProgramFile(bytes.data(), bytes.size(), inputs, outputs, &model, &comment);
  if (check != FileCheck::kOk) {
    _log(1, "CMyeq::RecallFromDisk: %s refused (%d)\n", path.c_str(), static_cast<int>(check));
    if (check == FileCheck::kForeign) ShowMessage("\"" + path + "\" is not a " + kFileTag + " file.", 48);
    else ShowMessage("\"" + path + "\" is damaged: it does not hold a whole " + kFileTag + " program.", 48);
    return 0;
  }
  m_lastFolder = plugin::EqpFolderOf(path);
  m_model = model;
  m_programName = ProgramNameOf(path, comment);
  TakeSnapshot();
  for (int side = 0; side < 2; ++side) {
    const bool input = side == 0;
    if (input ? !inputs : !outputs) continue;
    for (int n = 0; n < kSideChannels; ++n)
      if (!SendChannel(n, input)) return 0;
  }
  return 1;
}
