// CFile: unbuffered binary file access over the platform's file handles.
//
// Open() reports failure by its result (and a CFileException filled in when
// one is given); the other operations throw a CFileException* on failure
// (catch it and call Delete()). Reading at the end of the file is not a
// failure: Read returns what there was, possibly 0.
#pragma once

#include <afx/CFileException.h>
#include <afx/CObject.h>
#include <afx/CString.h>
#include <afx/CTime.h>
#include <win32/kernel.h>

struct CFileStatus {
  CTime m_ctime;            // creation (here: last status change)
  CTime m_mtime;            // last modification
  CTime m_atime;            // last access
  LONG m_size = 0;          // bytes (files of 2 GB and more report LONG_MAX)
  BYTE m_attribute = 0;     // CFile::Attribute bits
  BYTE _m_padding = 0;
  TCHAR m_szFullName[MAX_PATH] = {};
};

class W32_API CFile : public CObject {
  DECLARE_DYNAMIC(CFile)
public:
  enum OpenFlags {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
  enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

  CFile();
  explicit CFile(HANDLE file);                      // attaches an open handle (not closed on delete)
  CFile(LPCTSTR fileName, UINT openFlags);          // throws when the file cannot be opened
  ~CFile() override;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual LONG Seek(LONG offset, UINT from);
  DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
  void SeekToBegin() { Seek(0, begin); }
  virtual DWORD GetPosition() const;
  virtual DWORD GetLength() const;
  virtual void SetLength(DWORD newLength);
  virtual void Flush();
  virtual void Close();
  virtual void Abort();    // closes without reporting errors
  virtual BOOL IsOpen() const { return m_hFile != hFileNull; }

  CString GetFileName() const;    // "name.ext"
  CString GetFileTitle() const;   // "name"
  CString GetFilePath() const { return m_strFileName; }
  void SetFilePath(LPCTSTR path) { m_strFileName = path; }

  BOOL GetStatus(CFileStatus& status) const;
  static BOOL GetStatus(LPCTSTR fileName, CFileStatus& status);
  static void Rename(LPCTSTR oldName, LPCTSTR newName);   // throws on failure
  static void Remove(LPCTSTR fileName);                   // throws on failure

  static inline const HANDLE hFileNull = INVALID_HANDLE_VALUE;
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  BOOL m_bCloseOnDelete = FALSE;
  CString m_strFileName;
};
