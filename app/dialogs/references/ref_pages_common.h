// What the reference information pages share: the register a page shows, the
// slot lights of a group and the texts of a register's fields.
#pragma once

#include <afx/CString.h>
#include <win32/types.h>

#include <cstdint>
#include <string>

class RefPagesHost;
class CRefRegister;
class CTqlamp;

// The register of (group, slot) in the current mode's bank.
CRefRegister& PageRegister(RefPagesHost& host, int group, int slot);
// Four lights of a group: the registers' colours, the check mark on the shown slot.
void SetGroupLamps(RefPagesHost& host, CTqlamp* lamps, int group, int shownSlot);
// The name of a data-window type; "无" for none or an unknown one.
const char* WindowTypeName(int type);
// The bytes a stored comment holds, its terminator aside.
constexpr int kCommentBytes = 79;
// A comment field's text as stored: "<No Comment>" reads as empty; at most kCommentBytes bytes, of whole
// letters.
std::string StoredComment(const CString& field);
// A comment field of a dialog takes no more than a stored comment holds.
void LimitCommentField(HWND dialog, int id);
