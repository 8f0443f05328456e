// Accelerator tables: from resources or made by the program, and the translation of keys into commands.
#include "menu_internal.h"

#include <win32/kernel.h>
#include <win32/resources.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace w32c {
namespace {

struct AcceleratorTable {
  std::vector<ACCEL> entries;
};

// The popups from `menu` down to the one holding the command, each with its position in the menu above it;
// empty when the command is not there.
bool PopupsLeadingTo(HMENU menu, UINT cmd, std::vector<std::pair<HMENU, int>> *path) {
  Menu *m = MenuOf(menu);
  if (!m) return false;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem &it = m->items[i];
    if (it.sub) {
      path->emplace_back(it.sub, static_cast<int>(i));
      if (PopupsLeadingTo(it.sub, cmd, path)) return true;
      path->pop_back();
    } else if (it.id == cmd && !it.separator()) {
      return true;
    }
  }
  return false;
}

// The window hears WM_INITMENU and a WM_INITMENUPOPUP for each popup that leads to the command's item, as
// if the user were opening the menu, so that it can bring the item's state up to date; not while the
// window is disabled or the mouse is captured.
void PrepareMenuFor(HWND hwnd, HMENU menu, UINT cmd) {
  if (!IsWindowEnabled(hwnd) || GetCapture()) return;
  std::vector<std::pair<HMENU, int>> path;
  bool found = PopupsLeadingTo(menu, cmd, &path);
  SendMessageA(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  if (!found) return;
  for (const auto &[popup, position] : path) {
    if (!IsWindow(hwnd) || !MenuOf(popup)) return;
    SendMessageA(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, FALSE));
  }
}

std::mutex g_tablesMutex;
std::set<AcceleratorTable *> &Tables() {
  static auto *s = new std::set<AcceleratorTable *>;
  return *s;
}

HACCEL Register(AcceleratorTable *t) {
  std::lock_guard<std::mutex> lock(g_tablesMutex);
  Tables().insert(t);
  return reinterpret_cast<HACCEL>(t);
}

AcceleratorTable *TableOf(HACCEL h) {
  std::lock_guard<std::mutex> lock(g_tablesMutex);
  auto *t = reinterpret_cast<AcceleratorTable *>(h);
  return Tables().count(t) ? t : nullptr;
}

bool Down(int vk) { return GetKeyState(vk) < 0; }

}  // namespace
}  // namespace w32c

using namespace w32c;

// Resource entries are 8 bytes: WORD flags (0x80 on the last), WORD key, WORD command, WORD padding.
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  HRSRC res = FindResource(instance, name, RT_ACCELERATOR);
  if (!res) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const BYTE *p = static_cast<const BYTE *>(LockResource(LoadResource(instance, res)));
  DWORD size = SizeofResource(instance, res);
  if (!p) return nullptr;
  auto *t = new AcceleratorTable;
  for (DWORD at = 0; at + 8 <= size; at += 8) {
    WORD flags, key, cmd;
    std::memcpy(&flags, p + at, 2);
    std::memcpy(&key, p + at + 2, 2);
    std::memcpy(&cmd, p + at + 4, 2);
    t->entries.push_back(ACCEL{static_cast<BYTE>(flags & 0x7F), key, cmd});
    if (flags & 0x80) break;
  }
  return Register(t);
}

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto *t = new AcceleratorTable;
  t->entries.assign(entries, entries + count);
  return Register(t);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  AcceleratorTable *t = TableOf(table);
  if (!t) return FALSE;
  {
    std::lock_guard<std::mutex> lock(g_tablesMutex);
    Tables().erase(t);
  }
  delete t;
  return TRUE;
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
  AcceleratorTable *t = TableOf(table);
  if (!t) return 0;
  int n = static_cast<int>(t->entries.size());
  if (!entries) return n;
  n = std::min(n, count);
  std::copy_n(t->entries.begin(), n, entries);
  return n;
}

// Virtual-key entries match WM_KEYDOWN/WM_SYSKEYDOWN with exactly their Shift, Ctrl and Alt; character
// entries match WM_CHAR (WM_SYSCHAR with FALT). The command goes to the window as WM_COMMAND with 1 in the
// high word, unless it names a disabled item of the window's menu.
int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
  AcceleratorTable *t = TableOf(table);
  if (!t || !msg || !IsWindow(hwnd)) return 0;
  UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_CHAR && m != WM_SYSCHAR) return 0;
  // A system key is one with Alt (its context code) or F10, which comes as a system key without Alt.
  const bool altContext = (m == WM_SYSKEYDOWN || m == WM_SYSCHAR) && (msg->lParam & (1L << 29));
  bool shift = Down(VK_SHIFT), ctrl = Down(VK_CONTROL), alt = Down(VK_MENU) || altContext;
  for (const ACCEL &a : t->entries) {
    bool virt = (a.fVirt & FVIRTKEY) != 0;
    if (virt) {
      if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) continue;
      if (msg->wParam != a.key) continue;
      if (shift != ((a.fVirt & FSHIFT) != 0) || ctrl != ((a.fVirt & FCONTROL) != 0) || alt != ((a.fVirt & FALT) != 0))
        continue;
    } else {
      if (m != WM_CHAR && m != WM_SYSCHAR) continue;
      if (msg->wParam != a.key) continue;
      if (((a.fVirt & FALT) != 0) != (m == WM_SYSCHAR)) continue;
    }
    HMENU menu = GetMenu(hwnd);
    if (menu && MenuOf(menu)) {
      PrepareMenuFor(hwnd, menu, a.cmd);
      if (MenuItem *it = FindItem(menu, a.cmd, MF_BYCOMMAND); it && it->disabled()) return 1;
    }
    SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
