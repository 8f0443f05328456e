// The device object's base of the equalizers read and written a program at
// a time (over MIDI or a serial line): what they answer the
// same way beside their own model and protocol. The host's channel names
// in the EQ window's title, the program name and its modified mark, the
// shared dialogs' questions that these units do not raise (no memory names,
// locks or configurations), the program dialogs, EQ program files through
// the file dialogs and the panel's questions.
#pragma once

#include <connected_device.h>
#include <dialog_device.h>
#include <eqp_file_dialogs.h>
#include <eqp_file_io.h>
#include <eqp_header.h>
#include <request_cycle.h>
#include <window_place.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "program_dialog.h"

// What a unit's device object states of its own: its EQ program files by path (1 done; refusals are
// shown) with the file dialogs' preview, the panel's filling and the program dialogs.
#define UNIT_EQ_PROGRAM_SLOTS                                                               \
  using UnitEqDevice::RecallFromFile;                                                       \
  using UnitEqDevice::StoreToFile;                                                          \
  int StoreToFile(const std::string& path, const std::string& comment, int kind) override; \
  int RecallFromFile(const std::string& path, int target) override;                        \
  plugin::EqpDialogStyle FileDialogs() const override;                                     \
  void FillPanel(HWND window) override;                                                    \
  void DoRecallDialog() override;                                                          \
  void DoStoreDialog() override

namespace uniteq {

// The open dialog's preview line of the file at path, read up to size bytes
// and told by line (empty when the file cannot be read).
template <size_t size, std::string (*line)(const uint8_t*, size_t)>
std::string PreviewFileAt(const char* path) {
  std::vector<uint8_t> bytes;
  if (!path || !plugin::ReadEqpFile(path, size, &bytes)) return {};
  return line(bytes.data(), bytes.size());
}

// The file dialogs of a unit whose open dialog previews a file with line.
template <size_t size, std::string (*line)(const uint8_t*, size_t)>
plugin::EqpDialogStyle PreviewStyle() {
  plugin::EqpDialogStyle style;
  style.preview = &PreviewFileAt<size, line>;
  return style;
}

class UnitEqDevice : public plugin::ConnectedDevice, public plugin::DialogDevice, public ProgramDialogOwner {
public:
  explicit UnitEqDevice(const plugin::DeviceIdentity& identity) : ConnectedDevice(identity, "<No Program>") {
    m_keptPlaces = KeptPlaces::kMain;  // no System Control window
  }

  // EQ program files by path (1 done; refusals are shown) and through the file dialogs (0 cancelled).
  virtual int StoreToFile(const std::string& path, const std::string& comment, int kind) = 0;
  virtual int RecallFromFile(const std::string& path, int target) = 0;
  int StoreToFile(const std::string& path, const std::string& comment) override { return StoreToFile(path, comment, 3); }
  int RecallFromFile(const std::string& path) override { return RecallFromFile(path, 3); }
  int StoreToDisk(int kind);
  int RecallFromDisk(int target);
  // What the file dialogs show: by default the common preview line of a file.
  virtual plugin::EqpDialogStyle FileDialogs() const { return {}; }
  // The unit's own programs by number (1 sent).
  virtual int RecallOnUnit(int program) = 0;
  virtual int StoreOnUnit(int program) = 0;

  // The program dialogs.
  int LastProgram() const override { return m_lastProgram; }
  void SetLastProgram(int program) override { m_lastProgram = program; }
  void ProgramOnUnit(int program) override;
  void ProgramInFile(int argument) override;

  // The panel: the selected filter, the host told of a change, the bar and the EQ window refreshed,
  // the program dialogs.
  std::string PanelTitle() const override { return m_panelTitle; }
  EqFilterHandle Selected() const { return m_selected; }
  void Select(EqFilterHandle handle) { m_selected = handle; }
  void ReportStatus(DWORD changed) { NotifyHost(changed); }
  void RefreshPanels() { UpdatePanel(); }
  EqHostCookie Cookie() const { return m_cookie; }
  virtual void DoRecallDialog() = 0;
  virtual void DoStoreDialog() = 0;

  // What the shared dialogs ask of the device.
  PLUGIN_DIALOG_DEVICE_ANSWERS;
  const char* ConfigurationNameOf(int) const override { return ""; }
  int ConfigurationIndex() const override { return 0; }
  void SetConfigurationIndex(int) override {}
  int DetectedConfiguration() const override { return kNoDetectedConfiguration; }
  bool ConfigureFromPanel() const override { return false; }
  // The configuration dialog shows both channels of a new device.
  bool DefaultChannelShown(int channel) const override { return channel == 0 || channel == 1; }
  void ResetCurrentChannel() override {}
  void OpenSystemControlWindow() override {}
  int LastMemory() const override { return m_lastProgram; }
  void SetLastMemory(int program) override { m_lastProgram = program; }
  // The shared memory dialogs are not used: programs are recalled and stored by number only.
  bool ReadMemorySummary(int, plugin::MemorySummary*) override { return false; }
  bool RecallMemory(int program) override { return RecallOnUnit(program) == 1; }
  bool StoreMemory(int program, const uint8_t*) override { return StoreOnUnit(program) == 1; }
  bool CurrentProgramOemLocked() const override { return false; }
  bool CurrentProgramLocked() const override { return false; }
  bool MapProgramName(const std::string&, uint8_t*) const override { return false; }
  const std::string& LastFolder() const override { return m_lastFolder; }

  // The units asked one request at a time over MIDI (the Varicurve, the 3600): the host's tick runs
  // the request cycle; a reply missed is dropped (RequestDropped) and, after the polls the cycle
  // allows, the unit counts as lost (UnitLost); a poll due sends the identity request (one the line
  // refuses counts as unanswered).
  STDMETHOD(OnTimer)(DWORD elapsedMs) override;
  // A system-exclusive message of at least seven bytes goes to TakeMessage; always 0.
  STDMETHOD(ProcessExclusive)(MIDIHDR* header) override;

  // IEqDevice slots these units do not have.
  STDMETHOD(OpenSystemControl)() override { return -1; }
  STDMETHOD(CloseSystemControl)() override { return -1; }
  STDMETHOD(IsSystemControlOpen)() override { return -1; }
  STDMETHOD(Reserved57)() override { return -1; }

protected:
  // Open while the host is there: the MIDI units talk through it.
  bool Active() const override { return m_host != nullptr; }
  // The EQ window's title: the short name, or the host's name of the channel minorId.
  void TakePanelTitle(DWORD minorId);
  // A program dialog, modal, with the host's busy flag set; store: the Store dialog.
  void RunProgramDialog(const ProgramDialogForm& form, bool store);
  // An EQ program file's bytes written to path as the program named comment, whose folder is
  // remembered; false (logged) when it could not be written. The caller takes its snapshot.
  bool SaveProgramFile(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& comment);
  // The file at path read up to size and taken apart by decode (true when it is this device's);
  // otherwise "... is not a <deviceName> file." is shown. Its folder is remembered.
  template <class File, class Decode>
  bool LoadProgramFile(const std::string& path, size_t size, const char* deviceName, Decode decode, File* file) {
    const plugin::ProgramFileForm form = {FileDialogs(), size, deviceName, true};
    return ReadProgramFrom(path, form, [&](const std::vector<uint8_t>& bytes) {
      return decode(bytes.data(), bytes.size(), file);
    });
  }
  // "... is a dual channel file." shown when one channel is to be loaded from a file of both.
  void RefuseDualChannelFile(const std::string& path);
  // The program name a loaded file gives: its comment, or its title when that is empty.
  void TakeProgramName(const std::string& path, const std::string& comment);
  // A handle list handed to the host from buffer (valid until the next call).
  static HRESULT HandOut(const std::vector<int16_t>& handles, std::vector<EqFilterHandle>* buffer,
                         EqFilterHandle** out, DWORD* count);
  virtual void TakeMessage(const uint8_t*, size_t) {}
  // The request under way got no reply in time.
  void RequestTimedOut();
  // The last poll allowed went unanswered: the unit is shown gone until it answers again.
  void LoseUnit();
  virtual void RequestDropped() {}
  // The unit no longer counts as there (HardwareDetected turns false).
  virtual void UnitLost() {}

  plugin::RequestCycle m_cycle;

  std::string m_panelTitle;
  int m_lastProgram = 1;

private:
  bool m_storing = false;  // the Store dialog runs
};

}  // namespace uniteq
