#pragma once
// A laid-out report as a PDF file: vector text and lines, compressed streams, photos as JPEG.

#include <string>

#include "platform/report/page_model.h"

namespace nexor::report {

// Raises db::Error when the file cannot be written.
void writePdf(const Document& document, const std::string& path);

}  // namespace nexor::report
