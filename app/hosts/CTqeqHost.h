// The device host: finds the external-device plug-ins (description files
// "*.tdv" in the folder "Devices"), keeps the configured devices of the
// current configuration, makes one of them current and drives it, and offers
// the plug-ins the callback interfaces IEqHost and IEqHost2.
#pragma once

#include "ExternalDevice.h"
#include "host_services.h"

#include <plugins/eq_device.h>
#include <plugins/eq_host.h>
#include <win32/mm.h>

class CTqeqHost : public IEqHost, public IEqHost2 {
public:
  explicit CTqeqHost(CHostServices& services);
  virtual ~CTqeqHost();
  CTqeqHost(const CTqeqHost&) = delete;
  CTqeqHost& operator=(const CTqeqHost&) = delete;

  // Discovery: creates every usable plug-in of the "Devices" folder; returns 1.
  int Init();
  // Reads the configured devices and the device-bar buttons of the current configuration.
  void LoadCfg();
  // Stores them (and lets every plug-in save its settings).
  void SaveCfg();
  // Opens the MIDI ports and the named device; 1 when a device was found.
  int Open(const char* deviceName, const char* channelName);
  // Makes the named device current (a name no record has: the head of the list, id 0); returns 1.
  int SetDevice(const char* deviceName, const char* channelName);
  // Closes the current device and the MIDI ports.
  void Close();
  // Closing and opening the ports again around a change of the device options: from HoldPanel on, closing
  // leaves the current type's panel standing; ReleasePanel hides it then unless external-device mode is on
  // with that type current again, so the user never sees the panel go and come back.
  void HoldPanel();
  void ReleasePanel();
  // Closes, saves the configuration and releases every plug-in interface.
  void Term();
  void RemoveAllDevices();
  // Add External Device: a new record of that type at the head of the list (the type's long
  // name, its default configuration, no channels) edited by the plug-in's configuration
  // dialog; removed again when that is cancelled; selected on its first active channel when
  // no device is current. The record, or null when it was not added.
  ExternalDevice* AddDevice(DeviceType* type);
  // Removes one record: the device-bar buttons naming it are cleared, and when it is the
  // current device it is closed first and no device is current.
  void RemoveDevice(ExternalDevice* device);
  void SortDevices();
  void RebuildDeviceMenu();
  // The record of that display name (none: *device null, *id untouched) and the channel's id (255: not found).
  void nameToDevice(const char* deviceName, const char* channelName, ExternalDevice** device, BYTE* id);
  void GetCurrentNames(CString& deviceName, CString& channelName);
  void PushChannelList();
  // The current record was configured again and stays open on channel id: the
  // stored names (the view's device caption) take the names it has now, and
  // the window title is rebuilt.
  void TakeNewNames(BYTE id);
  // MIDI input from the main window's pump.
  int ProcessShort(BYTE status, BYTE data1, BYTE data2);
  int ProcessExclusive(MIDIHDR* header);
  // Sends a program change (channel 0-15, program 1-128) on the MIDI output; 0 when the
  // output is not open or the numbers are out of range (nothing is sent then), else 1.
  int SendProgramChange(int channel, int program);
  // The device part of the view's device caption (at most 255 characters).
  CString GetTitleText();

  // The current device plug-in's periodic tick and message filter; -1 when no device is current.
  // The frame ticks only while the busy flag is clear: a device switch held back while it was
  // set happens here first.
  int TickDevice(WORD elapsedMs);
  // A device switch asked for by a MIDI program change while the busy flag was set (a
  // plug-in's dialog may be open on the device): it waits for the next tick.
  bool HasPendingSwitch() const { return m_pendingSwitch; }
  int PreTranslateDevice(MSG* message);

  CHostServices& Services() { return m_services; }
  // Number of configured devices with that type name.
  int CountOfType(const char* typeName) const;

  // IEqHost.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP IsDeviceSelected() override;
  STDMETHODIMP SendShortMessage(EqHostCookie cookie, DWORD channel, DWORD status, DWORD data1,
                                DWORD data2) override;
  STDMETHODIMP SendLongMessage(EqHostCookie cookie, MIDIHDR* header) override;
  STDMETHODIMP UpdateEqStatus(EqHostCookie cookie, DWORD setTitle) override;
  STDMETHODIMP ShowMessage(const char* text, UINT flags, int* result) override;
  STDMETHODIMP UseAccelTable(DWORD flag) override;
  STDMETHODIMP RestoreAccelTable() override;
  STDMETHODIMP SetBusy(LONG value, short* previous) override;
  STDMETHODIMP ShowDeviceList() override;
  STDMETHODIMP SelectDevice(const char* displayName) override;
  STDMETHODIMP GetEqCurveMode(short* mode) override;
  STDMETHODIMP SetEqCurveMode(LONG mode) override;
  STDMETHODIMP SetSelectedFilter(DWORD index) override;
  STDMETHODIMP SetDeviceConfig(const char* config) override;
  STDMETHODIMP ConfigureDevice(EqHostCookie cookie) override;
  STDMETHODIMP IsMinorNameInUse(const char* name, EqDeviceHandle device) override;
  STDMETHODIMP GetMinorDevices(EqHostCookie cookie, WORD* count, MinorDevice** entries) override;
  STDMETHODIMP UpdateChannels() override;
  STDMETHODIMP PumpMessages(UINT first, UINT last) override;
  // IEqHost2.
  STDMETHODIMP ShowDevicePopup(LONG screenX, LONG screenY) override;
  STDMETHODIMP IsDeviceNameInUse(const char* name, EqDeviceHandle device) override;

  IEqHost* HostFace() { return static_cast<IEqHost*>(this); }
  IEqHost2* Host2Face() { return static_cast<IEqHost2*>(this); }

  // State read by the frame, the view and the dialogs.
  ULONG m_refCount = 0;
  // The configuration was loaded: only then does Term store it (a start-up that
  // failed before loading must not overwrite the stored devices with nothing).
  bool m_bConfigLoaded = false;
  HMIDIOUT m_midiOut = nullptr;
  HMIDIIN m_midiIn = nullptr;
  HGLOBAL m_midiBlock = nullptr;   // the ten input buffers, each a header followed by its data
  BYTE* m_midiBlockData = nullptr;
  MIDIHDR* m_midiHeaders[10] = {};
  DWORD m_midiBufferSize = 256;    // per buffer, header included
  bool m_midiGone = false;         // the ports went away under a send; each send tries them again
  bool m_inMidiInput = false;      // a received message is with the plug-in
  DeviceTypeList m_types;  // newest first
  DeviceType* m_pCurrentType = nullptr;
  ExternalDeviceList m_devices;
  ExternalDevice* m_pCurrentDevice = nullptr;
  WORD m_selectedFilter = 0xFFFF;  // none
  bool m_recallingFromMidi = false;  // a program change is recalling a system preset
  bool m_pendingSwitch = false;
  CString m_pendingDevice, m_pendingChannel;
  bool m_holdPanel = false;
  DeviceType* m_heldPanelType = nullptr;  // the type whose panel a held closing left standing

private:
  bool IsCurrentCookie(EqHostCookie cookie) const;
  // The device switch held back while the busy flag was set, once it is clear.
  void ApplyPendingSwitch();
  void OpenCurrentType(BYTE id);
  // The application's stored names: the current record's and its entry id's.
  void StoreNames(BYTE id);
  // The ports of the devices chosen; again: only those of the names chosen, none in their place.
  void OpenMidi(bool again = false);
  void CloseMidi();
  // A send found the output port gone (the interface unplugged, the unit's line closed): both ports are
  // opened again by the names chosen; whether the output is open now. Not while a received message's
  // buffer is in the plug-in's hands.
  bool ReopenGoneMidi();
  // One system-exclusive message out: the header prepared again on the open port and sent.
  MMRESULT SendPrepared(MIDIHDR* header);
  // Takes a created plug-in object as a new type, or reports it as not compatible.
  void AddType(struct DiscoveredPlugin& plugin);

  CHostServices& m_services;
};
