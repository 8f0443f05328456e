/*
 * Tracks a device's program name and whether the program still equals its snapshot, and carries EQ
 * program files between the file dialogs and the device. The dialogs yield a path that goes to
 * StoreToFile or RecallFromFile; a device can then pass its bytes to StoreProgramAs or
 * StoreProgramKeepingName. A failed write leaves name, folder and snapshot untouched, while a
 * finished one updates the folder and takes a new snapshot.
 */
#include "program_device.h"

#include <CConfig.h>
#include <afx/ModuleState.h>
#include <win32/window_text.h>

namespace plugin {

ProgramDevice::ProgramDevice(const DeviceIdentity& identity, const char* noProgram)
    : DeviceObject(identity), m_programName(noProgram) {}

std::string ProgramDevice::ProgramName(bool* changed) const {
  *changed = m_modified;
  return m_programName;
}

void ProgramDevice::LoadValues(CConfig& config, const char* key) {
  char text[257] = "";
  config.GetCfgStr(key, "lastopen", "", text, sizeof text);
  m_lastFolder = text;
  if (m_keptPlaces != KeptPlaces::kNone) m_mainPlace.Load(config, key, "main");
  if (m_keptPlaces == KeptPlaces::kMainAndControl) m_controlPlace.Load(config, key, "control");
  // KeepFlag stored bare pointers, so each name and flag must still be alive whenever settings are
  // loaded or saved.
  for (const KeptFlag& kept : m_keptFlags) *kept.flag = config.GetCfgBool(key, kept.name, 0) != 0;
}

void ProgramDevice::SaveValues(CConfig& config, const char* key) {
  config.SetCfgStr(key, "lastopen", m_lastFolder.c_str());
  if (m_keptPlaces != KeptPlaces::kNone) m_mainPlace.Save(config, key, "main");
  if (m_keptPlaces == KeptPlaces::kMainAndControl) m_controlPlace.Save(config, key, "control");
  for (const KeptFlag& kept : m_keptFlags) config.SetCfgBool(key, kept.name, *kept.flag);
}

void ProgramDevice::TakeSnapshot() {
  // Copy before comparing, or the mark would be weighed against the old snapshot. Forcing tells
  // the host even when the mark stays the same.
  CopySnapshot();
  UpdateModified(true);
}

void ProgramDevice::UpdateModified(bool forced) { SetModifiedState(DiffersFromSnapshot(), forced); }

std::string ProgramDevice::ProgramNameOf(const std::string& path, const std::string& comment, size_t max) {
  return W32CutText(comment.empty() ? EqpFileTitle(path) : comment, max);
}

const ProgramFileForm& ProgramDevice::ProgramFiles() const {
  // Static because callers receive a reference; its largest is 0, so reading files needs a form of
  // the device's own.
  static const ProgramFileForm kCommon;
  return kCommon;
}

int ProgramDevice::StoreProgramToDisk(const ProgramFileForm& form) {
  // Must precede the dialog: MFC looks up resources in the current module state.
  AFX_MANAGE_STATE(ModuleState());
  std::string path, comment;
  int stored = 0;
  if (AskEqpSavePath(m_lastFolder, m_mainWindow, &path, &comment, form.dialogs)) stored = StoreToFile(path, comment);
  // With storeAnswersOne even a cancelled dialog gives 1, so callers cannot take 1 as proof of a
  // written file.
  return form.storeAnswersOne ? 1 : stored;
}

int ProgramDevice::RecallProgramFromDisk(const ProgramFileForm& form) {
  AFX_MANAGE_STATE(ModuleState());
  std::string path;
  if (!AskEqpOpenPath(m_lastFolder, m_mainWindow, &path, form.dialogs)) return 0;
  return RecallFromFile(path);
}

bool ProgramDevice::StoreProgramAs(const std::string& path, const std::vector<uint8_t>& bytes,
                                   const std::string& name) {
  if (!StoreProgramFile(path, bytes)) return false;
  // Renamed before KeepStored, whose snapshot notifies the host; ProgramName then already answers
  // the new name.
  m_programName = name;
  KeepStored(path);
  return true;
}

bool ProgramDevice::StoreProgramKeepingName(const std::string& path, const std::vector<uint8_t>& bytes) {
  if (!StoreProgramFile(path, bytes)) return false;
  KeepStored(path);
  return true;
}

void ProgramDevice::KeepStored(const std::string& path) {
  m_lastFolder = EqpFolderOf(path);
  TakeSnapshot();
}

void ProgramDevice::RefuseProgramFile(const std::string& path, const ProgramFileForm& form) {
  ShowMessage("\"" + path + "\" is not a " + form.kind + " file.", MB_ICONEXCLAMATION);
}

}  // namespace plugin
