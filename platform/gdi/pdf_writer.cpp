/*
 * Writes a print job as a PDF in which each page is a single compressed image covering the paper.
 * PdfBegin opens the file, PdfWritePage then appends one page per call, and PdfEnd adds the page
 * tree, catalog and cross-reference table and closes the file; PdfAbort closes it without them.
 * The calls share the PrintJob: its offsets are indexed by object number and its page list feeds
 * the page tree. A null file marks a job that is not open.
 */
#include "pdf_writer.h"

#include <zlib.h>

#include <algorithm>

#include <string>
#include <vector>

namespace gdi {

namespace {

// Objects 1 (catalog) and 2 (page tree) are written last; pages take 3, 4, 5 ...
int NewObject(PrintJob& job) {
  if (job.offsets.size() < 3) job.offsets.resize(3, 0);
  job.offsets.push_back(0);
  return static_cast<int>(job.offsets.size()) - 1;
}

void StartObject(PrintJob& job, int id) {
  // Take the position before printing the header, since the cross-reference entry must point at
  // the first byte of the object.
  job.offsets[static_cast<size_t>(id)] = std::ftell(job.file);
  std::fprintf(job.file, "%d 0 obj\n", id);
}

}  // namespace

bool PdfBegin(PrintJob& job) {
  // Binary mode matters: newline translation would corrupt the compressed data and shift the
  // recorded offsets.
  job.file = std::fopen(job.documentPath.c_str(), "wb");
  if (!job.file) return false;
  job.offsets.assign(3, 0);
  job.pageObjects.clear();
  job.pageCount = 0;
  std::fputs("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n", job.file);
  return std::ferror(job.file) == 0;
}

bool PdfWritePage(PrintJob& job, const W32Surface& page, SIZE paper, POINT offset, int dpiX, int dpiY) {
  if (!job.file) return false;
  size_t w = static_cast<size_t>(std::max<long>(paper.cx, 1)), h = static_cast<size_t>(std::max<long>(paper.cy, 1));
  // The sheet starts out white, so paper that the page surface does not reach, such as the margins
  // left by offset, stays white. Pixels that fall outside the paper are dropped below.
  std::vector<Bytef> rgb(w * h * 3, 0xFF);
  for (int y = 0; y < page.height; ++y) {
    const long sy = y + offset.y;
    if (sy < 0 || sy >= static_cast<long>(h)) continue;
    const uint32_t* px = page.pixels + static_cast<size_t>(y) * static_cast<size_t>(page.stride);
    for (int x = 0; x < page.width; ++x) {
      const long sx = x + offset.x;
      if (sx < 0 || sx >= static_cast<long>(w)) continue;
      Bytef* out = &rgb[(static_cast<size_t>(sy) * w + static_cast<size_t>(sx)) * 3];
      out[0] = static_cast<Bytef>(px[x] >> 16);
      out[1] = static_cast<Bytef>(px[x] >> 8);
      out[2] = static_cast<Bytef>(px[x]);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<Bytef> packed(packedSize);
  // compress2 replaces packedSize, first the worst case, with the actual length. It runs before
  // any object is reserved or written, so a failure leaves the job as it was.
  if (compress2(packed.data(), &packedSize, rgb.data(), static_cast<uLong>(rgb.size()), 6) != Z_OK) return false;
  // PDF measures in points, 72 to the inch: 4960 pixels at 600 dpi give 595.2. Both dpi values
  // must be nonzero.
  double pw = w * 72.0 / dpiX, ph = h * 72.0 / dpiY;
  int image = NewObject(job), content = NewObject(job), pageObj = NewObject(job);
  StartObject(job, image);
  std::fprintf(job.file,
               "<< /Type /XObject /Subtype /Image /Width %zu /Height %zu /ColorSpace /DeviceRGB "
               "/BitsPerComponent 8 /Filter /FlateDecode /Length %lu >>\nstream\n",
               w, h, static_cast<unsigned long>(packedSize));
  std::fwrite(packed.data(), 1, packedSize, job.file);
  std::fputs("\nendstream\nendobj\n", job.file);
  char ops[128];
  // An image is drawn into a unit square, so the matrix scales it to the page size. The length n
  // becomes the stream's /Length and must match the bytes of ops exactly.
  int n = std::snprintf(ops, sizeof ops, "q %.3f 0 0 %.3f 0 0 cm /Im0 Do Q\n", pw, ph);
  StartObject(job, content);
  std::fprintf(job.file, "<< /Length %d >>\nstream\n%sendstream\nendobj\n", n, ops);
  StartObject(job, pageObj);
  std::fprintf(job.file,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.3f %.3f] /Contents %d 0 R "
               "/Resources << /XObject << /Im0 %d 0 R >> >> >>\nendobj\n",
               pw, ph, content, image);
  job.pageObjects.push_back(pageObj);
  ++job.pageCount;
  return std::ferror(job.file) == 0;
}

// The page tree can be written only now, because /Kids needs the numbers of all the pages.
bool PdfEnd(PrintJob& job) {
  if (!job.file) return false;
  StartObject(job, 2);
  std::fputs("<< /Type /Pages /Kids [", job.file);
  for (int id : job.pageObjects) std::fprintf(job.file, " %d 0 R", id);
  std::fprintf(job.file, " ] /Count %d >>\nendobj\n", job.pageCount);
  StartObject(job, 1);
  std::fputs("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n", job.file);
  long xref = std::ftell(job.file);
  std::fprintf(job.file, "xref\n0 %zu\n0000000000 65535 f \n", job.offsets.size());
  // Entries have a fixed length of 20 bytes, including the blank before the newline, as readers
  // locate them by multiplication. One page makes 6 slots, so objects 1 to 5 are listed.
  for (size_t i = 1; i < job.offsets.size(); ++i) std::fprintf(job.file, "%010ld 00000 n \n", job.offsets[i]);
  std::fprintf(job.file, "trailer\n<< /Size %zu /Root 1 0 R >>\nstartxref\n%ld\n%%%%EOF\n", job.offsets.size(), xref);
  bool ok = std::ferror(job.file) == 0;
  // fclose stands first so that the file is closed even after an earlier error; it also flushes,
  // so a failure there means lost output.
  ok = std::fclose(job.file) == 0 && ok;
  job.file = nullptr;
  return ok;
}

// Leaves the unfinished file on disk. Clearing the pointer makes a second call do nothing.
void PdfAbort(PrintJob& job) {
  if (job.file) std::fclose(job.file);
  job.file = nullptr;
}

}  // namespace gdi
