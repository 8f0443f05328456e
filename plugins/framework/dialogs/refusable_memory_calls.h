// The unit button of a plug-in's Recall or Store dialog over device members
// that answer 0 when the unit refused (it does not answer, say; the member
// told the user why): the dialog then stays open with what was typed, and
// closes only after a recall or store the unit was sent.
#pragma once

#include <string>
#include <type_traits>

#include "memory_dialog.h"

namespace plugin {

template <class Device, class Recall, class Store>
void KeepOpenWhenRefused(MemoryDialogCalls& calls, Device& device, bool store, Recall recall, Store storeMember) {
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
}

}  // namespace plugin
