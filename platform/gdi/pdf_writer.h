// A minimal PDF file writer: one page per image, each page an RGB image
// XObject compressed with Flate, scaled to the page.
#pragma once

#include "print_job.h"

namespace gdi {

bool PdfBegin(PrintJob& job);
bool PdfWritePage(PrintJob& job, const W32Surface& page, int dpiX, int dpiY);
bool PdfEnd(PrintJob& job);
void PdfAbort(PrintJob& job);

}  // namespace gdi
