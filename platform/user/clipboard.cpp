// The clipboard calls, over the display's clipboard: what a program puts there goes to the desktop as it
// closes the clipboard; what it reads is the desktop's text at the time.
#include "internal.h"

#include <win32/clipboard.h>

#include <win32/kernel.h>

#include <cstring>
#include <mutex>
#include <thread>

namespace {

struct Clipboard {
  std::mutex lock;
  std::thread::id openedBy;  // the thread that has it open; none when closed
  bool open = false;
  bool changed = false;  // text set since it was opened, for the desktop at the close
  std::string text;
  HGLOBAL given = nullptr;  // the block SetClipboardData took
  HGLOBAL read = nullptr;   // the block GetClipboardData gave out
};

Clipboard &TheClipboard() {
  static Clipboard *c = new Clipboard;
  return *c;
}

// The calling thread has the clipboard open (else the error is set).
bool OpenHere(Clipboard &c) {
  if (c.open && c.openedBy == std::this_thread::get_id()) return true;
  SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return false;
}

void FreeBlock(HGLOBAL &block) {
  if (block) GlobalFree(block);
  block = nullptr;
}

// The text of a global block: up to its terminator or its end.
std::string TextOf(HGLOBAL block) {
  const char *p = static_cast<const char *>(GlobalLock(block));
  if (!p) return {};
  const size_t size = GlobalSize(block);
  std::string text(p, strnlen(p, size));
  GlobalUnlock(block);
  return text;
}

}  // namespace

BOOL OpenClipboard(HWND) {
  Clipboard &c = TheClipboard();
  std::lock_guard<std::mutex> l(c.lock);
  if (c.open && c.openedBy != std::this_thread::get_id()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.open = true;
  c.openedBy = std::this_thread::get_id();
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard &c = TheClipboard();
  std::string text;
  bool changed = false;
  {
    std::lock_guard<std::mutex> l(c.lock);
    if (!OpenHere(c)) return FALSE;
    c.open = false;
    changed = c.changed;
    c.changed = false;
    text = c.text;
  }
  if (changed) w32u::DisplaySetClipboard(text);
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard &c = TheClipboard();
  std::lock_guard<std::mutex> l(c.lock);
  if (!OpenHere(c)) return FALSE;
  FreeBlock(c.given);
  FreeBlock(c.read);
  c.text.clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard &c = TheClipboard();
  std::lock_guard<std::mutex> l(c.lock);
  if (!OpenHere(c)) return nullptr;
  if (format != CF_TEXT || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (data != c.given) FreeBlock(c.given);
  c.given = data;
  c.text = TextOf(data);
  c.changed = true;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard &c = TheClipboard();
  {
    std::lock_guard<std::mutex> l(c.lock);
    if (!OpenHere(c)) return nullptr;
  }
  std::string text;
  if (format != CF_TEXT || !w32u::DisplayClipboard(&text)) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return nullptr;
  char *p = static_cast<char *>(GlobalLock(block));
  std::memcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  std::lock_guard<std::mutex> l(c.lock);
  FreeBlock(c.read);
  c.read = block;
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  std::string text;
  return format == CF_TEXT && w32u::DisplayClipboard(&text);
}
