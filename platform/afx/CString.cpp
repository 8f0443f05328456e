/*
 * Keeps text in one member, m_text, and adds a forgiving interface over std::string. Null text
 * generally counts as empty, and positions outside the text are clamped, ignored or answered with
 * -1 depending on the method. Left, Right and the Span methods cut through Mid and return new
 * strings, while trimming, replacing, inserting and formatting change the object itself. GetBuffer
 * and GetBufferSetLength hand out m_text's own storage for direct writing, and ReleaseBuffer
 * afterwards settles the length.
 */
#include <afx/CString.h>

#include <win32/resources.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
// Only A to Z change, whatever the locale, so bytes above 0x7F pass through untouched.
char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
// strchr also matches the terminator of the set, so '\0' is ruled out first; otherwise trimming by
// a set would eat null characters inside the text.
bool inSet(char c, LPCTSTR set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }

}  // namespace

CString::CString(LPCTSTR text) : m_text(text ? text : "") {}

// Copies exactly length characters, embedded nulls included, so text must have that many readable.
CString::CString(LPCTSTR text, int length) {
  if (text && length > 0) m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(TCHAR ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<size_t>(repeat), ch);
}

CString& CString::operator=(LPCTSTR text) {
  m_text = text ? text : "";
  return *this;
}

CString& CString::operator=(TCHAR ch) {
  m_text.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const CString& text) {
  m_text += text.m_text;
  return *this;
}

CString& CString::operator+=(LPCTSTR text) {
  if (text) m_text += text;
  return *this;
}

CString& CString::operator+=(TCHAR ch) {
  m_text += ch;
  return *this;
}

// The position just past the last character also yields '\0', so a scan may stop on it as in a C
// string.
TCHAR CString::GetAt(int index) const {
  return (index >= 0 && index < GetLength()) ? m_text[static_cast<size_t>(index)] : '\0';
}

void CString::SetAt(int index, TCHAR ch) {
  if (index >= 0 && index < GetLength()) m_text[static_cast<size_t>(index)] = ch;
}

// Comparison ends at the first null character, even if m_text goes on after it.
int CString::Compare(LPCTSTR text) const { return std::strcmp(m_text.c_str(), text ? text : ""); }

// Folds ASCII letters only and compares bytes as unsigned, so those above 0x7F sort after ASCII.
// "Abc" against "abD" gives 'c' - 'd' = -1.
int CString::CompareNoCase(LPCTSTR text) const {
  const unsigned char* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
  for (;; ++a, ++b) {
    int ca = static_cast<unsigned char>(lowerAscii(static_cast<char>(*a)));
    int cb = static_cast<unsigned char>(lowerAscii(static_cast<char>(*b)));
    // Zero is tested only when both bytes are equal, so the loop ends at the common end and never
    // runs past the shorter string.
    if (ca != cb || ca == 0) return ca - cb;
  }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // The start is clamped first because the room left for count depends on it: on "Hello", Mid(3,
  // 10) cuts count to 2 and gives "lo".
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_text.c_str() + first, count);
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  // Clamped here and not left to Mid, since the start is computed from count: Right(9) of "Hello"
  // becomes Mid(0, 5), the whole text.
  count = std::clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

// Returns the leading run made up of characters from the set; a null set gives an empty string.
CString CString::SpanIncluding(LPCTSTR set) const {
  size_t n = set ? std::strspn(m_text.c_str(), set) : 0;
  return Left(static_cast<int>(n));
}

// Returns what precedes the first character of the set; with a null set nothing stops the run
// before the first null character.
CString CString::SpanExcluding(LPCTSTR set) const {
  size_t n = std::strcspn(m_text.c_str(), set ? set : "");
  return Left(static_cast<int>(n));
}

void CString::MakeUpper() { std::transform(m_text.begin(), m_text.end(), m_text.begin(), upperAscii); }
void CString::MakeLower() { std::transform(m_text.begin(), m_text.end(), m_text.begin(), lowerAscii); }
void CString::MakeReverse() { std::reverse(m_text.begin(), m_text.end()); }

// Counts the leading characters first and erases them in one go, so the rest of the text is moved
// once.
void CString::TrimLeft() {
  size_t i = 0;
  while (i < m_text.size() && isSpace(m_text[i])) ++i;
  m_text.erase(0, i);
}

void CString::TrimLeft(TCHAR ch) {
  size_t i = 0;
  while (i < m_text.size() && m_text[i] == ch) ++i;
  m_text.erase(0, i);
}

void CString::TrimLeft(LPCTSTR set) {
  size_t i = 0;
  while (i < m_text.size() && inSet(m_text[i], set)) ++i;
  m_text.erase(0, i);
}

void CString::TrimRight() {
  while (!m_text.empty() && isSpace(m_text.back())) m_text.pop_back();
}

void CString::TrimRight(TCHAR ch) {
  while (!m_text.empty() && m_text.back() == ch) m_text.pop_back();
}

void CString::TrimRight(LPCTSTR set) {
  while (!m_text.empty() && inSet(m_text.back(), set)) m_text.pop_back();
}

int CString::Find(TCHAR ch, int start) const {
  // A start equal to the length is refused here, but the substring search below accepts it, so an
  // empty sub is found at the very end.
  if (start < 0 || start >= GetLength()) return -1;
  size_t at = m_text.find(ch, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCTSTR sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t at = m_text.find(sub, static_cast<size_t>(start));
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(TCHAR ch) const {
  size_t at = m_text.rfind(ch);
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCTSTR set) const {
  size_t at = m_text.find_first_of(set ? set : "");
  return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(TCHAR from, TCHAR to) {
  int n = 0;
  for (char& c : m_text)
    if (c == from) {
      c = to;
      ++n;
    }
  return n;
}

int CString::Replace(LPCTSTR from, LPCTSTR to) {
  // An empty from would match at every position, so it is refused.
  if (!from || !*from) return 0;
  const size_t fromLen = std::strlen(from);
  // A null to means the matches are deleted.
  const std::string with = to ? to : "";
  int n = 0;
  // The search resumes behind the inserted text, so a replacement containing from is not replaced
  // again: "a" to "aa" turns "aba" into "aabaa" with a count of 2.
  for (size_t at = m_text.find(from); at != std::string::npos; at = m_text.find(from, at + with.size())) {
    m_text.replace(at, fromLen, with);
    ++n;
  }
  return n;
}

int CString::Remove(TCHAR ch) {
  size_t before = m_text.size();
  m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
  return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, TCHAR ch) {
  // A negative index inserts at the front, one beyond the end appends.
  index = std::clamp(index, 0, GetLength());
  m_text.insert(static_cast<size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCTSTR text) {
  index = std::clamp(index, 0, GetLength());
  if (text) m_text.insert(static_cast<size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  // A count reaching past the end deletes up to the end; an index outside the text changes
  // nothing.
  if (index >= 0 && index < GetLength() && count > 0)
    m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

void CString::Format(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(LPCTSTR format, va_list args) {
  va_list copy;
  // The measuring pass uses up its va_list, so it runs on a copy and leaves args for the real
  // pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n < 0) {
    m_text.clear();
    return;
  }
  std::string out(static_cast<size_t>(n), '\0');
  // The extra byte is the string's own terminator, where vsnprintf writes its final null.
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  // The old text is given up only now, so an argument may point into this string's own buffer.
  m_text.swap(out);
}

BOOL CString::LoadString(UINT id) {
  std::string text;
  if (!W32LoadStringText(W32GetResourceModule(), id, text)) {
    m_text.clear();
    return FALSE;
  }
  m_text.swap(text);
  return TRUE;
}

// Grows the text but never shortens it. After GetBuffer(10) on "abc" the length is 10 until
// ReleaseBuffer: writing "hello" and passing -1 sets it to 5.
LPTSTR CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_text.resize(static_cast<size_t>(minLength), '\0');
  return m_text.data();
}

// Unlike GetBuffer this also cuts longer text; a negative length counts as 0.
LPTSTR CString::GetBufferSetLength(int length) {
  m_text.resize(static_cast<size_t>(std::max(length, 0)), '\0');
  return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
  // Any negative length means up to the first null character; a larger one than the present length
  // is cut to it, so this never grows the text.
  if (newLength < 0) newLength = static_cast<int>(std::strlen(m_text.c_str()));
  m_text.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, LPCTSTR b) {
  CString r(a);
  r += b;
  return r;
}

// A null left operand starts the result as an empty string.
CString operator+(LPCTSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, TCHAR b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(TCHAR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
