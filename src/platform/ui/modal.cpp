#include "platform/ui/modal.h"

#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cctype>
#include <utility>

#include "platform/ui/form.h"

namespace nexor::ui {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

std::optional<std::string> fromDialog(const QString& chosen) {
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

QString startPath(const FileQuestion& q) {
  if (q.directory.empty()) return qs(q.fileName);
  if (q.fileName.empty()) return qs(q.directory);
  return qs(q.directory) + "/" + qs(q.fileName);
}

class QtModalRunner final : public ModalRunner {
 public:
  ModalResult runModal(QWidget& window) override {
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
      return dialog->exec() == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
    }
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (auto* form = qobject_cast<Form*>(&window)) QObject::connect(form, &Form::hidden, &loop, &QEventLoop::quit);
    window.show();
    if (window.isVisible()) loop.exec();
    return windowResult(window);
  }

  std::optional<std::string> saveFileName(const FileQuestion& q) override {
    std::optional<FileChoice> choice = chooseSaveFile(q);
    if (!choice) return std::nullopt;
    return choice->path;
  }

  std::optional<FileChoice> chooseSaveFile(const FileQuestion& q) override {
    QFileDialog dialog(nullptr, qs(q.caption), startPath(q), qs(q.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!q.defaultSuffix.empty()) dialog.setDefaultSuffix(qs(q.defaultSuffix));
    // A name typed without an extension takes the one of the type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
      const std::string suffix = filterSuffix(filter.toStdString());
      if (!suffix.empty()) dialog.setDefaultSuffix(qs(suffix));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    std::optional<std::string> path = fromDialog(dialog.selectedFiles().front());
    if (!path) return std::nullopt;
    return FileChoice{*path, dialog.selectedNameFilter().toStdString()};
  }

  std::optional<std::string> openFileName(const FileQuestion& q) override {
    return fromDialog(QFileDialog::getOpenFileName(nullptr, qs(q.caption), startPath(q), qs(q.filter)));
  }

  bool printDialog(QPrinter& printer) override {
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted;
  }

  bool defaultPrinter(QPrinter& printer) override {
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    if (padrao.isNull()) return false;
    printer.setPrinterName(padrao.printerName());
    return true;
  }
};

QtModalRunner& qtRunner() {
  static QtModalRunner runner;
  return runner;
}

ModalRunner*& installed() {
  static ModalRunner* runner = nullptr;
  return runner;
}

}  // namespace

std::string filterSuffix(const std::string& filterEntry) {
  const std::size_t star = filterEntry.find("*.");
  if (star == std::string::npos) return {};
  std::size_t end = star + 2;
  while (end < filterEntry.size() && std::isalnum(static_cast<unsigned char>(filterEntry[end]))) ++end;
  return filterEntry.substr(star + 2, end - star - 2);
}

ModalRunner* setModalRunner(ModalRunner* runner) { return std::exchange(installed(), runner); }
ModalRunner& modalRunner() { return installed() ? *installed() : qtRunner(); }

ModalResult showModal(QWidget& window) {
  if (auto* form = qobject_cast<Form*>(&window)) return form->showModal();
  return modalRunner().runModal(window);
}

std::optional<std::string> saveFileName(const FileQuestion& question) { return modalRunner().saveFileName(question); }
std::optional<FileChoice> chooseSaveFile(const FileQuestion& question) {
  return modalRunner().chooseSaveFile(question);
}
std::optional<std::string> openFileName(const FileQuestion& question) { return modalRunner().openFileName(question); }
bool printDialog(QPrinter& printer) { return modalRunner().printDialog(printer); }
bool defaultPrinter(QPrinter& printer) { return modalRunner().defaultPrinter(printer); }

ModalResult windowResult(const QWidget& window) {
  if (auto* form = qobject_cast<const Form*>(&window)) return form->modalResult();
  if (auto* dialog = qobject_cast<const QDialog*>(&window)) {
    return dialog->result() == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
  }
  return ModalResult::None;
}

void finishModal(QWidget& window, ModalResult result) {
  if (auto* form = qobject_cast<Form*>(&window)) {
    if (form->isVisible()) form->setModalResult(result);
    return;
  }
  if (auto* dialog = qobject_cast<QDialog*>(&window)) {
    if (dialog->isVisible())
      dialog->done(result == ModalResult::Ok || result == ModalResult::Yes ? QDialog::Accepted : QDialog::Rejected);
    return;
  }
  window.close();
}

}  // namespace nexor::ui
