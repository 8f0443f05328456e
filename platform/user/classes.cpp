// Registering, finding and unregistering window classes.
#include "classes.h"

#include "internal.h"

#include <cstring>
#include <strings.h>

using namespace w32u;

namespace {

// The table in order of registration, used only with TableLock held. It is never freed, so it
// outlives static destructors at exit. Entries are shared, so a holder such as a window keeps its
// class alive after the entry is erased.
std::vector<std::shared_ptr<WindowClass>> &Classes() {
  static auto *c = new std::vector<std::shared_ptr<WindowClass>>;
  return *c;
}
// Advanced under TableLock; unregistering does not give an atom back.
ATOM g_nextAtom = 0xC000;

// A name is either an atom carried in the pointer's low word or a string compared without regard
// to case.
bool NameMatches(const WindowClass &c, LPCSTR name) {
  if (IS_INTRESOURCE(name)) return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
  return SameName(c.name, name);
}

// Both public registration calls end here. The class needs a non-empty string name, since an atom
// has no text to store, and each extra size must lie between 0 and 40000.
ATOM Register(const WNDCLASSEXA &wc) {
  if (!wc.lpszClassName || (!IS_INTRESOURCE(wc.lpszClassName) && !*wc.lpszClassName) ||
      IS_INTRESOURCE(wc.lpszClassName) || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 || wc.cbClsExtra > 40000 ||
      wc.cbWndExtra > 40000) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Held from the search for duplicates to push_back, so two threads cannot both register the same
  // name.
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  bool global = (wc.style & CS_GLOBALCLASS) != 0;
  for (auto &c : Classes()) {
    if (!NameMatches(*c, wc.lpszClassName)) continue;
    bool otherGlobal = (c->style & CS_GLOBALCLASS) != 0;
    // Global classes clash with each other, local ones only within one instance. A local "Panel"
    // can therefore stand beside a global "Panel" or beside that of another instance.
    if ((global && otherGlobal) || (!global && !otherGlobal && c->instance == wc.hInstance)) {
      SetError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_shared<WindowClass>();
  c->name = wc.lpszClassName;
  c->atom = g_nextAtom++;
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->clsExtra = wc.cbClsExtra;
  c->wndExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->iconSmall = wc.hIconSm;
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  // A string is copied, so the caller's buffer may go away; menuName then points into the class's
  // own copy and menuNameText must not change afterwards. An integer id or null is kept as it is.
  if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
    c->menuNameText = wc.lpszMenuName;
    c->menuName = c->menuNameText.c_str();
  } else {
    c->menuName = wc.lpszMenuName;
  }
  // Zero-filled, and its length is the limit that the class long functions check offsets against.
  c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
  Classes().push_back(c);
  return c->atom;
}

std::shared_ptr<WindowClass> ClassOf(HWND hwnd) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !w->cls) return nullptr;
  return w->cls;
}

// The two names are lent, not copied: they point into the class record and are valid only as long
// as it lives. The caller sets cbSize.
void Fill(const WindowClass &c, WNDCLASSEXA *wc) {
  wc->style = c.style;
  wc->lpfnWndProc = c.proc;
  wc->cbClsExtra = c.clsExtra;
  wc->cbWndExtra = c.wndExtra;
  wc->hInstance = c.instance;
  wc->hIcon = c.icon;
  wc->hIconSm = c.iconSmall;
  wc->hCursor = c.cursor;
  wc->hbrBackground = c.background;
  wc->lpszMenuName = c.menuName;
  wc->lpszClassName = c.name.c_str();
}
}  // namespace

namespace w32u {

// Null is tested first because strcasecmp must not receive it.
bool SameName(const std::string &a, const char *b) { return b && strcasecmp(a.c_str(), b) == 0; }

// A local class of the asking instance wins at once, wherever it stands in the table. Next comes
// the first global class, then the first class of that name from any instance. So a "Panel" local
// to A is also found for B, unless B has its own or a global one exists.
std::shared_ptr<WindowClass> LookupClass(LPCSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  std::shared_ptr<WindowClass> global, any;
  for (auto &c : Classes()) {
    if (!NameMatches(*c, name)) continue;
    if (!(c->style & CS_GLOBALCLASS) && c->instance == instance) return c;
    if (c->style & CS_GLOBALCLASS) global = global ? global : c;
    any = any ? any : c;
  }
  return global ? global : any;
}

}  // namespace w32u

ATOM RegisterClassA(const WNDCLASSA *wc) {
  if (!wc) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Filled by position, so the order must follow WNDCLASSEXA. The last field is the small icon,
  // which WNDCLASSA lacks; captions then fall back to the large one.
  WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style, wc->lpfnWndProc, wc->cbClsExtra, wc->cbWndExtra, wc->hInstance,
                 wc->hIcon, wc->hCursor, wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
  return Register(ex);
}

ATOM RegisterClassExA(const WNDCLASSEXA *wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return Register(*wc);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  auto &all = Classes();
  for (auto it = all.begin(); it != all.end(); ++it) {
    if (!NameMatches(**it, className)) continue;
    // A global class can be removed by any instance, a local one only by its own.
    if (!((*it)->style & CS_GLOBALCLASS) && (*it)->instance != instance) continue;
    // The first class that matches decides: if it still has windows the call fails, without trying
    // later entries.
    if ((*it)->windowCount > 0) {
      SetError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    // erase invalidates the iterator, so the loop must end here.
    all.erase(it);
    return TRUE;
  }
  SetError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wc) {
  auto c = LookupClass(className, instance);
  if (!c || !wc) {
    SetError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  Fill(*c, wc);
  wc->cbSize = sizeof(WNDCLASSEXA);
  return TRUE;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
  WNDCLASSEXA ex{};
  if (!wc || !GetClassInfoExA(instance, className, &ex)) return FALSE;
  *wc = WNDCLASSA{ex.style, ex.lpfnWndProc, ex.cbClsExtra, ex.cbWndExtra, ex.hInstance, ex.hIcon,
                  ex.hCursor, ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR name, int size) {
  auto c = ClassOf(hwnd);
  if (!c || !name || size <= 0) return 0;
  // One byte is kept for the NUL. "Button" with size 5 is cut to "Butt" and 4 is returned.
  size_t n = std::min(c->name.size(), static_cast<size_t>(size - 1));
  std::memcpy(name, c->name.data(), n);
  name[n] = 0;
  return static_cast<int>(n);
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  auto c = ClassOf(hwnd);
  if (!c) return 0;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  // Non-negative indexes are byte offsets into the extra bytes, negative ones name a field.
  if (index >= 0) {
    // A full LONG_PTR is read where it fits, otherwise a LONG. With 8 and 4 byte types and 12
    // extra bytes, offset 0 reads 8 bytes and offset 8 reads the last 4. memcpy is used because
    // the offset need not be aligned.
    if (static_cast<size_t>(index) + sizeof(LONG_PTR) > c->extra.size()) {
      if (static_cast<size_t>(index) + sizeof(LONG) <= c->extra.size()) {
        LONG v;
        std::memcpy(&v, c->extra.data() + index, sizeof v);
        // Going through ULONG avoids sign extension: a stored -1 comes back as 0xFFFFFFFF.
        return static_cast<ULONG_PTR>(static_cast<ULONG>(v));
      }
      SetError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG_PTR v;
    std::memcpy(&v, c->extra.data() + index, sizeof v);
    return static_cast<ULONG_PTR>(v);
  }
  switch (index) {
    case GCL_MENUNAME: return reinterpret_cast<ULONG_PTR>(c->menuName);
    case GCL_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCL_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCL_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCL_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(c->wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(c->clsExtra);
    case GCL_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
  }
  SetError(ERROR_INVALID_INDEX);
  return 0;
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  auto c = ClassOf(hwnd);
  if (!c) return 0;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  // Read before the write, as the old value is the result. The call takes TableLock again, which
  // works because the mutex is recursive.
  ULONG_PTR old = GetClassLongPtrA(hwnd, index);
  if (index >= 0) {
    // The same choice of width as in reading, so the value returned and the bytes replaced cover
    // the same range.
    size_t width = static_cast<size_t>(index) + sizeof(LONG_PTR) <= c->extra.size() ? sizeof(LONG_PTR) : sizeof(LONG);
    if (static_cast<size_t>(index) + width > c->extra.size()) {
      SetError(ERROR_INVALID_INDEX);
      return 0;
    }
    if (width == sizeof(LONG)) {
      LONG v = static_cast<LONG>(value);
      std::memcpy(c->extra.data() + index, &v, sizeof v);
    } else {
      std::memcpy(c->extra.data() + index, &value, sizeof value);
    }
    return old;
  }
  // The record is shared, so a change reaches all windows of the class. The menu name, the atom
  // and the extra sizes can be read but not set.
  switch (index) {
    case GCL_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); break;
    case GCL_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); break;
    case GCL_HICON: c->icon = reinterpret_cast<HICON>(value); break;
    case GCL_HMODULE: c->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GCL_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); break;
    case GCL_STYLE: c->style = static_cast<UINT>(value); break;
    default:
      SetError(ERROR_INVALID_INDEX);
      return 0;
  }
  return old;
}

// Both short forms keep the low 32 bits of the result; pointer-sized values need the Ptr
// functions.
DWORD GetClassLongA(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtrA(hwnd, index)); }
DWORD SetClassLongA(HWND hwnd, int index, LONG value) { return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, value)); }
