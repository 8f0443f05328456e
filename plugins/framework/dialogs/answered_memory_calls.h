// The memory dialog's calls of a device whose unit may refuse a store or a recall (it does not answer):
// as DeviceMemoryCalls, but a refused one (the member answers 0, and the device told the user why)
// leaves the dialog open with the number and name chosen.
#pragma once

#include <string>
#include <type_traits>

#include "device_memory_dialog.h"

namespace plugin {

template <class Device, class LastNumber, class KeepNumber, class Recall, class Store>
MemoryDialogCalls AnsweredMemoryCalls(Device& device, bool store, LastNumber last, KeepNumber keep, Recall recall,
                                      Store storeMember) {
  MemoryDialogCalls calls = DeviceFileCalls(device, store, last, keep);
  if (store) {
    calls.onUnit = [&device, storeMember](CMemoryTableDlg& dialog) {
      if constexpr (std::is_invocable_v<Store, Device&, int, std::string>)
        return (device.*storeMember)(dialog.Number(), dialog.Name()) != 0;
      else
        return (device.*storeMember)(dialog.Number()) != 0;
    };
  } else {
    calls.onUnit = [&device, recall](CMemoryTableDlg& dialog) { return (device.*recall)(dialog.Number()) != 0; };
  }
  return calls;
}

}  // namespace plugin
