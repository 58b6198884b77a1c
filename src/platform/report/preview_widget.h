#pragma once
// Page-by-page viewer of a laid-out report: zoom to the page width, the whole page or a
// percentage; first, prior, next and last page; keyboard scrolling that turns pages at the ends;
// printing through a replaceable handler (by default the print-dialog seam and the printer).

#include <QDialog>
#include <QScrollArea>
#include <functional>

#include "platform/report/page_model.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace nexor::report {

enum class ZoomMode { PageWidth, WholePage, Percent };

class PreviewWidget : public QScrollArea {
  Q_OBJECT

 public:
  explicit PreviewWidget(QWidget* parent = nullptr);

  void setDocument(Document document);
  const Document& document() const { return document_; }
  int pageCount() const { return static_cast<int>(document_.pages.size()); }
  // 1-based; 0 without pages.
  int currentPage() const { return page_; }
  // Numbers outside 1..pageCount go to the nearest page.
  void setPage(int page);
  void firstPage() { setPage(1); }
  void priorPage() { setPage(page_ - 1); }
  void nextPage() { setPage(page_ + 1); }
  void lastPage() { setPage(pageCount()); }

  ZoomMode zoomMode() const { return zoomMode_; }
  int zoomPercent() const { return zoomPercent_; }
  void setZoomMode(ZoomMode mode);
  void setZoomPercent(int percent);
  // Screen pixels per millimetre at the current zoom.
  double pixelsPerMm() const;
  // Space around the page, in pixels.
  int deadSpace() const { return deadSpace_; }

  // Returns false when the person cancelled.
  using PrintHandler = std::function<bool(const Document&)>;
  void setPrintHandler(PrintHandler handler) { printHandler_ = std::move(handler); }
  bool print();

  // The rendered image of the current page, as shown.
  QImage pageImage() const { return image_; }

 signals:
  void pageChanged(int page);
  void statusChanged(const QString& status);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void render();

  Document document_;
  int page_ = 0;
  ZoomMode zoomMode_ = ZoomMode::PageWidth;
  int zoomPercent_ = 100;
  int deadSpace_ = 30;
  QLabel* canvas_;
  QImage image_;
  PrintHandler printHandler_;
};

// A window with the viewer and its toolbar: navigation, page box, zoom list and print.
class PreviewDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PreviewDialog(Document document, QWidget* parent = nullptr);
  PreviewWidget& viewer() { return *viewer_; }
  // The zoom list's entries, in order.
  static QStringList zoomEntries();
  // Applies the zoom list entry by its text.
  void chooseZoom(const QString& entry);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  PreviewWidget* viewer_;
  QSpinBox* pageBox_;
  QComboBox* zoomBox_;
};

// Shows the document in a PreviewDialog through the modal seam and returns when it closes.
void showPreview(Document document, QWidget* parent = nullptr);

}  // namespace nexor::report
