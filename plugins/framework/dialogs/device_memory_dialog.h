// The framework's memory dialog bound to a plug-in's device object: the
// calls made of the device's members, and the Recall and Store dialog
// classes a plug-in names by its device type. A plug-in gives its table and
// calls as
//   plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);
// beside its device type, and its dialogs are
//   using CRecallMemoryDlg = plugin::CDeviceRecallDlg<CMyeq>; (or CDeviceMemoryDlg, told store or recall).
// and runs them with RunMemoryDialog or RunMemoryDialogBusy.
#pragma once

#include <afx/ModuleState.h>
#include <device_object.h>

#include <string>
#include <type_traits>
#include <utility>

#include "memory_dialog.h"

namespace plugin {

// The disk button loads or saves an EQ program file through the device's
// dialogs; messages go to the device.
template <class Device>
MemoryDialogCalls DeviceFileCalls(Device& device, bool store) {
  MemoryDialogCalls calls;
  if (store) calls.onFile = [&device](int) { device.StoreToDisk(); };
  else calls.onFile = [&device](int) { device.RecallFromDisk(); };
  calls.tell = [&device](const std::string& text, UINT flags) { return device.Tell(text, flags); };
  return calls;
}

// The same, with the number the device keeps read and written through its members.
template <class Device, class LastNumber, class KeepNumber>
MemoryDialogCalls DeviceFileCalls(Device& device, bool store, LastNumber last, KeepNumber keep) {
  MemoryDialogCalls calls = DeviceFileCalls(device, store);
  calls.lastNumber = [&device, last] { return static_cast<int>((device.*last)()); };
  calls.keepNumber = [&device, keep](int number) { (device.*keep)(number); };
  return calls;
}

// The same, and the unit button recalls or stores the memory under the
// number through the device's members (a store member that takes a name
// gets the name field).
template <class Device, class LastNumber, class KeepNumber, class Recall, class Store>
MemoryDialogCalls DeviceMemoryCalls(Device& device, bool store, LastNumber last, KeepNumber keep, Recall recall,
                                    Store storeMember) {
  MemoryDialogCalls calls = DeviceFileCalls(device, store, last, keep);
  if (store) {
    calls.onUnit = [&device, storeMember](CMemoryTableDlg& dialog) {
      if constexpr (std::is_invocable_v<Store, Device&, int, std::string>) (device.*storeMember)(dialog.Number(), dialog.Name());
      else (device.*storeMember)(dialog.Number());
      return true;
    };
  } else {
    calls.onUnit = [&device, recall](CMemoryTableDlg& dialog) {
      (device.*recall)(dialog.Number());
      return true;
    };
  }
  return calls;
}

// A plug-in's Recall or Store dialog: MemoryDialogOf(device, store), found
// beside the device type, gives what it shows and does.
template <class Device>
class CDeviceMemoryDlg : public CMemoryTableDlg {
public:
  CDeviceMemoryDlg(Device& device, bool store, CWnd* parent = nullptr)
      : CMemoryTableDlg(MemoryDialogOf(device, store), parent) {}
};

template <class Device>
class CDeviceRecallDlg : public CDeviceMemoryDlg<Device> {
public:
  explicit CDeviceRecallDlg(Device& device, CWnd* parent = nullptr) : CDeviceMemoryDlg<Device>(device, false, parent) {}
};

template <class Device>
class CDeviceStoreDlg : public CDeviceMemoryDlg<Device> {
public:
  explicit CDeviceStoreDlg(Device& device, CWnd* parent = nullptr) : CDeviceMemoryDlg<Device>(device, true, parent) {}
};

// A dialog made of args, run modally while the device's host counts the
// device busy (the flag as it was afterwards); the dialog's result. The
// caller has made its module's state current.
template <class Dialog, class Device, class... Args>
INT_PTR RunBusyDialog(Device& device, Args&&... args) {
  DeviceObject::BusyScope busy(device.EqHost(), 1);
  Dialog dialog(std::forward<Args>(args)...);
  return dialog.DoModal();
}

// The device's Recall or Store dialog, modal over parent (none: the window
// its table names), with the resources of the device's own plug-in; the
// dialog's result.
template <class Device>
INT_PTR RunMemoryDialog(Device& device, bool store, HWND parent) {
  AFX_MANAGE_STATE(device.ModuleState());
  CDeviceMemoryDlg<Device> dialog(device, store, CWnd::FromHandle(parent));
  return dialog.DoModal();
}

// The same while the host counts the device busy.
template <class Device>
INT_PTR RunMemoryDialogBusy(Device& device, bool store, HWND parent) {
  AFX_MANAGE_STATE(device.ModuleState());
  return RunBusyDialog<CDeviceMemoryDlg<Device>>(device, device, store, CWnd::FromHandle(parent));
}

}  // namespace plugin
