// CString: the class library's text string. Text is UTF-8 (TCHAR is char), so
// lengths and positions count bytes; case operations change ASCII letters only.
#pragma once

#include <win32/types.h>

#include <cstdarg>
#include <string>

class W32_API CString {
public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(LPCTSTR text);                 // null gives an empty string
  CString(LPCTSTR text, int length);     // the first length bytes
  CString(TCHAR ch, int repeat = 1);
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCTSTR text);
  CString& operator=(TCHAR ch);

  CString& operator+=(const CString& text);
  CString& operator+=(LPCTSTR text);
  CString& operator+=(TCHAR ch);

  int GetLength() const { return static_cast<int>(m_text.size()); }
  BOOL IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  operator LPCTSTR() const { return m_text.c_str(); }

  TCHAR GetAt(int index) const;          // index must lie inside the string
  TCHAR operator[](int index) const { return GetAt(index); }
  void SetAt(int index, TCHAR ch);

  int Compare(LPCTSTR text) const;       // byte-wise, like strcmp
  int CompareNoCase(LPCTSTR text) const; // ASCII letters compared without case
  int Collate(LPCTSTR text) const { return Compare(text); }

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(LPCTSTR set) const;
  CString SpanExcluding(LPCTSTR set) const;

  void MakeUpper();
  void MakeLower();
  void MakeReverse();

  void TrimLeft();                       // white space
  void TrimLeft(TCHAR ch);
  void TrimLeft(LPCTSTR set);
  void TrimRight();
  void TrimRight(TCHAR ch);
  void TrimRight(LPCTSTR set);

  int Find(TCHAR ch) const { return Find(ch, 0); }
  int Find(TCHAR ch, int start) const;
  int Find(LPCTSTR sub) const { return Find(sub, 0); }
  int Find(LPCTSTR sub, int start) const;
  int ReverseFind(TCHAR ch) const;
  int FindOneOf(LPCTSTR set) const;

  int Replace(TCHAR from, TCHAR to);
  int Replace(LPCTSTR from, LPCTSTR to);
  int Remove(TCHAR ch);
  int Insert(int index, TCHAR ch);
  int Insert(int index, LPCTSTR text);
  int Delete(int index, int count = 1);

  void Format(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(LPCTSTR format, va_list args);

  // Loads string resource id from the current resource module; FALSE (and an
  // empty string) when the module has no such string.
  BOOL LoadString(UINT id);

  // A writable buffer of at least minLength bytes plus a terminator; the
  // contents stay. ReleaseBuffer(-1) takes the length from the terminator.
  LPTSTR GetBuffer(int minLength);
  LPTSTR GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

  const std::string& str() const { return m_text; }

private:
  std::string m_text;
};

W32_API CString operator+(const CString& a, const CString& b);
W32_API CString operator+(const CString& a, LPCTSTR b);
W32_API CString operator+(LPCTSTR a, const CString& b);
W32_API CString operator+(const CString& a, TCHAR b);
W32_API CString operator+(TCHAR a, const CString& b);

inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
inline bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, LPCTSTR b) { return a.Compare(b) != 0; }
inline bool operator!=(LPCTSTR a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator<(const CString& a, LPCTSTR b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator>(const CString& a, LPCTSTR b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
