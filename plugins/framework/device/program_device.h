// The device base of the plug-ins that hold a program of their unit: the
// program's name with its modified mark against a snapshot of the program as
// last stored or recalled, the folder last used, and EQ program files stored
// with the checked whole-file write and recalled through the file dialogs,
// the failure said in one form. A device states only its snapshot and its file.
#pragma once

#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <window_place.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device_object.h"

// A device's EQ program files: the program to a file and back by path, and the form the save and
// open dialogs take (StoreToDisk, RecallFromDisk).
#define PLUGIN_PROGRAM_FILE_SLOTS                                                 \
  int StoreToFile(const std::string& path, const std::string& comment) override; \
  int RecallFromFile(const std::string& path) override;                          \
  const plugin::ProgramFileForm& ProgramFiles() const override

// The Recall Memory and Store Memory dialogs of a device, modal over the host's window.
#define PLUGIN_MEMORY_DIALOG_SLOTS \
  void DoRecallDialog();           \
  void DoStoreDialog()

namespace plugin {

// What a device's EQ program files differ in.
struct ProgramFileForm {
  // The save and open dialogs: filter, the comment's and the preview's control ids, the preview's form.
  EqpDialogStyle dialogs;
  // The most bytes of a file read.
  size_t largest = 0;
  // What a refused file is said not to be: "\"<path>\" is not a <kind> file."
  const char* kind = "";
  // Whether a file that cannot be read is refused aloud as well (else only a foreign one is).
  bool sayUnreadable = false;
  // Whether storing through the save dialog answers 1 whatever the dialog and the write did.
  bool storeAnswersOne = false;
};

class ProgramDevice : public DeviceObject {
public:
  // noProgram: the program name until a memory or file is recalled or stored.
  ProgramDevice(const DeviceIdentity& identity, const char* noProgram);

  // The program now counts as stored: the snapshot is the program, and the host hears of it.
  void TakeSnapshot();
  // Whether the program differs from the snapshot; the host hears of a change, or always when forced.
  void UpdateModified(bool forced = false);
  const std::string& CurrentProgramName() const { return m_programName; }
  const std::string& LastFolder() const { return m_lastFolder; }
  // The memory last recalled or stored: the memory dialogs start on it.
  int LastMemoryNumber() const { return m_lastMemoryNumber; }
  void SetLastMemoryNumber(int memory) { m_lastMemoryNumber = memory; }
  // Where the EQ window and the System Control window were ("main" and "control" in the settings).
  WindowPlace& EqWindowPlace() { return m_mainPlace; }
  WindowPlace& ControlPlace() { return m_controlPlace; }

  // EQ program files through the dialogs in the device's form (ProgramFiles): 0 when cancelled,
  // else what StoreToFile or RecallFromFile answered (a store: 1 when the form says so).
  int StoreToDisk() { return StoreProgramToDisk(ProgramFiles()); }
  int RecallFromDisk() { return RecallProgramFromDisk(ProgramFiles()); }
  // A setting of the device's own kept as a flag below its key and loaded and saved with the
  // others (a note the user asked not to see again, for one); flag is a member of the device.
  void KeepFlag(const char* name, bool* flag) { m_keptFlags.push_back({name, flag}); }

  // The name a program stored to or recalled from path takes: the comment, or the file's title
  // when the comment is empty, cut to at most max characters.
  static std::string ProgramNameOf(const std::string& path, const std::string& comment,
                                   size_t max = kEqpCommentMax);

protected:
  // The snapshot: taken from the program, and whether the program differs from it.
  virtual void CopySnapshot() {}
  virtual bool DiffersFromSnapshot() const { return false; }

  std::string ProgramName(bool* changed) const override;
  // A change of channel, channel list or selection shows in the panels.
  void PanelChanged() override { UpdatePanel(); }
  // The folder last used for EQ program files ("lastopen") and the window places the device keeps;
  // a device adds its own settings.
  void LoadValues(CConfig& config, const char* key) override;
  void SaveValues(CConfig& config, const char* key) override;

  // EQ program files through the dialogs, starting in the folder last used: 0 when cancelled,
  // else the answer of StoreToFile or RecallFromFile (a store: 1 when the form says so).
  int StoreProgramToDisk(const ProgramFileForm& form);
  int RecallProgramFromDisk(const ProgramFileForm& form);
  // What the device's EQ program files differ in (the common form unless the device says otherwise).
  virtual const ProgramFileForm& ProgramFiles() const;
  virtual int StoreToFile(const std::string&, const std::string&) { return 0; }
  virtual int RecallFromFile(const std::string&) { return 0; }
  // Writes the file whole (a failure is shown and false comes back, nothing else changed); once
  // written the program counts as stored and the file's folder is remembered. StoreProgramAs also
  // renames the program to name; StoreProgramKeepingName keeps its name (a device whose program carries a name
  // of its own).
  bool StoreProgramAs(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& name);
  bool StoreProgramKeepingName(const std::string& path, const std::vector<uint8_t>& bytes);
  // Reads at most form.largest bytes of path and hands them to take (true when they are this
  // device's file); otherwise "... is not a <kind> file." is shown (for a file that cannot be read
  // only when the form says so) and false comes back. A file taken has its folder remembered.
  template <class Take>
  bool ReadProgramFrom(const std::string& path, const ProgramFileForm& form, Take take) {
    std::vector<uint8_t> bytes;
    const bool read = ReadEqpFile(path, form.largest, &bytes);
    if (!read || !take(bytes)) {
      if (read || form.sayUnreadable) RefuseProgramFile(path, form);
      return false;
    }
    m_lastFolder = EqpFolderOf(path);
    return true;
  }
  void RefuseProgramFile(const std::string& path, const ProgramFileForm& form);

  std::string m_programName;
  std::string m_lastFolder;
  int m_lastMemoryNumber = 1;
  WindowPlace m_mainPlace, m_controlPlace;
  // The window places the settings keep: both, only the EQ window's, or none (a device keeping
  // them its own way).
  enum class KeptPlaces { kMainAndControl, kMain, kNone };
  KeptPlaces m_keptPlaces = KeptPlaces::kMainAndControl;

private:
  // A file just written: its folder is the one last used and the program counts as stored.
  void KeepStored(const std::string& path);

  struct KeptFlag {
    const char* name;
    bool* flag;
  };
  std::vector<KeptFlag> m_keptFlags;
};

}  // namespace plugin
