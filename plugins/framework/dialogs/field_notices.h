// How a plug-in's window of typed values and choices takes its fields'
// notifications, and the host's keys while the window is active.
#pragma once

#include <plugins/eq_host.h>
#include <win32/types.h>

#include <functional>

namespace plugin {

// A typed text (EN_CHANGE) runs typed (it waits for Apply); a box clicked or a choice made
// (BN_CLICKED, CBN_SELCHANGE) runs chosen (it applies at once). False for any other code.
bool TakeFieldNotice(int code, const std::function<void()>& typed, const std::function<void()>& chosen);
// The window's activation changed to state (WA_...): while it is active the host uses its
// reduced accelerator table (0), afterwards the normal one again. Nothing without a host.
void FollowActivation(IEqHost* host, UINT state);

}  // namespace plugin
