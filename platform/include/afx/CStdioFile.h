// CStdioFile: a buffered file with line reading and writing.
//
// In text mode (the default; typeBinary turns it off) a line read may end in
// CR LF or LF and comes back ending in LF (ReadString into a buffer) or with
// no line end (ReadString into a CString). Lines are written as given: the
// program ends them with LF.
#pragma once

#include <afx/CFile.h>

#include <cstdio>

class W32_API CStdioFile : public CFile {
  DECLARE_DYNAMIC(CStdioFile)
public:
  CStdioFile() = default;
  CStdioFile(LPCTSTR fileName, UINT openFlags);   // throws when the file cannot be opened
  ~CStdioFile() override;

  BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  LONG Seek(LONG offset, UINT from) override;
  DWORD GetPosition() const override;
  DWORD GetLength() const override;
  void SetLength(DWORD newLength) override;
  void Flush() override;
  void Close() override;
  void Abort() override;
  BOOL IsOpen() const override { return m_pStream != nullptr; }

  // Writes the text without its terminator.
  virtual void WriteString(LPCTSTR text);
  // Reads at most maxLength-1 bytes, stopping after a line end; null at the
  // end of the file.
  virtual LPTSTR ReadString(LPTSTR buffer, UINT maxLength);
  // Reads a whole line of any length without its line end; FALSE at the end
  // of the file.
  BOOL ReadString(CString& line);

  FILE* m_pStream = nullptr;

private:
  BOOL m_bText = TRUE;
};
