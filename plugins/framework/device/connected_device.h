// The device base of the plug-ins that open a link to a unit, ask it who it is
// and read its program: the life slots they answer alike (active, identity
// request, close, the program pending, system-exclusive messages handed to the
// device's own parser, a change of channel), the program's name with its
// modified mark against a snapshot of the program as last stored or recalled,
// and EQ program files stored and recalled through the file dialogs. A device
// states only what differs: its link, its requests, its model and its file.
#pragma once

#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "device_object.h"

namespace plugin {

// What a device's EQ program files differ in.
struct ProgramFileForm {
  // The save and open dialogs: filter, the comment's and the preview's control ids, the preview's form.
  EqpDialogStyle dialogs;
  // The most bytes of a file read.
  size_t largest = 0;
  // What a refused file is said not to be: "\"<path>\" is not a <kind> file."
  const char* kind = "";
};

class ConnectedDevice : public DeviceObject {
public:
  // noProgram: the program name until a memory or file is recalled or stored.
  ConnectedDevice(const DeviceIdentity& identity, const char* noProgram);

  STDMETHOD(IsActive)() override { return Active() ? S_OK : -1; }
  // Refused while inactive; else the identity request and the memory names go out.
  STDMETHOD(RequestId)() override;
  // The requests cancelled and the link closed.
  STDMETHOD(Close)() override;
  // In offline mode nothing is pending.
  STDMETHOD(IsProgramPending)() override;
  // The message's bytes (at most its buffer's length) to ProcessMessage; -1 without a message or when refused.
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;

  // The requests a device sends when the host asks for its identity (and after a change of channel).
  virtual void SendIdRequest() {}
  virtual void RequestMemoryNames() {}

  // The program now counts as stored: the snapshot is the program, and the host hears of it.
  void TakeSnapshot();
  // Whether the program differs from the snapshot; the host hears of a change, or always when forced.
  void UpdateModified(bool forced = false);
  const std::string& CurrentProgramName() const { return m_programName; }
  const std::string& LastFolder() const { return m_lastFolder; }

  // The name a program stored to or recalled from path takes: the comment, or the file's title
  // when the comment is empty, cut to at most max characters.
  static std::string ProgramNameOf(const std::string& path, const std::string& comment,
                                   size_t max = kEqpCommentMax);

protected:
  // Whether the device counts as open (IsActive, RequestId).
  virtual bool Active() const { return m_active; }
  // Closes the device's link (port or MIDI buffers) after its requests were cancelled.
  virtual void CloseLink() {}
  // The device's model back to "nothing read yet" (a change of channel reads again).
  virtual void ResetModel() {}
  // One received message: nonzero when taken.
  virtual int ProcessMessage(const uint8_t*, size_t) { return 1; }
  // The snapshot: taken from the program, and whether the program differs from it.
  virtual void CopySnapshot() {}
  virtual bool DiffersFromSnapshot() const { return false; }

  void MinorDeviceChanged() override;
  std::string ProgramName(bool* changed) const override;
  // A change of channel, channel list or selection shows in the panels.
  void PanelChanged() override { UpdatePanel(); }
  // The folder last used for EQ program files ("lastopen"); a device adds its own settings.
  void LoadValues(CConfig& config, const char* key) override;
  void SaveValues(CConfig& config, const char* key) override;

  // EQ program files through the dialogs, starting in the folder last used: 0 when cancelled,
  // else the answer of StoreToFile or RecallFromFile.
  int StoreToDisk(const ProgramFileForm& form);
  int RecallFromDisk(const ProgramFileForm& form);
  virtual int StoreToFile(const std::string&, const std::string&) { return 0; }
  virtual int RecallFromFile(const std::string&) { return 0; }
  // Writes the file whole (a failure is shown and false comes back, nothing else changed); once
  // written the program is named name, counts as stored and the file's folder is remembered.
  bool WriteProgramFile(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& name);
  // Reads at most form.largest bytes of path and hands them to take (true when they are this
  // device's file); otherwise "... is not a <kind> file." is shown and false comes back. A file
  // taken has its folder remembered.
  template <class Take>
  bool ReadProgramFile(const std::string& path, const ProgramFileForm& form, Take take) {
    std::vector<uint8_t> bytes;
    if (!ReadEqpFile(path, form.largest, &bytes) || !take(bytes)) {
      RefuseProgramFile(path, form);
      return false;
    }
    m_lastFolder = EqpFolderOf(path);
    return true;
  }
  void RefuseProgramFile(const std::string& path, const ProgramFileForm& form);

  bool m_active = false;
  bool m_programPending = true;
  std::string m_programName;
  std::string m_lastFolder;
};

}  // namespace plugin
