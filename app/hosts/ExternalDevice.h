// The device host's records: a loaded device plug-in type (DeviceType, whose
// address is the type cookie plug-ins pass back) and a configured external
// device (ExternalDevice) with its channels.
#pragma once

#include <afx/CString.h>
#include <plugins/eq_device.h>
#include <plugins/minor_device.h>
#include <win32/com_ptr.h>

#include <list>

class CTqeqHost;
class CHostServices;

// Size of a configuration string's buffer, the terminating zero included.
constexpr int kDeviceConfigSize = 1024;

struct DeviceType {
  // One reference each, released at CTqeqHost::Term.
  ComPtr<IEqDevice> device;
  ComPtr<IEqPanel> panel;          // required
  ComPtr<IEqCrossover> crossover;  // required
  ComPtr<IEqDevice2> device2;      // optional
};

class ExternalDevice {
public:
  ExternalDevice() = default;
  ~ExternalDevice() { ClearMinorDevices(); }
  ExternalDevice(const ExternalDevice&) = delete;
  ExternalDevice& operator=(const ExternalDevice&) = delete;

  void ClearMinorDevices();
  // Copies count entries (none when count <= 0).
  void SetMinorDevices(int count, const MinorDevice* entries);
  // The entry that names the device: the first with id 255, else entry 0 (-1 without entries).
  int FindMainEntry() const;
  // The naming entry's name, "" without entries.
  const char* GetName() const;
  // The first active entry, else entry 0 (-1 without entries).
  int GetFirstActive() const;
  // The first entry with the id, else entry 0 (-1 without entries).
  int FindEntryById(BYTE id) const;
  // The numbers (1-100) of the system presets that select this device with that channel,
  // joined by ", "; empty when the channel is none of the record's or no preset uses it.
  CString GetPresetUsage(CHostServices& services, const char* channelName) const;
  // Edits the record with the plug-in's configuration dialog; 1 accepted, 0 cancelled or failed.
  // Accepted, the current device takes the new configuration and names (the channel list,
  // and the stored names while it stays open on its channel).
  int Configure(CTqeqHost& host);

  DeviceType* type = nullptr;
  CString typeName;  // the type's long name under which the record is stored
  CString config;    // the plug-in's configuration string
  int count = 0;
  MinorDevice* entries = nullptr;
};

// The hosts' lists: elements never move, so the addresses that plug-ins hold as
// type cookies and device handles stay valid while the element lives.
using DeviceTypeList = std::list<DeviceType>;
using ExternalDeviceList = std::list<ExternalDevice>;
