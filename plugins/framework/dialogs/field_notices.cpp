/*
 * Sorts control notifications into typed text and finished choices, and switches the host's
 * accelerator table with the window's activation.
 */
#include "field_notices.h"

#include <plugins/eq_host.h>
#include <win32/controls.h>
#include <win32/user.h>

namespace plugin {

bool TakeFieldNotice(int code, const std::function<void()>& typed, const std::function<void()>& chosen) {
  if (code == EN_CHANGE) {
    typed();
    return true;
  }
  // These codes are 0 and 1, which menu and accelerator commands carry too, so the caller should
  // match the control id first.
  if (code == BN_CLICKED || code == CBN_SELCHANGE) {
    chosen();
    return true;
  }
  return false;
}

void FollowActivation(IEqHost* host, UINT state) {
  if (!host) return;
  if (state == WA_INACTIVE) host->RestoreAccelTable();
  else host->UseAccelTable(0);
}

}  // namespace plugin
