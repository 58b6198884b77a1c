#pragma once
// Scripted answers for tests: every message box, modal window, file and print dialog is answered
// from a queue of expected steps and recorded. A question nobody expected is reported as a
// failure and answered with the choice that changes nothing, so a test never blocks.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/modal.h"

namespace nexor::ui {

// What was shown, in order.
struct Asked {
  enum class Kind { Message, Modal, SaveFile, OpenFile, Print, DefaultPrinter };
  Kind kind = Kind::Message;
  Question question;       // for messages
  std::string windowName;  // objectName of a modal window
  FileQuestion file;       // for file dialogs
};

class ScriptedAnswerer final : public MessageAnswerer, public ModalRunner {
 public:
  using FailureReporter = std::function<void(const std::string& failure)>;
  using ModalScript = std::function<ModalResult(QWidget& window)>;

  // Installs itself as both seams until destroyed. `onFailure` receives unexpected questions and,
  // at destruction, the steps that were never asked; without one a failure aborts the program.
  explicit ScriptedAnswerer(FailureReporter onFailure = {});
  ~ScriptedAnswerer() override;
  ScriptedAnswerer(const ScriptedAnswerer&) = delete;
  ScriptedAnswerer& operator=(const ScriptedAnswerer&) = delete;

  // The next message box is answered with `result`; with a kind and a text, they must match (the
  // text as a substring).
  ScriptedAnswerer& answer(ModalResult result);
  ScriptedAnswerer& answer(ModalResult result, MessageKind kind, std::string textContains = {});
  // The next modal window must be named `windowName`; `script` acts on it (fills it, clicks its
  // buttons) and returns the result it closes with when it is still open afterwards.
  ScriptedAnswerer& modal(std::string windowName, ModalScript script);
  // `filterIndex` is the entry of the question's filter the person picks (-1: the runner does not
  // say which).
  ScriptedAnswerer& saveFile(std::optional<std::string> path, int filterIndex = -1);
  ScriptedAnswerer& openFile(std::optional<std::string> path);
  ScriptedAnswerer& print(bool confirm);
  // The next print dialog is confirmed with the job going to a PDF file at `pdfFile`, for the pages
  // `from` to `to` when given (a range the person typed), else all of them.
  ScriptedAnswerer& printToPdf(std::string pdfFile, std::optional<std::pair<int, int>> pages = {});
  // The next print without a dialog goes to a PDF file at `pdfFile`; nullopt: there is no printer.
  ScriptedAnswerer& defaultPrinter(std::optional<std::string> pdfFile);

  const std::vector<Asked>& asked() const { return asked_; }
  std::vector<Question> messages() const;
  const std::vector<std::string>& failures() const { return failures_; }
  // True when every scripted step was used.
  bool done() const { return steps_.empty(); }

  ModalResult ask(const Question& question) override;
  ModalResult runModal(QWidget& window) override;
  std::optional<std::string> saveFileName(const FileQuestion& question) override;
  std::optional<FileChoice> chooseSaveFile(const FileQuestion& question) override;
  std::optional<std::string> openFileName(const FileQuestion& question) override;
  bool printDialog(QPrinter& printer) override;
  bool defaultPrinter(QPrinter& printer) override;

 private:
  struct Step {
    Asked::Kind kind;
    ModalResult result = ModalResult::None;
    std::optional<MessageKind> messageKind;
    std::string text;
    ModalScript script;
    std::optional<std::string> path;
    bool confirm = false;
    int filterIndex = -1;
    std::optional<std::pair<int, int>> pages;
  };

  static Step stepOf(Asked::Kind kind, ModalResult result = ModalResult::None);
  std::optional<Step> take(Asked::Kind kind, const std::string& what);
  void fail(const std::string& failure);

  FailureReporter onFailure_;
  std::deque<Step> steps_;
  std::vector<Asked> asked_;
  std::vector<std::string> failures_;
  MessageAnswerer* previousAnswerer_;
  ModalRunner* previousRunner_;
};

}  // namespace nexor::ui
