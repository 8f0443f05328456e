/*
 * Checks the file calls against real files in a TempFolder, comparing return values, last errors
 * and the contents left on disk. It covers creation modes, seeking, access rights, sharing between
 * open handles, copying, moving and folders, and the older _l calls. The last test registers a
 * device opener, which lets CreateFile return a handle to an object that is not a file. Last
 * errors are read right after the call they belong to, since a later call may replace them.
 */
#include <win32/handles.h>
#include <win32/kernel.h>

#include <gtest/gtest.h>

#include <cstring>

#include "temp_folder.h"

namespace {

const DWORD kRW = GENERIC_READ | GENERIC_WRITE;

// Leaves only the arguments that the tests vary; the share mode is what this handle allows others
// to do, not what it asks for itself.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD creation) {
  return CreateFile(path.c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(CreateFile, DispositionsOnExistingAndMissingFiles) {
  // Each row pairs a creation mode with a file that is there or not. CREATE_ALWAYS and OPEN_ALWAYS
  // succeed on an existing file yet still report ERROR_ALREADY_EXISTS, so a caller can tell the
  // two cases apart.
  struct Case {
    DWORD creation;
    bool exists;
    bool opens;
    DWORD error;         // last error after the call
    const char* after;   // contents afterwards (nullptr: no file)
  } cases[] = {
      {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
      {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
      {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
      {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
      {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
      {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
      {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
      {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    // A new folder for each row keeps a file made by one case from being found by the next.
    TempFolder dir;
    if (c.exists) dir.Write("f.bin", "old");
    // The seed shows that a successful open must itself reset the last error to ERROR_SUCCESS, not
    // leave the old value.
    SetLastError(12345);
    HANDLE h = Open(dir / "f.bin", kRW, 0, c.creation);
    // Saved at once, because CloseHandle and the file checks below may change it.
    DWORD error = GetLastError();
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.creation << " exists=" << c.exists;
    EXPECT_EQ(error, c.error) << c.creation << " exists=" << c.exists;
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(h));
    }
    EXPECT_EQ(std::filesystem::exists(dir / "f.bin"), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(dir.Read("f.bin"), c.after);
    }
  }
}

TEST(CreateFile, ErrorsForBadNamesAndArguments) {
  TempFolder dir;
  dir.Write("sub/x", "1");
  // A missing folder on the way gives ERROR_PATH_NOT_FOUND, unlike a missing file in an existing
  // folder, which gives ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(Open(dir / "missing/f", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open(dir / "sub", GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Zero is none of the creation modes, so the argument is refused although the file exists.
  EXPECT_EQ(Open(dir / "sub/x", GENERIC_READ, 0, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Truncating needs write access; with GENERIC_READ alone the call is refused, and the Read below
  // shows that the contents survive.
  EXPECT_EQ(Open(dir / "sub/x", GENERIC_READ, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(dir.Read("sub/x"), "1");
}

TEST(Files, ReadWriteSeekAndSizeRoundTrip) {
  TempFolder dir;
  HANDLE h = Open(dir / "data.bin", kRW, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  const char text[] = "0123456789";
  DWORD put = 0, got = 0;
  ASSERT_TRUE(WriteFile(h, text, 10, &put, nullptr));
  EXPECT_EQ(put, 10u);
  EXPECT_EQ(SetFilePointer(h, 3, nullptr, FILE_BEGIN), 3u);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, 4, &got, nullptr));
  EXPECT_EQ(std::string(buf, got), "3456");
  // The file is 10 bytes long, so 2 before the end is offset 8, and one step back from there is 7.
  EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_END), 8u);
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_CURRENT), 7u);
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));  // short read at the end succeeds
  EXPECT_EQ(std::string(buf, got), "789");
  // At the end of the file a read still succeeds; zero bytes read is the only sign that there is
  // no more.
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &got, nullptr));
  EXPECT_EQ(got, 0u);
  // The position is 10, so moving back 20 would land at -10.
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  // Starts as a nonzero value to prove that GetFileSize writes the high half even when it is 0.
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(h, &high), 10u);
  EXPECT_EQ(high, 0u);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));
  // A handle is dead after its first close; closing it again fails and does no harm to the file.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(dir.Read("data.bin"), "0123456789");
}

TEST(Files, AccessRightsAreEnforcedPerHandle) {
  TempFolder dir;
  dir.Write("r.txt", "abc");
  HANDLE h = Open(dir / "r.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts at 7 to show that a refused write sets the count to 0.
  DWORD put = 7;
  EXPECT_FALSE(WriteFile(h, "x", 1, &put, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(put, 0u);
  CloseHandle(h);
  EXPECT_EQ(dir.Read("r.txt"), "abc");
}

TEST(Files, SharingModesBetweenHandles) {
  TempFolder dir;
  dir.Write("s.eqp", "keep me");
  // Open for writing without sharing: nobody else gets in, and a refused
  // CREATE_ALWAYS must not have truncated the file.
  HANDLE writer = Open(dir / "s.eqp", GENERIC_WRITE, 0, OPEN_EXISTING);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  // Both sides must agree: this open would share everything, but the writer already holding the
  // file shares nothing.
  EXPECT_EQ(Open(dir / "s.eqp", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(Open(dir / "s.eqp", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(dir.Read("s.eqp"), "keep me");
  // An open handle that does not share blocks deletion too.
  EXPECT_FALSE(DeleteFile((dir / "s.eqp").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(writer);

  // Readers that deny writing share with each other, not with a writer.
  HANDLE r1 = Open(dir / "s.eqp", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  HANDLE r2 = Open(dir / "s.eqp", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(r1, INVALID_HANDLE_VALUE);
  EXPECT_NE(r2, INVALID_HANDLE_VALUE);
  // The request is refused because r1 and r2 allow only reading; its own share mode would have let
  // them stay.
  EXPECT_EQ(Open(dir / "s.eqp", GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  CloseHandle(r1);
  CloseHandle(r2);
  // Opening without sharing works only once no other handle is left, so this also shows that both
  // closes gave up their claims.
  HANDLE w = Open(dir / "s.eqp", GENERIC_WRITE, 0, OPEN_EXISTING);
  EXPECT_NE(w, INVALID_HANDLE_VALUE);
  CloseHandle(w);
}

TEST(Files, CopyMoveDeleteAndFolders) {
  TempFolder dir;
  dir.Write("a.txt", "alpha");
  dir.Write("b.txt", "beta");
  std::string a = dir / "a.txt", b = dir / "b.txt", c = dir / "c.txt";

  // TRUE means fail if the target exists; FALSE, below, overwrites it.
  EXPECT_FALSE(CopyFile(a.c_str(), b.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFile(a.c_str(), b.c_str(), FALSE));
  EXPECT_EQ(dir.Read("b.txt"), "alpha");
  // Onto itself (spelled differently) the copy is refused and nothing is lost.
  EXPECT_FALSE(CopyFile(a.c_str(), (dir / "A.TXT").c_str(), FALSE));
  EXPECT_EQ(dir.Read("a.txt"), "alpha");

  // MoveFile has no such flag and never replaces an existing target.
  EXPECT_FALSE(MoveFile(a.c_str(), b.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(MoveFile(a.c_str(), c.c_str()));
  EXPECT_EQ(GetFileAttributes(a.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(dir.Read("c.txt"), "alpha");

  std::string sub = dir / "Sub";
  EXPECT_TRUE(CreateDirectory(sub.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectory(sub.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectory((dir / "no/such").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(GetFileAttributes((dir / "SUB").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(GetFileAttributes(c.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  // A folder is refused here with ERROR_ACCESS_DENIED; only RemoveDirectory takes it, and only
  // when it is empty.
  EXPECT_FALSE(DeleteFile(sub.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  dir.Write("Sub/inside", "x");
  EXPECT_FALSE(RemoveDirectory(sub.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  // Mixed slashes and different case still lead to Sub/inside, which leaves the folder empty for
  // the removal that follows.
  EXPECT_TRUE(DeleteFile((dir / "sub\\INSIDE").c_str()));
  EXPECT_TRUE(RemoveDirectory(sub.c_str()));
  EXPECT_TRUE(DeleteFile(c.c_str()));
  EXPECT_FALSE(DeleteFile(c.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(Files, SixteenBitCalls) {
  TempFolder dir;
  std::string path = dir / "w.wav";
  HFILE f = _lcreat(path.c_str(), 0);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_hwrite(f, "RIFF....WAVE", 12), 12);
  // Origin 0 counts from the start and 2 from the end. The four bytes written here replace the
  // dots, so the length stays 12.
  EXPECT_EQ(_llseek(f, 4, 0), 4);
  EXPECT_EQ(_hwrite(f, "\x04\x00\x00\x00", 4), 4);
  EXPECT_EQ(_llseek(f, 0, 2), 12);
  EXPECT_EQ(_lclose(f), 0);
  // The length is given because the expected data contains NUL bytes, at which a plain C string
  // would end.
  EXPECT_EQ(dir.Read("w.wav"), std::string("RIFF\x04\x00\x00\x00WAVE", 12));
  EXPECT_EQ(_lopen((dir / "none").c_str(), OF_READ), HFILE_ERROR);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);
}

// A handle object that supports writing alone. It collects the bytes in sent; since it does not
// override reading, ReadFile on its handle fails with ERROR_INVALID_FUNCTION.
struct FakePort : W32Object {
  std::string sent;
  BOOL Write(const void* buf, DWORD n, DWORD* put) override {
    sent.append(static_cast<const char*>(buf), n);
    *put = n;
    return TRUE;
  }
};
// Points at the object made by the latest COM7 open, so the test can look inside it; it is not
// used to reach the object once the handle is closed.
FakePort* lastPort = nullptr;

// Shows the three answers an opener can give: a handle for a device it opened,
// INVALID_HANDLE_VALUE with the last error set for one it knows but refuses, and nullptr for a
// name that is not its own.
HANDLE OpenFakePort(const char* name, DWORD, DWORD, DWORD) {
  if (strcmp(name, "COM7") == 0) return W32InsertObject(lastPort = new FakePort);
  if (strcmp(name, "COM8") == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  return nullptr;
}

TEST(Handles, DeviceOpenersAndObjectsWithoutReading) {
  W32RegisterDeviceOpener(OpenFakePort);
  HANDLE h = CreateFile("COM7", kRW, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(W32LookupObject(h), lastPort);
  DWORD n = 0;
  EXPECT_TRUE(WriteFile(h, "hi", 2, &n, nullptr));
  EXPECT_EQ(lastPort->sent, "hi");
  char buf[4];
  EXPECT_FALSE(ReadFile(h, buf, 4, &n, nullptr));  // the object does not read
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
  EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);  // not a file
  EXPECT_TRUE(CloseHandle(h));
  EXPECT_EQ(W32LookupObject(h), nullptr);

  // The error set by the opener must reach the caller of CreateFile unchanged.
  EXPECT_EQ(CreateFile("COM8", kRW, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(W32InsertObject(nullptr), nullptr);
}

}  // namespace
