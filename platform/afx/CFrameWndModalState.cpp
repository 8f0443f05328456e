// The frame's modal state: a modal loop that disables the frame leaves none
// of the frame's other top-level windows (modeless dialogs, tool windows)
// usable until it ends.
#include <afx/CFrameWnd.h>
#include <win32/modal_opener.h>

#include <algorithm>

namespace {

constexpr int kDeepestOwnerChain = 64;

bool OwnedBy(HWND window, HWND frame) {
  HWND owner = ::GetWindow(window, GW_OWNER);
  for (int depth = 0; owner != nullptr && depth < kDeepestOwnerChain; ++depth) {
    if (owner == frame) return true;
    owner = ::GetWindow(owner, GW_OWNER);
  }
  return false;
}

struct OwnedWindows {
  HWND frame;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectOwned(HWND window, LPARAM param) {
  auto* walk = reinterpret_cast<OwnedWindows*>(param);
  if (window != walk->frame && OwnedBy(window, walk->frame)) walk->found.push_back(window);
  return TRUE;
}

}  // namespace

LRESULT CFrameWnd::OnEnableMessage(WPARAM enable, LPARAM) {
  // Only a top-level frame holds the windows it owns.
  if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) == 0) {
    if (!enable && !InModalState()) {
      m_bModalDisabled = TRUE;
      BeginModalState();
    } else if (enable && m_bModalDisabled) {
      m_bModalDisabled = FALSE;
      EndModalState();
    }
  }
  return Default();
}

void CFrameWnd::BeginModalState() {
  if (++m_nModalStack > 1) return;
  OwnedWindows walk{m_hWnd, {}};
  ::EnumThreadWindows(::GetWindowThreadProcessId(m_hWnd, nullptr), CollectOwned, reinterpret_cast<LPARAM>(&walk));
  m_modalDisabled.clear();
  for (HWND window : walk.found) {
    if (!::IsWindow(window) || !::IsWindowEnabled(window)) continue;
    if (::SendMessageA(window, WM_DISABLEMODAL, 0, 0) != 0) continue;
    ::EnableWindow(window, FALSE);
    m_modalDisabled.push_back(window);
  }
}

void CFrameWnd::EndModalState() {
  if (m_nModalStack == 0 || --m_nModalStack > 0) return;
  std::vector<HWND> disabled;
  disabled.swap(m_modalDisabled);
  for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
    if (::IsWindow(*it)) ::EnableWindow(*it, TRUE);
}
