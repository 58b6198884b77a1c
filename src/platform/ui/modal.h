#pragma once
// The seam for windows a person answers: modal forms and dialogs, file dialogs, print dialogs.
// Production runs Qt's dialogs; tests install a scripted runner (scripted.h) so nothing blocks.

#include <optional>
#include <string>

#include "platform/ui/messages.h"

class QPrinter;
class QWidget;

namespace nexor::ui {

struct FileQuestion {
  std::string caption;
  std::string directory;
  std::string fileName;  // proposed name
  std::string filter;    // "Excel (*.xlsx);;PDF (*.pdf)"
  std::string defaultSuffix;
};

// What a save dialog answered: the file, and the entry of the question's filter the person chose
// (empty when the runner does not say).
struct FileChoice {
  std::string path;
  std::string filter;
};

// The file type an entry of a filter stands for: the extension of its first pattern, "xls" for
// "Excel XLS (*.xls *.XLS)"; empty when it has none.
std::string filterSuffix(const std::string& filterEntry);

class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  // Shows `window` (a Form or a QDialog) modally and returns when it has closed, with its result.
  virtual ModalResult runModal(QWidget& window) = 0;
  virtual std::optional<std::string> saveFileName(const FileQuestion& question) = 0;
  // The save dialog with the filter entry that was chosen.
  virtual std::optional<FileChoice> chooseSaveFile(const FileQuestion& question) {
    std::optional<std::string> path = saveFileName(question);
    if (!path) return std::nullopt;
    return FileChoice{*path, {}};
  }
  virtual std::optional<std::string> openFileName(const FileQuestion& question) = 0;
  // True when the person confirmed; the printer then holds the chosen settings.
  virtual bool printDialog(QPrinter& printer) = 0;
  // Points `printer` at the printer that prints without asking, the system's default one; false
  // when there is none.
  virtual bool defaultPrinter(QPrinter& printer) {
    (void)printer;
    return false;
  }
};

// Installs the runner (nullptr restores the Qt one); returns the previous one.
ModalRunner* setModalRunner(ModalRunner* runner);
ModalRunner& modalRunner();

// Shows a Form or a QDialog modally through the installed runner.
ModalResult showModal(QWidget& window);
std::optional<std::string> saveFileName(const FileQuestion& question);
std::optional<FileChoice> chooseSaveFile(const FileQuestion& question);
std::optional<std::string> openFileName(const FileQuestion& question);
bool printDialog(QPrinter& printer);
bool defaultPrinter(QPrinter& printer);

// The result a window closed with: a Form's ModalResult, a dialog's Accepted/Rejected as Ok/Cancel.
ModalResult windowResult(const QWidget& window);
// Closes a window that is still open with `result` (a Form through its close query).
void finishModal(QWidget& window, ModalResult result);

}  // namespace nexor::ui
