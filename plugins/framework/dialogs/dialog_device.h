// What the shared dialogs of a device plug-in ask of its device object: its
// names, the host, the configuration it edits, the memories and EQ program
// files. The device object implements it beside its COM faces.
#pragma once

#include <plugins/eq_device.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plugin {

struct EqpDialogStyle;

struct DeviceIdentity;

// A device memory as read for the memory dialogs.
struct MemorySummary {
  bool empty = true;
  std::string name;  // 8 characters, out of the device character set
  bool locked = false;
  int configuration = 0;
  bool linked = false;
  int filters = 0;
  bool oemLocked = false;  // the maker's own program: never overwritten
};

// The configuration dialog's channels: Input A, Input B, Output 1 to 6, Input C.
constexpr int kConfigChannels = 9;

// The configuration dialog's template and controls: the name edit, the MIDI
// channel edit, the optional layout combo box and port radio buttons (0 when
// the template has none), and each channel's name edit and show check box
// (0 for a channel the template has no row for).
struct ConfigForm {
  UINT templateId;
  int deviceName;
  int midiChannel;
  int layout;
  int midiRadio, serialRadio, firstComPort;
  int names[kConfigChannels];
  int shows[kConfigChannels];
  // The channels firstCountedChannel to countedEnd - 1 count as names shown in the drop-down list.
  int firstCountedChannel;
  int countedEnd = 8;
  // The highest number the MIDI channel edit takes (a unit address on a shared line goes further).
  int channelLimit = 16;
  // A MIDI channel edit (1 to 16) per channel, for devices whose channels each have one (0: none).
  int channelMidi[kConfigChannels] = {};
  // The dialog's caption; nullptr gives the device's long name and " Configuration".
  const char* caption = nullptr;
  // The framework's own template.
  static const ConfigForm& Standard();
};

class DialogDevice {
public:
  static constexpr int kNoDetectedConfiguration = 255;
  static constexpr int kChannels = kConfigChannels;

  virtual const DeviceIdentity& Names() const = 0;
  virtual const char* LogoName() const = 0;
  virtual IEqHost* DialogHost() const = 0;
  virtual IEqHost2* DialogHost2() const = 0;
  virtual HWND MainWindow() const = 0;
  // A message through the host (flags 48 warning, 36 question, 0 plain): the box's result.
  virtual int Tell(const std::string& text, UINT flags) = 0;

  // Configurations: names "Mono", "3way", "2way", the one the model has,
  // and the one the processor reported when it differed (255 when none).
  virtual const char* ConfigurationNameOf(int configuration) const = 0;
  virtual int ConfigurationIndex() const = 0;
  virtual void SetConfigurationIndex(int configuration) = 0;
  virtual int DetectedConfiguration() const = 0;
  // Whether the configuration was opened from the panel (it offers "System Control...").
  virtual bool ConfigureFromPanel() const = 0;
  // The first channel becomes current again.
  virtual void ResetCurrentChannel() = 0;
  virtual void OpenSystemControlWindow() = 0;
  // The configuration dialog's template; the default names of a new device,
  // in the dialog's channel order, and the prefix of a generated device name.
  virtual const ConfigForm& ConfigurationForm() const { return ConfigForm::Standard(); }
  virtual const char* DefaultChannelName(int channel) const;
  virtual bool DefaultChannelShown(int channel) const;
  virtual std::string DeviceNamePrefix() const;
  // Whether a generated device name found in use is passed over without a message (else the name check says so).
  virtual bool PassesTakenNamesQuietly() const { return false; }
  // The configuration combo box: its texts, the configuration of an entry and the entry of a configuration.
  virtual std::vector<const char*> ConfigurationChoices() const;
  virtual int ConfigurationOfChoice(int choice) const { return choice; }
  virtual int ChoiceOfConfiguration(int configuration) const { return configuration; }

  // Memories 1 to 60.
  virtual int LastMemory() const = 0;
  virtual void SetLastMemory(int memory) = 0;
  // Reads memory from the processor; false when it did not answer.
  virtual bool ReadMemorySummary(int memory, MemorySummary* summary) = 0;
  virtual bool RecallMemory(int memory) = 0;
  virtual bool CurrentProgramOemLocked() const = 0;
  virtual bool CurrentProgramLocked() const = 0;
  // The name blank-padded to 8 characters in the device character set; false on a character outside it.
  virtual bool MapProgramName(const std::string& name, uint8_t codes[8]) const = 0;
  virtual bool StoreMemory(int memory, const uint8_t codes[8]) = 0;
  // The status line of a memory (empty memories have none).
  virtual std::string MemoryStatus(const MemorySummary& summary, bool store) const;
  // What a store onto the maker's own program is refused with.
  virtual const char* OemLockedRefusal() const { return "Program is OEM locked.  Unable to overwrite."; }
  // The name a store gives a memory when the name typed is all blanks (8 characters).
  virtual std::string BlankProgramName(int) const { return std::string(8, ' '); }
  // The Store dialog's "Lock After Store" check box, when its template has one.
  virtual void SetLockAfterStore(bool) {}

  // EQ program files: the current program to a file and back (1 done; failures are shown), the
  // folder last used, and the same through the save and open dialogs (0 when cancelled).
  virtual int StoreToFile(const std::string& path, const std::string& comment) = 0;
  virtual int RecallFromFile(const std::string& path) = 0;
  virtual const std::string& LastFolder() const = 0;
  virtual int StoreToDisk();
  virtual int RecallFromDisk();
  // The filter, control ids and preview of the save and open dialogs (eqp_file_dialogs.h).
  virtual EqpDialogStyle FileDialogStyle() const;

  // About.
  virtual bool HardwareDetected() const = 0;
  virtual int HardwareVersion() const = 0;
  // The unit's name in the About box's hardware line.
  virtual std::string DetectedUnitName() const;

protected:
  ~DialogDevice() = default;
};

}  // namespace plugin
