#pragma once
// A banded report fed by a dataset: title, page header, column header, group headers and
// footers, detail, summary and page footer bands holding texts, fields, computed texts, sums,
// page numbers, lines, rectangles, images and sub-reports. layout() runs the dataset once and
// yields the pages, which the preview shows and the printer and the PDF writer paint.

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/report/page_model.h"

namespace nexor::report {

class Report;

// What a computed text sees while its band is laid out.
struct ReportContext {
  const Report& report;
  db::Dataset* dataset;  // the band's report's dataset, on the row being printed; may be null
  int pageNumber;        // 1-based
  db::DateTime printedAt;
};

struct ReportElement {
  enum class Source { Fixed, Field, Computed, PageNumber, Sum, Count };

  ElementKind kind = ElementKind::Text;
  Source source = Source::Fixed;
  std::string name;
  QRectF rect;  // mm within the band; a line runs from topLeft to bottomRight
  TextStyle style;
  QColor pen = Qt::black;
  double penWidth = 0.2;
  QColor fill;
  bool visible = true;
  // Fixed: the text. PageNumber: the pattern with {page} and {pages}.
  std::string text;
  // Field and Sum: the dataset field; an image's blob field.
  std::string field;
  // Overrides the field's display format: a formatFloat mask for numbers, a formatDateTime mask
  // for dates. Sums use it too.
  std::string format;
  std::function<std::string(const ReportContext&)> compute;
  // The band grows so that the whole text fits, word-wrapped in the element's width.
  bool stretch = false;
  // Images: encoded bytes, else a file read at layout time (a missing file leaves it empty).
  QByteArray image;
  std::string imageFile;
  bool keepAspect = false;

  ReportElement& named(std::string n) {
    name = std::move(n);
    return *this;
  }
  ReportElement& bold(bool on = true) {
    style.bold = on;
    return *this;
  }
  ReportElement& size(double points) {
    style.pointSize = points;
    return *this;
  }
  ReportElement& align(HAlign a) {
    style.align = a;
    return *this;
  }
  ReportElement& stretching() {
    stretch = true;
    style.wordWrap = true;
    return *this;
  }
};

struct Band;

// Passed to a band's beforePrint: the hook may change the band itself (texts, colours,
// visibility), skip this printing, or ask for a new page before it.
struct BandEvent {
  Band& band;
  const ReportContext& context;
  bool print = true;
  bool newPageBefore = false;
};

struct Band {
  std::string name;
  double height = 0;  // mm
  bool visible = true;
  QColor background;  // invalid: none
  std::vector<ReportElement> elements;
  // Run after the band prints, in the same page flow (items of an order under its header).
  std::vector<Report*> subReports;
  std::function<void(BandEvent&)> beforePrint;

  ReportElement& addText(QRectF rect, std::string text);
  ReportElement& addField(QRectF rect, std::string field, std::string format = {});
  ReportElement& addComputed(QRectF rect, std::function<std::string(const ReportContext&)> compute);
  ReportElement& addPageNumber(QRectF rect, std::string pattern = "Página {page} de {pages}");
  // Of the rows printed since the enclosing group started (a group footer), since the page
  // started (the page footer), or of the whole report (the summary).
  ReportElement& addSum(QRectF rect, std::string field, std::string format = {});
  ReportElement& addCount(QRectF rect, std::string format = {});
  ReportElement& addLine(QPointF from, QPointF to, double width = 0.2);
  ReportElement& addRectangle(QRectF rect, QColor fill = {});
  ReportElement& addImage(QRectF rect, QByteArray bytes);
  ReportElement& addImageFile(QRectF rect, std::string path);
  ReportElement& addImageField(QRectF rect, std::string blobField);
  void addSubReport(Report& report) { subReports.push_back(&report); }

  ReportElement* find(std::string_view elementName);
};

struct Group {
  // The group breaks when this changes from one row to the next; by default the value of `field`.
  std::string field;
  std::function<db::Value(const db::Dataset&, int row)> key;
  Band header, footer;
  // Every occurrence after the first starts a new page.
  bool newPage = false;
};

class Report {
 public:
  std::string title;
  PageSetup page;
  db::Dataset* dataset = nullptr;
  // Pages are produced also without rows: headers, summary and footer.
  bool printWhenEmpty = true;
  // The issue time computed texts see; the clock's time when not set.
  std::optional<db::DateTime> printedAt;

  Band pageHeader, titleBand, columnHeader, detail, summary, pageFooter;

  // Outer groups first.
  Group& addGroup(std::string field);
  Group& addGroup(std::function<db::Value(const db::Dataset&, int row)> key);
  std::deque<Group>& groups() { return groups_; }

  // Before the run starts (a logo to load once, counters to reset); for a sub-report, before
  // each of its runs (the detail dataset to reopen for the master row).
  std::function<void(Report&)> beforePrint;
  // After a new page started and before its header prints.
  std::function<void(int pageNumber)> onNewPage;

  // Runs the dataset from its first row and returns the pages. The dataset's cursor returns to
  // the row it was on.
  Document layout();

 private:
  std::deque<Group> groups_;
};

}  // namespace nexor::report
