#include "platform/report/page_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace nexor::report {

namespace {

QFont fontOf(const TextStyle& style) {
  QFont font(QString::fromStdString(style.family));
  font.setPointSizeF(style.pointSize);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  font.setUnderline(style.underline);
  return font;
}

int textFlags(const TextStyle& style) {
  int flags = Qt::AlignTop;
  switch (style.align) {
    case HAlign::Left:
      flags |= Qt::AlignLeft;
      break;
    case HAlign::Center:
      flags |= Qt::AlignHCenter;
      break;
    case HAlign::Right:
      flags |= Qt::AlignRight;
      break;
  }
  if (style.wordWrap) flags |= Qt::TextWordWrap;
  return flags;
}

QRectF scaled(const QRectF& mm, double k) { return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k); }

}  // namespace

void paintPage(QPainter& painter, const Page& page, double k) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const PageElement& e : page.elements) {
    QRectF r = scaled(e.rect, k);
    QPen pen = e.pen.isValid() ? QPen(e.pen, std::max(e.penWidth * k, 1.0)) : QPen(Qt::NoPen);
    switch (e.kind) {
      case ElementKind::Text:
        if (e.fill.isValid()) painter.fillRect(r, e.fill);
        painter.setFont(fontOf(e.style));
        painter.setPen(e.style.color);
        painter.drawText(r, textFlags(e.style), QString::fromStdString(e.text));
        break;
      case ElementKind::Line:
        painter.setPen(pen);
        painter.drawLine(r.topLeft(), r.bottomRight());
        break;
      case ElementKind::Rectangle:
        painter.setPen(pen);
        painter.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(r);
        break;
      case ElementKind::Image: {
        QImage image = QImage::fromData(e.image);
        if (image.isNull()) break;
        QRectF target = r;
        if (e.keepAspect) {
          QSizeF s = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
          target = QRectF(r.topLeft(), s);
        }
        painter.drawImage(target, image);
        break;
      }
    }
  }
  painter.restore();
}

QImage renderPage(const Document& document, int pageIndex, double pixelsPerMm) {
  QSizeF mm = document.setup.size();
  QImage image(qRound(mm.width() * pixelsPerMm), qRound(mm.height() * pixelsPerMm), QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(pixelsPerMm * 1000));
  image.setDotsPerMeterY(qRound(pixelsPerMm * 1000));
  image.fill(Qt::white);
  if (pageIndex >= 0 && pageIndex < static_cast<int>(document.pages.size())) {
    QPainter painter(&image);
    paintPage(painter, document.pages[pageIndex], pixelsPerMm);
  }
  return image;
}

double textHeight(const std::string& text, const TextStyle& style, double widthMm) {
  // Measured on a fine reference raster so the result does not depend on the screen.
  constexpr double kPixelsPerMm = 600 / 25.4;
  static QImage reference = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(kPixelsPerMm * 1000));
    image.setDotsPerMeterY(qRound(kPixelsPerMm * 1000));
    return image;
  }();
  QFontMetricsF metrics(fontOf(style), &reference);
  QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthMm * kPixelsPerMm, 1e7), textFlags(style),
                                       text.empty() ? QStringLiteral(" ") : QString::fromStdString(text));
  return bounds.height() / kPixelsPerMm;
}

}  // namespace nexor::report
