// A device's one modeless window of a kind (its System Control window):
// made on the first open, given the focus on the next, destroyed on close.
// The window object deletes itself when its window is gone and then clears
// the slot through Forget.
#pragma once

#include <win32/types.h>

#include <afx/CWnd.h>
#include <tqlog.h>

namespace plugin {

// The window kept in slot (also for a device that keeps it in a pointer of
// its own): an open one is given the focus; otherwise make() gives a new
// window object kept in slot and create(window) makes its window, -1 when
// that fails.
template <class Window, class Make, class Create>
HRESULT OpenModelessWindow(Window*& slot, Make make, Create create) {
  if (slot) {
    slot->SetFocus();
    return S_OK;
  }
  Window* window = make();
  slot = window;
  if (!create(*window)) {
    // A window made and gone again has deleted its object already.
    if (slot == window) {
      slot = nullptr;
      delete window;
    }
    return -1;
  }
  return S_OK;
}

// Destroys the window, if any (its object then deletes itself and clears its slot).
template <class Window>
HRESULT CloseModelessWindow(Window* window) {
  if (window) window->DestroyWindow();
  return S_OK;
}

template <class Window>
class ModelessWindow {
public:
  Window* Get() const { return m_window; }
  void Forget() { m_window = nullptr; }

  // make() gives a new window object, create(window) makes its window; -1 when that fails.
  template <class Make, class Create>
  HRESULT Open(Make make, Create create) {
    return OpenModelessWindow(m_window, make, create);
  }
  // Open with the window created over parent (CreateOver) and shown, whether or not its template
  // says visible; a failure is logged.
  template <class Make>
  HRESULT OpenOver(HWND parent, Make make) {
    const HRESULT result = Open(make, [parent](Window& window) {
      if (!window.CreateOver(parent)) return false;
      window.ShowWindow(SW_SHOW);
      return true;
    });
    if (result != S_OK) _log(1, "CMyeq::OpenSystemControl: the window could not be created\n");
    return result;
  }
  HRESULT Close() { return CloseModelessWindow(m_window); }
  HRESULT IsOpen() const { return m_window ? S_OK : -1; }
  // The window's dialog keys (Enter, Escape, Tab): S_OK when taken.
  HRESULT PreTranslate(MSG* message) const {
    if (!m_window || !m_window->m_hWnd || !message) return -1;
    if (message->hwnd != m_window->m_hWnd && !::IsChild(m_window->m_hWnd, message->hwnd)) return -1;
    return ::IsDialogMessageA(m_window->m_hWnd, message) ? S_OK : -1;
  }

private:
  Window* m_window = nullptr;
};

}  // namespace plugin
