// Window longs and words, window procedures and window text.
#include "internal.h"

#include <cstring>

using namespace w32u;

namespace {

// The whole value must fit: with 8 extra bytes and a width of 4, index 4 is accepted and 5 is
// refused, as 5 + 4 is 9. The sign is tested before the cast, which would turn a negative index
// into a huge one.
bool ExtraRange(Window *w, int index, size_t width) {
  if (index < 0 || static_cast<size_t>(index) + width > w->extra.size()) {
    SetError(ERROR_INVALID_INDEX);
    return false;
  }
  return true;
}

// Copies bytes instead of casting the pointer, because an index need not be aligned for T. The
// range must have been checked with ExtraRange.
template <typename T>
T ReadExtra(Window *w, int index) {
  T v{};
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

template <typename T>
T WriteExtra(Window *w, int index, T value) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  T old{};
  std::memcpy(&old, w->extra.data() + index, sizeof old);
  std::memcpy(w->extra.data() + index, &value, sizeof value);
  return old;
}

LONG_PTR GetNamed(Window *w, int index) {
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
      return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? (w->parent ? w->parent->handle : nullptr) : w->owner);
    // Going through LONG extends the sign, so a style with the top bit set, such as 0x80000000,
    // comes out negative, the same value GetWindowLongA gives.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return w->id;
  }
  SetError(ERROR_INVALID_INDEX);
  return 0;
}

// The old value is read first and returned. For an unknown index that read has already set
// ERROR_INVALID_INDEX, and the default case returns 0.
LONG_PTR SetNamed(Window *w, int index, LONG_PTR value) {
  LONG_PTR old = GetNamed(w, index);
  switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWL_HWNDPARENT:
      if (!(w->style & WS_CHILD)) w->owner = reinterpret_cast<HWND>(value);
      break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      WPARAM which = static_cast<WPARAM>(index);
      // The window procedure gets a pointer to ss and may change styleNew before it is stored.
      // TableLock is taken only for the store, since it must not be held while a procedure runs;
      // WM_STYLECHANGED then reports the style that was stored.
      SendTo(w, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
      {
        std::lock_guard<std::recursive_mutex> lock(TableLock());
        if (index == GWL_STYLE) w->style = ss.styleNew;
        else w->exStyle = ss.styleNew;
      }
      SendTo(w, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
      break;
    }
    case GWL_USERDATA: w->userData = value; break;
    case GWL_ID: w->id = value; break;
    default: return 0;
  }
  return old;
}
}  // namespace

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return 0;
  // Indexes from 0 up address the window's extra bytes, negative ones the named slots.
  if (index >= 0) return ExtraRange(w, index, sizeof(LONG_PTR)) ? ReadExtra<LONG_PTR>(w, index) : 0;
  return GetNamed(w, index);
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return 0;
  if (index >= 0) return ExtraRange(w, index, sizeof(LONG_PTR)) ? WriteExtra<LONG_PTR>(w, index, value) : 0;
  return SetNamed(w, index, value);
}

// Pointers do not fit a LONG here: the 32-bit calls refuse the pointer-valued slots (procedure, instance)
// rather than hand out or install a cut-off address; GetWindowLongPtr and SetWindowLongPtr serve them.
static bool PointerSlot(int index) { return index == GWL_WNDPROC || index == GWL_HINSTANCE; }

LONG GetWindowLongA(HWND hwnd, int index) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return 0;
  if (index >= 0) return ExtraRange(w, index, sizeof(LONG)) ? ReadExtra<LONG>(w, index) : 0;
  LONG_PTR v = GetNamed(w, index);
  // Only a pointer that the cast would alter is refused; one that fits, such as null, is returned
  // as it is.
  if (PointerSlot(index) && v != static_cast<LONG>(v)) {
    SetError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<LONG>(v);
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
  Window *w = GetWindowRecord(hwnd);
  if (!w) return 0;
  if (index >= 0) return ExtraRange(w, index, sizeof(LONG)) ? WriteExtra<LONG>(w, index, value) : 0;
  // Refused whatever the value, before SetNamed runs, so the slot stays unchanged.
  if (PointerSlot(index)) {
    SetError(ERROR_INVALID_INDEX);
    return 0;
  }
  return static_cast<LONG>(SetNamed(w, index, value));
}

// Words exist only in the extra bytes; a negative index fails in ExtraRange.
WORD GetWindowWord(HWND hwnd, int index) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !ExtraRange(w, index, sizeof(WORD))) return 0;
  return ReadExtra<WORD>(w, index);
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !ExtraRange(w, index, sizeof(WORD))) return 0;
  return WriteExtra<WORD>(w, index, value);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) return 0;
  // A window that a modal loop depends on is closed once the loops have ended, not under them.
  if (msg == WM_CLOSE && PostponeCloseUnderModalLoops(hwnd)) return 0;
  return proc(hwnd, msg, wParam, lParam);
}

// The text is handed to the window procedure, which decides the outcome, and a null pointer is
// sent as an empty string. The shared pointer keeps the record alive during the send.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  auto w = FindWindowRecord(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendTo(w.get(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR text, int size) {
  auto w = FindWindowRecord(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Also keeps size - 1 below from going negative and becoming a huge size_t.
  if (!text || size <= 0) return 0;
  // The thread's own window is asked by message, so its procedure can supply the text. For another
  // thread's window the stored text is copied under the lock, without waiting for that thread to
  // handle a message.
  if (w->threadId == CurrentThreadId())
    return static_cast<int>(SendTo(w.get(), WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  // One byte is kept for the terminator: with size 5, "Window" gives "Wind" and the result 4.
  size_t n = std::min(w->text.size(), static_cast<size_t>(size - 1));
  std::memcpy(text, w->text.data(), n);
  text[n] = 0;
  return static_cast<int>(n);
}

// Follows the same split as GetWindowTextA: a message within the thread, the stored length
// otherwise. The terminator is not counted in the stored length.
int GetWindowTextLengthA(HWND hwnd) {
  auto w = FindWindowRecord(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (w->threadId == CurrentThreadId()) return static_cast<int>(SendTo(w.get(), WM_GETTEXTLENGTH, 0, 0));
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  return static_cast<int>(w->text.size());
}
