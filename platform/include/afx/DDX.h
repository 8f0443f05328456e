// Dialog data exchange (DDX_) and validation (DDV_) routines, called from
// DoDataExchange. A value that cannot be read or is out of range is refused
// with the class library's standard prompt ("Please enter an integer
// between %1 and %2." ...), the control gets the focus back and the pass
// fails (UpdateData returns FALSE; a dialog stays open).
#pragma once

#include <afx/CDataExchange.h>
#include <afx/CString.h>

class CWnd;

// Text of edit and static controls.
W32_API void DDX_Text(CDataExchange* dx, int id, CString& value);
W32_API void DDX_Text(CDataExchange* dx, int id, int& value);
W32_API void DDX_Text(CDataExchange* dx, int id, UINT& value);  // also DWORD, the same type here
W32_API void DDX_Text(CDataExchange* dx, int id, long& value);
W32_API void DDX_Text(CDataExchange* dx, int id, short& value);
W32_API void DDX_Text(CDataExchange* dx, int id, BYTE& value);
W32_API void DDX_Text(CDataExchange* dx, int id, float& value);   // six significant digits
W32_API void DDX_Text(CDataExchange* dx, int id, double& value);  // fifteen significant digits
W32_API void DDX_Text(CDataExchange* dx, int id, LPTSTR value, int size);

// Buttons: check state (0, 1, 2) and the index of the checked radio button of
// the group that starts at id (-1 when none).
W32_API void DDX_Check(CDataExchange* dx, int id, int& value);
W32_API void DDX_Radio(CDataExchange* dx, int id, int& value);

// Lists and combo boxes.
W32_API void DDX_CBIndex(CDataExchange* dx, int id, int& index);
W32_API void DDX_CBString(CDataExchange* dx, int id, CString& value);
W32_API void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);
W32_API void DDX_LBIndex(CDataExchange* dx, int id, int& index);
W32_API void DDX_LBString(CDataExchange* dx, int id, CString& value);

// Positions of sliders and scroll bars.
W32_API void DDX_Slider(CDataExchange* dx, int id, int& value);
W32_API void DDX_Scroll(CDataExchange* dx, int id, int& value);

// Binds a control object to the dialog's control (subclassing it) once.
W32_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Validation (only when saving; DDV_MaxChars also limits the control's text when loading).
W32_API void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
W32_API void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
W32_API void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
W32_API void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minValue, DWORD maxValue);
W32_API void DDV_MinMaxShort(CDataExchange* dx, short value, short minValue, short maxValue);
W32_API void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue);
W32_API void DDV_MinMaxFloat(CDataExchange* dx, float const& value, float minValue, float maxValue);
W32_API void DDV_MinMaxDouble(CDataExchange* dx, double const& value, double minValue, double maxValue);
W32_API void DDV_MaxChars(CDataExchange* dx, CString const& value, int maxChars);
// The same in letters (UTF-8 characters), for a text kept at any length: maxLetters letters of any script.
W32_API void DDV_MaxLetters(CDataExchange* dx, CString const& value, int maxLetters);

// The text of a standard prompt (AFX_IDP_...): the current resource module's
// string when it has one, else the library's own.
W32_API CString AfxStandardPrompt(UINT id);
