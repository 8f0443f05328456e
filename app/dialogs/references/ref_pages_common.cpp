/*
 * Small helpers for pages that show a reference register: they find it by group and slot, colour a
 * group's lamps and turn stored codes and comment fields into text.
 */
#include "ref_pages_common.h"

#include "ref_pages_host.h"

#include <CTqlamp.h>
#include <ref_register.h>
#include <win32/window_text.h>

// Groups lie one after another in the bank, so with four slots each, group 2 slot 3 is entry 11.
// The mask keeps slot within 0 to 3; group must already be valid.
CRefRegister& PageRegister(RefPagesHost& host, int group, int slot) {
  return host.RefBank(host.IsTransferMode() ? 1 : 0)[group * CRefRegister::kSlotsPerGroup + (slot & 3)];
}

void SetGroupLamps(RefPagesHost& host, CTqlamp* lamps, int group, int shownSlot) {
  for (int s = 0; s < 4; ++s) {
    CTqlamp& lamp = lamps[s];
    // A lamp without a window is skipped, so the array may be only partly attached.
    if (!lamp.m_hWnd) continue;
    lamp.SetType(0);
    lamp.SetForeColor(host.RefRegisterColor(group, s));
    lamp.SetCheck(s == shownSlot);
  }
}

const char* WindowTypeName(int type) {
  static const char* const kNames[8] = {"无", "Hamming", "Hanning", "Blackman", "Blackman-Harris", "Parzen", "Welch",
                                         "Max Flat Top"};
  return type >= 1 && type <= 7 ? kNames[type] : kNames[0];
}

std::string StoredComment(const CString& field) {
  std::string text = static_cast<const char*>(field);
  if (text == "<No Comment>") return {};
  return W32CutText(text, kCommentBytes);
}

void LimitCommentField(HWND dialog, int id) {
  ::SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, kCommentBytes, 0);
}
