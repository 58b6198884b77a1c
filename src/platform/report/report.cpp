#include "platform/report/report.h"

#include <QFile>
#include <map>

#include "platform/db/datetime.h"
#include "platform/db/format.h"
#include "platform/report/page_painter.h"

namespace nexor::report {

namespace {

ReportElement& added(std::vector<ReportElement>& elements, ElementKind kind, ReportElement::Source source,
                     QRectF rect) {
  ReportElement& e = elements.emplace_back();
  e.kind = kind;
  e.source = source;
  e.rect = rect;
  return e;
}

}  // namespace

ReportElement& Band::addText(QRectF rect, std::string text) {
  ReportElement& e = added(elements, ElementKind::Text, ReportElement::Source::Fixed, rect);
  e.text = std::move(text);
  return e;
}

ReportElement& Band::addField(QRectF rect, std::string field, std::string format) {
  ReportElement& e = added(elements, ElementKind::Text, ReportElement::Source::Field, rect);
  e.name = field;
  e.field = std::move(field);
  e.format = std::move(format);
  return e;
}

ReportElement& Band::addComputed(QRectF rect, std::function<std::string(const ReportContext&)> compute) {
  ReportElement& e = added(elements, ElementKind::Text, ReportElement::Source::Computed, rect);
  e.compute = std::move(compute);
  return e;
}

ReportElement& Band::addPageNumber(QRectF rect, std::string pattern) {
  ReportElement& e = added(elements, ElementKind::Text, ReportElement::Source::PageNumber, rect);
  e.text = std::move(pattern);
  return e;
}

ReportElement& Band::addSum(QRectF rect, std::string field, std::string format) {
  ReportElement& e = added(elements, ElementKind::Text, ReportElement::Source::Sum, rect);
  e.field = std::move(field);
  e.format = std::move(format);
  return e;
}

ReportElement& Band::addCount(QRectF rect, std::string format) {
  ReportElement& e = added(elements, ElementKind::Text, ReportElement::Source::Count, rect);
  e.format = std::move(format);
  return e;
}

ReportElement& Band::addLine(QPointF from, QPointF to, double width) {
  ReportElement& e = added(elements, ElementKind::Line, ReportElement::Source::Fixed, QRectF(from, to));
  e.penWidth = width;
  return e;
}

ReportElement& Band::addRectangle(QRectF rect, QColor fill) {
  ReportElement& e = added(elements, ElementKind::Rectangle, ReportElement::Source::Fixed, rect);
  e.fill = fill;
  return e;
}

ReportElement& Band::addImage(QRectF rect, QByteArray bytes) {
  ReportElement& e = added(elements, ElementKind::Image, ReportElement::Source::Fixed, rect);
  e.image = std::move(bytes);
  return e;
}

ReportElement& Band::addImageFile(QRectF rect, std::string path) {
  ReportElement& e = added(elements, ElementKind::Image, ReportElement::Source::Fixed, rect);
  e.imageFile = std::move(path);
  return e;
}

ReportElement& Band::addImageField(QRectF rect, std::string blobField) {
  ReportElement& e = added(elements, ElementKind::Image, ReportElement::Source::Field, rect);
  e.name = blobField;
  e.field = std::move(blobField);
  return e;
}

ReportElement* Band::find(std::string_view elementName) {
  for (auto& e : elements)
    if (e.name == elementName) return &e;
  return nullptr;
}

Group& Report::addGroup(std::string field) {
  Group& g = groups_.emplace_back();
  g.field = std::move(field);
  return g;
}

Group& Report::addGroup(std::function<db::Value(const db::Dataset&, int row)> key) {
  Group& g = groups_.emplace_back();
  g.key = std::move(key);
  return g;
}

namespace {

std::string formatted(const std::string& mask, const db::Value& value, const db::Field* field) {
  if (value.isNull()) return {};
  if (mask.empty()) return field ? field->displayTextOf(value) : db::floatToStr(value.toFloat());
  if (value.type() == db::ValueType::DateTime) return db::formatDateTime(mask, value.toDateTime());
  if (value.isNumber()) return db::formatFloat(mask, value.toFloat());
  return field ? field->displayTextOf(value) : value.toText();
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

struct Accumulator {
  double total = 0;
  long count = 0;
};

// The cursor goes back where it was however the run ends.
class CursorKeeper {
 public:
  explicit CursorKeeper(db::Dataset* ds) : ds_(ds) {
    if (ds_ && ds_->active() && !ds_->isEmpty()) mark_ = ds_->bookmark();
  }
  ~CursorKeeper() {
    try {
      if (!mark_.empty() && ds_->active() && ds_->bookmarkValid(mark_)) ds_->gotoBookmark(mark_);
    } catch (...) {
      // A failing scroll handler must not replace the error that ended the run, if any.
    }
  }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  db::Dataset* ds_;
  db::Bookmark mark_;
};

class Engine {
 public:
  explicit Engine(Report& top) : top_(top) {}

  Document run() {
    printedAt_ = top_.printedAt.value_or(db::localNow());
    doc_.title = top_.title;
    doc_.setup = top_.page;
    if (top_.beforePrint) top_.beforePrint(top_);
    openIfClosed(top_.dataset);
    if (!hasRows(top_.dataset) && !top_.printWhenEmpty) return doc_;
    repeating_.push_back({&top_.columnHeader, &top_});
    startPage();
    runBody(top_, true);
    endPage();
    for (const PageNumberRef& ref : pageNumbers_) {
      std::string text = ref.pattern;
      replaceAll(text, "{page}", std::to_string(ref.page + 1));
      replaceAll(text, "{pages}", std::to_string(doc_.pages.size()));
      doc_.pages[ref.page].elements[ref.element].text = text;
    }
    return std::move(doc_);
  }

 private:
  struct PageNumberRef {
    std::size_t page, element;
    std::string pattern;
  };
  struct Placed {
    std::vector<PageElement> elements;
    std::vector<std::string> patterns;  // page-number pattern per element, empty for others
    double height = 0;
  };

  static void openIfClosed(db::Dataset* ds) {
    if (ds && !ds->active()) ds->open();
  }
  static bool hasRows(db::Dataset* ds) { return ds && ds->active() && !ds->isEmpty(); }

  int pageNumber() const { return static_cast<int>(doc_.pages.size()); }

  void startPage() {
    doc_.pages.emplace_back();
    if (top_.onNewPage) top_.onNewPage(pageNumber());
    QRectF area = top_.page.printable();
    y_ = area.top();
    bottom_ = area.bottom() - (top_.pageFooter.visible ? top_.pageFooter.height : 0);
    pageHasBody_ = false;
    resetSums(top_.pageFooter);
    place(top_.pageHeader, top_, true);
    if (pageNumber() == 1) place(top_.titleBand, top_, true);
    for (auto& [band, owner] : repeating_) place(*band, *owner, true);
  }

  void endPage() {
    if (!top_.pageFooter.visible) return;
    y_ = top_.page.printable().bottom() - top_.pageFooter.height;
    place(top_.pageFooter, top_, true);
  }

  void breakPage() {
    endPage();
    startPage();
  }

  void resetSums(const Band& band) {
    for (const auto& e : band.elements) sums_.erase(&e);
  }

  void accumulate(Report& r) {
    auto feed = [&](const Band& band) {
      for (const auto& e : band.elements) {
        if (e.source == ReportElement::Source::Count) ++sums_[&e].count;
        if (e.source != ReportElement::Source::Sum) continue;
        db::Value v = r.dataset->fieldByName(e.field).value();
        Accumulator& a = sums_[&e];
        if (!v.isNull()) a.total += v.toFloat();
        ++a.count;
      }
    };
    for (const auto& g : r.groups()) feed(g.footer);
    feed(r.summary);
    if (&r == &top_) feed(top_.pageFooter);
  }

  QByteArray imageOf(const ReportElement& e, db::Dataset* ds) {
    if (!e.image.isEmpty()) return e.image;
    if (!e.imageFile.empty()) {
      QFile file(QString::fromStdString(e.imageFile));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    if (e.source == ReportElement::Source::Field && ds && !e.field.empty()) {
      db::Value v = ds->fieldByName(e.field).value();
      if (v.type() == db::ValueType::Blob) {
        const db::Blob& b = v.toBlob();
        return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
      }
    }
    return {};
  }

  Placed resolve(Band& band, Report& owner) {
    Placed out;
    out.height = band.height;
    ReportContext ctx{owner, owner.dataset, pageNumber(), printedAt_};
    db::Dataset* ds = owner.dataset;
    for (const ReportElement& e : band.elements) {
      if (!e.visible) continue;
      PageElement p;
      p.kind = e.kind;
      p.rect = e.rect;
      p.name = e.name;
      p.style = e.style;
      p.pen = e.pen;
      p.penWidth = e.penWidth;
      p.fill = e.fill;
      p.keepAspect = e.keepAspect;
      std::string pattern;
      if (e.kind == ElementKind::Image) {
        p.image = imageOf(e, ds);
      } else if (e.kind == ElementKind::Text) {
        switch (e.source) {
          case ReportElement::Source::Fixed:
            p.text = e.text;
            break;
          case ReportElement::Source::Field:
            if (ds && ds->active()) {
              const db::Field& f = ds->fieldByName(e.field);
              p.text = e.format.empty() ? f.displayText() : formatted(e.format, f.value(), &f);
            }
            break;
          case ReportElement::Source::Computed:
            p.text = e.compute ? e.compute(ctx) : std::string();
            break;
          case ReportElement::Source::PageNumber:
            pattern = e.text;
            p.text = e.text;
            break;
          case ReportElement::Source::Sum: {
            const db::Field* f = ds ? ds->findField(e.field) : nullptr;
            auto it = sums_.find(&e);
            p.text = formatted(e.format, db::Value(it == sums_.end() ? 0.0 : it->second.total), f);
            break;
          }
          case ReportElement::Source::Count: {
            auto it = sums_.find(&e);
            p.text = formatted(e.format, db::Value(it == sums_.end() ? 0.0 : double(it->second.count)), nullptr);
            break;
          }
        }
        if (e.stretch) {
          double needed = textHeight(p.text, p.style, p.rect.width());
          if (needed > p.rect.height()) p.rect.setHeight(needed);
          out.height = std::max(out.height, p.rect.bottom());
        }
      }
      out.elements.push_back(std::move(p));
      out.patterns.push_back(std::move(pattern));
    }
    if (band.background.isValid()) {
      PageElement bg;
      bg.kind = ElementKind::Rectangle;
      bg.name = band.name;
      bg.rect = QRectF(0, 0, top_.page.printable().width(), out.height);
      bg.pen = QColor();
      bg.fill = band.background;
      out.elements.insert(out.elements.begin(), std::move(bg));
      out.patterns.insert(out.patterns.begin(), std::string());
    }
    return out;
  }

  void place(Band& band, Report& owner, bool pageBand = false) {
    if (!band.visible) return;
    ReportContext ctx{owner, owner.dataset, pageNumber(), printedAt_};
    BandEvent event{band, ctx};
    if (band.beforePrint) band.beforePrint(event);
    if (!event.print || !band.visible) return;
    Placed placed = resolve(band, owner);
    if (!pageBand) {
      bool overflows = y_ + placed.height > bottom_ + 1e-6;
      if (pageHasBody_ && (event.newPageBefore || overflows)) {
        breakPage();
        placed = resolve(band, owner);  // page numbers and computed texts of the new page
      }
    }
    Page& page = doc_.pages.back();
    double left = top_.page.printable().left();
    for (std::size_t i = 0; i < placed.elements.size(); ++i) {
      PageElement& p = placed.elements[i];
      p.rect.translate(left, y_);
      if (!placed.patterns[i].empty())
        pageNumbers_.push_back({doc_.pages.size() - 1, page.elements.size(), placed.patterns[i]});
      page.elements.push_back(std::move(p));
    }
    y_ += placed.height;
    if (!pageBand && (placed.height > 0 || !placed.elements.empty())) pageHasBody_ = true;
    for (Report* child : band.subReports) runBody(*child, false);
  }

  db::Value keyOf(const Group& g, const db::Dataset& ds, int row) {
    if (g.key) return g.key(ds, row);
    return ds.valueAt(row, ds.fieldByName(g.field));
  }

  void runBody(Report& r, bool top) {
    if (!top) {
      if (r.beforePrint) r.beforePrint(r);
      openIfClosed(r.dataset);
    }
    db::Dataset* ds = r.dataset;
    bool any = hasRows(ds);
    if (!top && !any && !r.printWhenEmpty) return;
    resetSums(r.summary);
    CursorKeeper keeper(ds);
    if (!top) {
      place(r.titleBand, r);
      place(r.columnHeader, r);
      repeating_.push_back({&r.columnHeader, &r});
    }
    auto& groups = r.groups();
    int levels = static_cast<int>(groups.size());
    std::vector<int> occurrences(groups.size(), 0);
    if (any) {
      ds->first();
      int openFrom = 0;
      while (!ds->eof()) {
        int row = ds->currentRow();
        for (int g = openFrom; g < levels; ++g) {
          Group& group = groups[static_cast<std::size_t>(g)];
          if (group.newPage && occurrences[static_cast<std::size_t>(g)] > 0 && pageHasBody_) breakPage();
          ++occurrences[static_cast<std::size_t>(g)];
          resetSums(group.footer);
          place(group.header, r);
        }
        place(r.detail, r);
        // After the detail found its page, so a row that opens a page counts in that page's footer.
        accumulate(r);
        int next = row + 1;
        int changed = 0;
        if (next < ds->recordCount()) {
          changed = levels;
          for (int g = 0; g < levels; ++g) {
            const Group& group = groups[static_cast<std::size_t>(g)];
            if (!(keyOf(group, *ds, row) == keyOf(group, *ds, next))) {
              changed = g;
              break;
            }
          }
        }
        for (int g = levels - 1; g >= changed; --g) place(groups[static_cast<std::size_t>(g)].footer, r);
        ds->next();
        openFrom = changed;
      }
    }
    place(r.summary, r);
    if (!top) repeating_.pop_back();
  }

  Report& top_;
  Document doc_;
  db::DateTime printedAt_;
  double y_ = 0, bottom_ = 0;
  bool pageHasBody_ = false;
  std::vector<std::pair<Band*, Report*>> repeating_;
  std::vector<PageNumberRef> pageNumbers_;
  std::map<const ReportElement*, Accumulator> sums_;
};

}  // namespace

Document Report::layout() { return Engine(*this).run(); }

}  // namespace nexor::report
