// The memory dialog's calls of a device whose unit may refuse a store or a recall (it does not answer):
// as DeviceMemoryCalls, but a refused one (the member answers 0, and the device told the user why)
// leaves the dialog open with the number and name chosen.
#pragma once

#include "device_memory_dialog.h"
#include "refusable_memory_calls.h"

namespace plugin {

template <class Device, class LastNumber, class KeepNumber, class Recall, class Store>
MemoryDialogCalls AnsweredMemoryCalls(Device& device, bool store, LastNumber last, KeepNumber keep, Recall recall,
                                      Store storeMember) {
  MemoryDialogCalls calls = DeviceFileCalls(device, store, last, keep);
  KeepOpenWhenRefused(calls, device, store, recall, storeMember);
  return calls;
}

}  // namespace plugin
