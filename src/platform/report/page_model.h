#pragma once
// A report laid out into pages: per page, positioned elements with their final texts. The
// preview, the printer and the PDF writer all paint this same model.

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <string>
#include <string_view>
#include <vector>

namespace nexor::report {

enum class Orientation { Portrait, Landscape };

// Millimetres.
struct Margins {
  double left = 10, top = 10, right = 10, bottom = 10;
};

struct PageSetup {
  QSizeF paper{210, 297};  // width and height of the sheet held upright, in mm (A4)
  Orientation orientation = Orientation::Portrait;
  Margins margins;

  // The sheet as printed, turned for landscape.
  QSizeF size() const;
  // The area inside the margins.
  QRectF printable() const;
};

enum class HAlign { Left, Center, Right };

struct TextStyle {
  std::string family = "Arial";
  double pointSize = 10;
  bool bold = false, italic = false, underline = false;
  QColor color = Qt::black;
  HAlign align = HAlign::Left;
  bool wordWrap = false;
};

enum class ElementKind { Text, Line, Rectangle, Image };

struct PageElement {
  ElementKind kind = ElementKind::Text;
  QRectF rect;  // mm from the sheet's top-left corner; a line runs from topLeft to bottomRight
  std::string name;
  std::string text;
  TextStyle style;
  QColor pen = Qt::black;  // invalid: no outline
  double penWidth = 0.2;   // mm
  QColor fill;             // invalid: no fill
  QByteArray image;        // an encoded JPEG or PNG
  bool keepAspect = false;
};

struct Page {
  std::vector<PageElement> elements;
  // The first element of that name; nullptr when there is none.
  const PageElement* find(std::string_view name) const;
  std::vector<const PageElement*> findAll(std::string_view name) const;
};

struct Document {
  std::string title;
  PageSetup setup;
  std::vector<Page> pages;
};

}  // namespace nexor::report
