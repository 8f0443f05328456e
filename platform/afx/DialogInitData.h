// The initialisation data of a dialog template (its DLGINIT resource, type
// 240, named like the template): records of a control id, a message and the
// message's data, ended by a zero id. List and combo boxes take their strings
// from it (the dialog manager applies those, W32ExecuteDlgInit); contained
// controls take their persisted properties.
//
// A control's record carries its properties with message 0x0376 (load from
// a stream): the data is the control's property set as text, one
// "Name=Value" entry per line (a line ends with '\n' or a NUL; a '\r' before
// it is ignored), values as the property exchange reads them (decimal
// numbers or 0x-prefixed hexadecimal, 0/1 for booleans, text as it stands).
// Message 0x0378 (initialise new) asks for the defaults; the storage forms
// (0x0377, 0x037A, 0x037B) are not kept by this system's controls, so such a
// record is reported and the control gets its defaults.
#pragma once

#include <afx/CPropExchange.h>
#include <win32/types.h>

#include <string>
#include <vector>

namespace afx_internal {

struct DlgInitRecord {
  WORD id = 0;
  WORD message = 0;
  std::string data;
};

// The records of the template's DLGINIT resource in instance. FALSE when it
// has none; also FALSE when a record runs past the resource's end (the
// records before it are kept in *records).
bool ReadDlgInit(HINSTANCE instance, LPCTSTR templateName, std::vector<DlgInitRecord>* records);

// The persisted properties of control id: TRUE and *set filled when a
// record carries them; FALSE for no record or one that asks for defaults.
// Entries that are no "Name=Value" are logged and skipped.
bool ControlPropertiesOf(const std::vector<DlgInitRecord>& records, UINT id, CPropertySet* set);

}  // namespace afx_internal
