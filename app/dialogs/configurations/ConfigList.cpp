/*
 * Reads configuration names from the store, shows them in a list box and reads the selection back.
 * ListConfigurations feeds FillConfigList, whose list box holds copies, so a dialog that changes
 * the store must fill it again. IsUsableConfigName judges a typed name before it becomes a key.
 */
#include "ConfigList.h"

#include <CConfig.h>
#include <KaAppServices.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <strings.h>

#include <cstring>

std::vector<CString> ListConfigurations(CConfig& config) {
  std::vector<CString> names;
  char name[80];
  for (int i = 0; config.EnumSectionNames(kConfigSection, i, name, sizeof name); ++i) {
    // Guarantees a terminator even if a name fills the whole 80-byte buffer.
    name[sizeof name - 1] = '\0';
    if (strcasecmp(name, "$cfg") != 0) names.emplace_back(name);
  }
  return names;
}

int FillConfigList(HWND dialog, int id, CConfig& config) {
  HWND list = ::GetDlgItem(dialog, id);
  ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const std::vector<CString> names = ListConfigurations(config);
  for (const CString& name : names)
    ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(name)));
  return static_cast<int>(names.size());
}

CString SelectedListText(HWND dialog, int id) {
  HWND list = ::GetDlgItem(dialog, id);
  const auto item = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (item < 0) return CString();
  char text[256] = "";
  // LB_GETTEXT takes no buffer size, so a text of 256 characters or more is refused: 255 plus the
  // terminator just fits.
  if (::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0) >= static_cast<LRESULT>(sizeof text))
    return CString();
  ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
  return CString(text);
}

bool IsUsableConfigName(const char* name) {
  if (!name || IsReservedConfigName(name)) return false;
  const size_t length = std::strlen(name);
  // 79 characters and a terminator fill the 80-byte buffer ListConfigurations reads into.
  if (length == 0 || length > 79) return false;
  if (std::strspn(name, " \t") == length) return false;
  for (const char* c = name; *c; ++c)
    if (*c == '\\' || *c == '/' || static_cast<unsigned char>(*c) < 0x20) return false;
  return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}
