// Printer DCs: page size and resolution from DEVMODE, pages written to a PDF file.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include <katesting/canvas.h>

namespace {

std::string ReadFile(const std::string& path) {
  std::string data;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  std::fclose(f);
  return data;
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST(Printing, DevModeGivesPageSizeOrientationAndResolution) {
  DEVMODE dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
  dm.dmPaperSize = DMPAPER_A4;
  dm.dmOrientation = DMORIENT_LANDSCAPE;
  dm.dmPrintQuality = 150;
  HDC dc = CreateDC(nullptr, "PDF", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 150);
  // The sheet, 297 x 210 mm at 150 dpi, and inside it the printable area: 4.2 mm (25 dots) off every edge.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 1754);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 1240);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 25);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 25);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1704);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1190);
  DeleteDC(dc);
  dm.dmOrientation = 3;
  EXPECT_EQ(CreateDC(nullptr, "PDF", nullptr, &dm), nullptr);
}

TEST(Printing, PagesBecomeImagesOfAPdfFile) {
  DEVMODE dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
  dm.dmPaperSize = DMPAPER_A5;
  dm.dmPrintQuality = 72;  // small pages keep the test quick
  HDC dc = CreateDC(nullptr, "PDF", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  std::string path = std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + "_doc.pdf";
  DOCINFO di{sizeof(DOCINFO), "Test document", path.c_str(), nullptr, 0};
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document yet
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    Rectangle(dc, 10, 10, 100, 100);
    W32Surface* s = W32SurfaceOfDC(dc);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(W32SurfaceWidth(s), GetDeviceCaps(dc, HORZRES));
    EXPECT_EQ(W32SurfacePixels(s)[10 * W32SurfaceStride(s) + 10], 0u);       // the pen
    EXPECT_EQ(W32SurfacePixels(s)[5 * W32SurfaceStride(s) + 5], 0xFFFFFFu);  // white paper
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  std::string pdf = ReadFile(path);
  ASSERT_GT(pdf.size(), 100u);
  EXPECT_EQ(pdf.compare(0, 8, "%PDF-1.4"), 0);
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  EXPECT_EQ(Count(pdf, "/Subtype /Image"), 2u);
  EXPECT_NE(pdf.find("/FlateDecode"), std::string::npos);
  EXPECT_NE(pdf.find("/MediaBox [0 0 420.000 595.000]"), std::string::npos);  // A5: 420 x 595 dots at 72 dpi
  // The image is the whole sheet, the printable area on it.
  EXPECT_NE(pdf.find("/Width 420 /Height 595"), std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  // The cross-reference table points at the objects.
  size_t xref = static_cast<size_t>(std::stol(pdf.substr(pdf.rfind("startxref") + 10)));
  ASSERT_EQ(pdf.compare(xref, 4, "xref"), 0);
  int objects = std::stoi(pdf.substr(xref + 7));
  EXPECT_EQ(objects, 9);  // free entry, catalog, page tree, three per page
  for (int id = 1; id < objects; ++id) {
    size_t at = static_cast<size_t>(std::stol(pdf.substr(xref + 7 + std::to_string(objects).size() + 1 + 20 * id)));
    std::string head = std::to_string(id) + " 0 obj";
    EXPECT_EQ(pdf.compare(at, head.size(), head), 0) << id;
  }
  std::remove(path.c_str());

  // AbortDoc leaves no file behind; a document without an output file goes to the
  // print folder under a name made safe from its title, or to the printer's output file.
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  std::string folder = std::string(::testing::TempDir()) + "/print" + std::to_string(getpid());
  mkdir(folder.c_str(), 0700);
  setenv("KA_PRINT_DIR", folder.c_str(), 1);
  DOCINFO nowhere{sizeof(DOCINFO), "../a/b c", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &nowhere), 0);
  EXPECT_GT(EndDoc(dc), 0);
  int files = 0;
  DIR* d = opendir(folder.c_str());
  for (dirent* e; d && (e = readdir(d));) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    ++files;
    EXPECT_EQ(n.rfind("___a_b_c-", 0), 0u) << n;
    EXPECT_EQ(n.substr(n.size() - 4), ".pdf");
    std::remove((folder + "/" + n).c_str());
  }
  if (d) closedir(d);
  EXPECT_EQ(files, 1);
  rmdir(folder.c_str());
  unsetenv("KA_PRINT_DIR");
  ASSERT_TRUE(W32SetPrinterOutput(dc, path.c_str()));
  EXPECT_GT(StartDoc(dc, &nowhere), 0);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_NE(ReadFile(path).find("/Count 0"), std::string::npos);
  std::remove(path.c_str());
  DeleteDC(dc);
}

// The last document begun is known with its file and what became of it: written
// whole, or not begun because its folder does not exist.
TEST(Printing, LastDocumentTellsItsFileAndOutcome) {
  DEVMODE dm{};
  dm.dmSize = sizeof dm;
  dm.dmFields = DM_PAPERSIZE | DM_PRINTQUALITY;
  dm.dmPaperSize = DMPAPER_A5;
  dm.dmPrintQuality = 72;
  HDC dc = CreateDC(nullptr, "PDF", nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  const std::string path = std::string(::testing::TempDir()) + "/last" + std::to_string(getpid()) + ".pdf";
  const std::string missing = std::string(::testing::TempDir()) + "/no-such-folder/last.pdf";
  DWORD before = 0, number = 0;
  W32LastPrintedDocument(nullptr, 0, &before);
  char file[512] = "";
  DOCINFO written{sizeof(DOCINFO), "doc", path.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(dc, &written), 0);
  EXPECT_EQ(W32LastPrintedDocument(file, sizeof file, &number), 0);  // not written yet
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_EQ(W32LastPrintedDocument(file, sizeof file, &number), 1);
  EXPECT_EQ(number, before + 1);
  EXPECT_EQ(file, path);
  DOCINFO nowhere{sizeof(DOCINFO), "doc", missing.c_str(), nullptr, 0};
  EXPECT_LE(StartDoc(dc, &nowhere), 0);
  EXPECT_EQ(W32LastPrintedDocument(file, sizeof file, &number), 0);
  EXPECT_EQ(number, before + 2);
  EXPECT_EQ(file, missing);
  std::remove(path.c_str());
  DeleteDC(dc);
}

}  // namespace
