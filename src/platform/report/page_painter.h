#pragma once
// Painting a laid-out page on any device: a widget's image, a printer, a PDF file. Coordinates
// are the model's millimetres scaled by the device's pixels per millimetre; font sizes in points
// follow the device's own resolution, so text keeps its size at every zoom.

#include <QImage>

#include "platform/report/page_model.h"

class QPainter;

namespace nexor::report {

void paintPage(QPainter& painter, const Page& page, double pixelsPerMm);

// The page on white, at `pixelsPerMm`, as the preview shows it.
QImage renderPage(const Document& document, int pageIndex, double pixelsPerMm);

// Height in mm that `text` takes in `style` within `widthMm`, wrapping when the style wraps.
double textHeight(const std::string& text, const TextStyle& style, double widthMm);

}  // namespace nexor::report
