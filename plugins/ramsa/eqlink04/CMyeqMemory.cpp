// The unit's 16 memories and EQ program files.
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <tqlog.h>
#include <win32/kernel.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "ramsa_file.h"

using namespace ramsa;

namespace {

std::string ProgramText(int number) {
  char text[32];
  std::snprintf(text, sizeof text, "Program %d", number);
  return text;
}

}  // namespace

int CMyeq::RecallMemory(int number) {
  if (number < 1 || number > kMemories) return 0;
  // Without a unit a recall is refused aloud, unless the device works locally.
  if (!m_online && !m_local) {
    TellMemoryRefused("recalled", number);
    return 0;
  }
  // Memories count from 1 for the user and from 0 in the command: memory 16 is sent as 15.
  QueueCommand(kRecall, number - 1);
  m_recallRead.Sent();
  m_programName = ProgramText(number);
  TakeSnapshot();
  return 1;
}

int CMyeq::StoreMemory(int number) {
  if (number < 1 || number > kMemories) return 0;
  if (!m_online && !m_local) {
    TellMemoryRefused("stored", number);
    return 0;
  }
  // The pending store is given the program name from before the store, so this must come before
  // the name is replaced below.
  if (!m_local) m_pendingStore.Sent(number, m_programName);
  QueueCommand(kStore, number - 1);
  m_programName = ProgramText(number);
  TakeSnapshot();
  return 1;
}

int CMyeq::StoreToFile(const std::string& path, const std::string& comment) {
  const std::string name = ProgramNameOf(path, comment);
  return StoreProgramAs(path, WriteRamsaFile(m_image, name), name) ? 1 : 0;
}

int CMyeq::RecallFromFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plugin::ReadEqpFile(path, kFileSize, &bytes)) return 0;
  // The file is read into a local image, so a refused file leaves the current program as it was.
  RamsaImage image;
  std::string comment;
  const FileCheck check = ReadRamsaFile(bytes.data(), bytes.size(), &image, &comment);
  if (check != FileCheck::kOk) {
    _log(1, "CMyeq::RecallFromDisk: %s refused\n", path.c_str());
    const std::string why = check == FileCheck::kTooShort ? "\" is too short for a %s file." : "\" is not a %s file.";
    char text[64];
    std::snprintf(text, sizeof text, why.c_str(), kFileTag);
    // The path is joined outside the fixed buffer, so a long one is not cut off.
    ShowMessage("\"" + path + text, MB_ICONEXCLAMATION | MB_OK);
    return 0;
  }
  m_lastFolder = plugin::EqpFolderOf(path);
  m_image = image;
  m_programName = ProgramNameOf(path, comment);
  // The snapshot follows the new image, so the recalled program counts as unmodified; the whole
  // image is then queued for the unit.
  TakeSnapshot();
  QueueCommand(kWriteImage);
  return 1;
}
