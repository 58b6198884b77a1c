#include "platform/report/preview_widget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/report/page_painter.h"
#include "platform/report/printing.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

namespace nexor::report {

PreviewWidget::PreviewWidget(QWidget* parent) : QScrollArea(parent), canvas_(new QLabel) {
  setObjectName(QStringLiteral("viewer"));
  canvas_->setAlignment(Qt::AlignCenter);
  canvas_->setBackgroundRole(QPalette::Dark);
  setBackgroundRole(QPalette::Dark);
  setAlignment(Qt::AlignCenter);
  setWidget(canvas_);
  setWidgetResizable(false);
  setFocusPolicy(Qt::StrongFocus);
  printHandler_ = [](const Document& d) { return printWithDialog(d).has_value(); };
}

void PreviewWidget::setDocument(Document document) {
  document_ = std::move(document);
  page_ = document_.pages.empty() ? 0 : 1;
  render();
  emit pageChanged(page_);
}

void PreviewWidget::setPage(int page) {
  if (pageCount() == 0) return;
  page = std::clamp(page, 1, pageCount());
  if (page == page_) return;
  page_ = page;
  render();
  emit pageChanged(page_);
}

void PreviewWidget::setZoomMode(ZoomMode mode) {
  zoomMode_ = mode;
  render();
}

void PreviewWidget::setZoomPercent(int percent) {
  zoomPercent_ = std::clamp(percent, 1, 1000);
  zoomMode_ = ZoomMode::Percent;
  render();
}

double PreviewWidget::pixelsPerMm() const {
  QSizeF mm = document_.setup.size();
  QSize room = viewport()->size() - QSize(2 * deadSpace_, 2 * deadSpace_);
  switch (zoomMode_) {
    case ZoomMode::PageWidth:
      return std::max(1, room.width()) / mm.width();
    case ZoomMode::WholePage:
      return std::min(std::max(1, room.width()) / mm.width(), std::max(1, room.height()) / mm.height());
    case ZoomMode::Percent:
      break;
  }
  return logicalDpiX() / 25.4 * zoomPercent_ / 100.0;
}

void PreviewWidget::render() {
  double k = pixelsPerMm();
  image_ = renderPage(document_, page_ - 1, k);
  QPixmap pixmap = QPixmap::fromImage(image_);
  canvas_->setPixmap(pixmap);
  canvas_->resize(pixmap.size() + QSize(2 * deadSpace_, 2 * deadSpace_));
  emit statusChanged(pageCount() ? tr("Página %1 de %2").arg(page_).arg(pageCount()) : QString());
}

bool PreviewWidget::print() { return printHandler_ && printHandler_(document_); }

void PreviewWidget::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  if (zoomMode_ != ZoomMode::Percent) render();
}

void PreviewWidget::keyPressEvent(QKeyEvent* event) {
  QScrollBar* v = verticalScrollBar();
  bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_PageDown:
      if (v->value() < v->maximum()) {
        v->setValue(v->value() + 10 * v->singleStep());
      } else if (page_ < pageCount()) {
        nextPage();
        v->setValue(v->minimum());
      }
      return;
    case Qt::Key_PageUp:
      if (v->value() > v->minimum()) {
        v->setValue(v->value() - 10 * v->singleStep());
      } else if (page_ > 1) {
        priorPage();
        v->setValue(v->maximum());
      }
      return;
    case Qt::Key_Home:
      if (ctrl)
        firstPage();
      else
        v->setValue(v->minimum());
      return;
    case Qt::Key_End:
      if (ctrl)
        lastPage();
      else
        v->setValue(v->maximum());
      return;
    default:
      QScrollArea::keyPressEvent(event);
  }
}

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setToolTip(hint);
  return b;
}

}  // namespace

QStringList PreviewDialog::zoomEntries() {
  return {QStringLiteral("Largura da Página"),
          QStringLiteral("Página Inteira"),
          QStringLiteral("Tamanho Normal"),
          QStringLiteral("10%"),
          QStringLiteral("25%"),
          QStringLiteral("50%"),
          QStringLiteral("75%"),
          QStringLiteral("100%"),
          QStringLiteral("150%")};
}

PreviewDialog::PreviewDialog(Document document, QWidget* parent)
    : QDialog(parent), viewer_(new PreviewWidget(this)), pageBox_(new QSpinBox(this)), zoomBox_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Visualização"));
  auto* bar = new QHBoxLayout;
  auto* close = toolButton(this, "close", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
  auto* print = toolButton(this, "print", QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
  auto* first = toolButton(this, "firstPage", QStringLiteral("|<"), QStringLiteral("Primeira página"));
  auto* prior = toolButton(this, "priorPage", QStringLiteral("<"), QStringLiteral("Página anterior"));
  auto* next = toolButton(this, "nextPage", QStringLiteral(">"), QStringLiteral("Próxima página"));
  auto* last = toolButton(this, "lastPage", QStringLiteral(">|"), QStringLiteral("Última página"));
  pageBox_->setObjectName(QStringLiteral("pageBox"));
  pageBox_->setToolTip(QStringLiteral("Ir para a página ..."));
  pageBox_->setAlignment(Qt::AlignCenter);
  zoomBox_->setObjectName(QStringLiteral("zoom"));
  zoomBox_->addItems(zoomEntries());
  for (QWidget* w : std::initializer_list<QWidget*>{close, print, first, prior, next, last}) bar->addWidget(w);
  bar->addWidget(new QLabel(QStringLiteral("Paginação"), this));
  bar->addWidget(pageBox_);
  bar->addWidget(new QLabel(QStringLiteral("Zoom"), this));
  bar->addWidget(zoomBox_);
  bar->addStretch();
  auto* status = new QLabel(this);
  status->setObjectName(QStringLiteral("status"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(viewer_, 1);
  layout->addWidget(status);

  connect(close, &QToolButton::clicked, this, &QDialog::reject);
  // A printer that fails is told to the person; nothing may escape into the event loop.
  connect(print, &QToolButton::clicked, viewer_, [this] {
    try {
      viewer_->print();
    } catch (const std::exception& e) {
      ui::messageDlg(e.what(), ui::MessageKind::Error, ui::buttons::Ok);
    }
  });
  connect(first, &QToolButton::clicked, viewer_, &PreviewWidget::firstPage);
  connect(prior, &QToolButton::clicked, viewer_, &PreviewWidget::priorPage);
  connect(next, &QToolButton::clicked, viewer_, &PreviewWidget::nextPage);
  connect(last, &QToolButton::clicked, viewer_, &PreviewWidget::lastPage);
  connect(viewer_, &PreviewWidget::pageChanged, pageBox_, [this](int page) {
    QSignalBlocker block(pageBox_);
    pageBox_->setValue(page);
  });
  connect(viewer_, &PreviewWidget::statusChanged, status, &QLabel::setText);
  connect(pageBox_, &QSpinBox::editingFinished, viewer_, [this] { viewer_->setPage(pageBox_->value()); });
  connect(zoomBox_, &QComboBox::textActivated, this, &PreviewDialog::chooseZoom);

  int pages = static_cast<int>(document.pages.size());
  pageBox_->setRange(pages ? 1 : 0, std::max(pages, 1));
  viewer_->setDocument(std::move(document));
  setWindowState(Qt::WindowMaximized);
}

void PreviewDialog::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) ui::fitMaximized(*this);
  QDialog::showEvent(event);
}

void PreviewDialog::chooseZoom(const QString& entry) {
  if (entry == QStringLiteral("Largura da Página")) {
    viewer_->setZoomMode(ZoomMode::PageWidth);
  } else if (entry == QStringLiteral("Página Inteira")) {
    viewer_->setZoomMode(ZoomMode::WholePage);
  } else if (entry == QStringLiteral("Tamanho Normal")) {
    viewer_->setZoomPercent(100);
  } else {
    QString digits = entry;
    digits.remove(u'%');
    bool ok = false;
    int percent = digits.toInt(&ok);
    if (ok) viewer_->setZoomPercent(percent);
  }
  {
    QSignalBlocker block(zoomBox_);
    zoomBox_->setCurrentText(entry);
  }
  pageBox_->setFocus();
}

void showPreview(Document document, QWidget* parent) {
  PreviewDialog dialog(std::move(document), parent);
  ui::showModal(dialog);
}

}  // namespace nexor::report
