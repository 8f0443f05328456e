#include <afx/AfxMessageBox.h>
#include <afx/AfxStrings.h>
#include <afx/CWnd.h>
#include <afx/AfxReadNumber.h>
#include <afx/DDX.h>
#include <afx/afxres_ids.h>
#include <win32/utf.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <vector>

CString AfxStandardPrompt(UINT id) {
  CString text;
  if (text.LoadString(id) && !text.IsEmpty()) return text;
  switch (id) {
    case AFX_IDP_PARSE_INT: return "Please enter an integer.";
    case AFX_IDP_PARSE_REAL: return "Please enter a number.";
    case AFX_IDP_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case AFX_IDP_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case AFX_IDP_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
    case AFX_IDP_PARSE_RADIO_BUTTON: return "Please select a button.";
    case AFX_IDP_PARSE_BYTE: return "Please enter an integer between 0 and 255.";
    case AFX_IDP_PARSE_UINT: return "Please enter a positive integer.";
    case AFX_IDP_ASK_TO_SAVE: return "Save changes to %1?";
    default: return CString();
  }
}

namespace {
bool AllSpace(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}
}  // namespace

// Decimal numbers only: the C library would also read hexadecimal ("0x10"), which is no number here.
BOOL AfxReadNumber(LPCTSTR text, double* value) {
  const char* s = text ? text : "";
  const char* digits = s + std::strspn(s, " \t+-");
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return FALSE;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s, &end);
  if (end == s || errno == ERANGE || !AllSpace(end) || !std::isfinite(v)) return FALSE;
  *value = v;
  return TRUE;
}

namespace {

[[noreturn]] void Refuse(CDataExchange* dx, UINT prompt, LPCTSTR insert1 = nullptr, LPCTSTR insert2 = nullptr) {
  CString text = AfxStandardPrompt(prompt);
  if (insert1 != nullptr) {
    LPCTSTR inserts[] = {insert1, insert2 ? insert2 : ""};
    CString format = text;
    AfxFormatStrings(text, format, inserts, 2);
  }
  AfxMessageBox(text, MB_ICONEXCLAMATION);
  dx->Fail();
}

CString WindowText(HWND hwnd) {
  CString text;
  CWnd temp;
  temp.m_hWnd = hwnd;
  temp.GetWindowText(text);
  temp.m_hWnd = nullptr;
  return text;
}

void SetWindowTextIfChanged(HWND hwnd, LPCTSTR text) {
  if (WindowText(hwnd) != text) ::SetWindowTextA(hwnd, text);
}

// Whole-text parsing: leading and trailing blanks allowed, nothing else.
bool ParseSigned(const CString& text, long long* value) {
  const char* s = text;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s, &end, 10);
  if (end == s || errno == ERANGE || !AllSpace(end)) return false;
  *value = v;
  return true;
}

bool ParseUnsigned(const CString& text, unsigned long long* value) {
  const char* s = text;
  while (*s == ' ' || *s == '\t') ++s;
  if (*s == '-') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s, &end, 10);
  if (end == s || errno == ERANGE || !AllSpace(end)) return false;
  *value = v;
  return true;
}

bool ParseReal(const CString& text, double* value) { return AfxReadNumber(text, value) != FALSE; }

template <class T>
void TextSigned(CDataExchange* dx, int id, T& value, UINT prompt) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseSigned(WindowText(control), &v) || v < std::numeric_limits<T>::min() ||
        v > std::numeric_limits<T>::max())
      Refuse(dx, prompt);
    value = static_cast<T>(v);
  } else {
    CString text;
    text.Format("%lld", static_cast<long long>(value));
    SetWindowTextIfChanged(control, text);
  }
}

template <class T>
void TextUnsigned(CDataExchange* dx, int id, T& value, UINT prompt) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    unsigned long long v = 0;
    if (!ParseUnsigned(WindowText(control), &v) || v > std::numeric_limits<T>::max()) Refuse(dx, prompt);
    value = static_cast<T>(v);
  } else {
    CString text;
    text.Format("%llu", static_cast<unsigned long long>(value));
    SetWindowTextIfChanged(control, text);
  }
}

CString RealText(double value, int digits) {
  CString text;
  text.Format("%.*g", digits, value);
  return text;
}

template <class T>
void TextReal(CDataExchange* dx, int id, T& value, int digits) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    double v = 0;
    if (!ParseReal(WindowText(control), &v) ||
        (sizeof(T) == sizeof(float) && std::fabs(v) > static_cast<double>(FLT_MAX)))
      Refuse(dx, AFX_IDP_PARSE_REAL);
    value = static_cast<T>(v);
  } else {
    SetWindowTextIfChanged(control, RealText(value, digits));
  }
}

}  // namespace



void DDX_Text(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) value = WindowText(control);
  else SetWindowTextIfChanged(control, value);
}

void DDX_Text(CDataExchange* dx, int id, LPTSTR value, int size) {
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) ::GetWindowTextA(control, value, size);
  else SetWindowTextIfChanged(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value) { TextSigned(dx, id, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, long& value) { TextSigned(dx, id, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, short& value) { TextSigned(dx, id, value, AFX_IDP_PARSE_INT); }
void DDX_Text(CDataExchange* dx, int id, UINT& value) { TextUnsigned(dx, id, value, AFX_IDP_PARSE_UINT); }
void DDX_Text(CDataExchange* dx, int id, BYTE& value) { TextUnsigned(dx, id, value, AFX_IDP_PARSE_BYTE); }
void DDX_Text(CDataExchange* dx, int id, float& value) { TextReal(dx, id, value, FLT_DIG); }
void DDX_Text(CDataExchange* dx, int id, double& value) { TextReal(dx, id, value, DBL_DIG); }

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
  } else {
    if (value < 0 || value > 2) value = 0;
    ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
  }
}

namespace {
bool IsRadio(HWND control) {
  if ((::SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0) return true;
  DWORD type = static_cast<DWORD>(::GetWindowLongA(control, GWL_STYLE)) & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}
}  // namespace

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND item = control; item != nullptr; item = ::GetWindow(item, GW_HWNDNEXT)) {
    if (item != control && (::GetWindowLongA(item, GWL_STYLE) & WS_GROUP)) break;
    if (!IsRadio(item)) continue;
    if (dx->m_bSaveAndValidate) {
      if (::SendMessageA(item, BM_GETCHECK, 0, 0) != 0) value = index;
    } else {
      ::SendMessageA(item, BM_SETCHECK, index == value, 0);
    }
    ++index;
  }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
  else ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = WindowText(control);
    if (value.IsEmpty()) {
      LRESULT sel = ::SendMessageA(control, CB_GETCURSEL, 0, 0);
      if (sel != CB_ERR) {
        LRESULT length = ::SendMessageA(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0);
        std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
        ::SendMessageA(control, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer.data()));
        value = buffer.data();
      }
    }
  } else if (::SendMessageA(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) == CB_ERR) {
    // Not in the list: the edit part takes the text (a drop-down list ignores it).
    ::SetWindowTextA(control, value);
  }
}

void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    DDX_CBString(dx, id, value);
    return;
  }
  LRESULT found = ::SendMessageA(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
  if (found != CB_ERR) ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
  else ::SetWindowTextA(control, value);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
  else ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value.Empty();
    LRESULT sel = ::SendMessageA(control, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR) return;
    LRESULT length = ::SendMessageA(control, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    ::SendMessageA(control, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer.data()));
    value = buffer.data();
  } else {
    ::SendMessageA(control, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
  }
}

void DDX_Slider(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessageA(control, TBM_GETPOS, 0, 0));
  else ::SendMessageA(control, TBM_SETPOS, TRUE, value);
}

void DDX_Scroll(CDataExchange* dx, int id, int& value) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) value = ::GetScrollPos(control, SB_CTL);
  else ::SetScrollPos(control, SB_CTL, value, TRUE);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (control.m_hWnd != nullptr) return;
  HWND item = dx->PrepareCtrl(id);
  control.SubclassWindow(item);
}

namespace {

template <class T>
void RangeInt(CDataExchange* dx, T value, T minValue, T maxValue, const char* format) {
  if (!dx->m_bSaveAndValidate) return;
  if (value >= minValue && value <= maxValue) return;
  CString low, high;
  low.Format(format, minValue);
  high.Format(format, maxValue);
  Refuse(dx, AFX_IDP_PARSE_INT_RANGE, low, high);
}

void RangeReal(CDataExchange* dx, double value, double minValue, double maxValue, int digits) {
  if (!dx->m_bSaveAndValidate) return;
  if (value >= minValue && value <= maxValue) return;
  Refuse(dx, AFX_IDP_PARSE_REAL_RANGE, RealText(minValue, digits), RealText(maxValue, digits));
}

}  // namespace

void DDV_MinMaxInt(CDataExchange* dx, int v, int lo, int hi) { RangeInt(dx, v, lo, hi, "%d"); }
void DDV_MinMaxLong(CDataExchange* dx, long v, long lo, long hi) { RangeInt(dx, v, lo, hi, "%ld"); }
void DDV_MinMaxUInt(CDataExchange* dx, UINT v, UINT lo, UINT hi) { RangeInt(dx, v, lo, hi, "%u"); }
void DDV_MinMaxDWord(CDataExchange* dx, DWORD v, DWORD lo, DWORD hi) { RangeInt(dx, v, lo, hi, "%u"); }
void DDV_MinMaxShort(CDataExchange* dx, short v, short lo, short hi) {
  RangeInt(dx, static_cast<int>(v), static_cast<int>(lo), static_cast<int>(hi), "%d");
}
void DDV_MinMaxByte(CDataExchange* dx, BYTE v, BYTE lo, BYTE hi) {
  RangeInt(dx, static_cast<UINT>(v), static_cast<UINT>(lo), static_cast<UINT>(hi), "%u");
}
void DDV_MinMaxFloat(CDataExchange* dx, float const& v, float lo, float hi) { RangeReal(dx, v, lo, hi, FLT_DIG); }
void DDV_MinMaxDouble(CDataExchange* dx, double const& v, double lo, double hi) {
  RangeReal(dx, v, lo, hi, DBL_DIG);
}

namespace {
void MaxLength(CDataExchange* dx, UINT limitMessage, int length, int most) {
  if (!dx->m_bSaveAndValidate) {
    if (dx->m_hWndLastControl != nullptr && dx->m_bEditLastControl)
      ::SendMessageA(dx->m_hWndLastControl, limitMessage, static_cast<WPARAM>(most), 0);
    return;
  }
  if (length <= most) return;
  CString count;
  count.Format("%d", most);
  Refuse(dx, AFX_IDP_PARSE_STRING_SIZE, count);
}
}  // namespace

void DDV_MaxChars(CDataExchange* dx, CString const& value, int maxChars) {
  MaxLength(dx, EM_LIMITTEXT, value.GetLength(), maxChars);
}

void DDV_MaxLetters(CDataExchange* dx, CString const& value, int maxLetters) {
  const size_t letters = W32Utf8Letters(value, static_cast<size_t>(value.GetLength()));
  MaxLength(dx, EM_LIMITLETTERS, static_cast<int>(letters), maxLetters);
}
