#include "platform/ui/scripted.h"

#include <QPrinter>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace nexor::ui {
namespace {

const char* stepName(Asked::Kind kind) {
  switch (kind) {
    case Asked::Kind::Message:
      return "message box";
    case Asked::Kind::Modal:
      return "modal window";
    case Asked::Kind::SaveFile:
      return "save dialog";
    case Asked::Kind::OpenFile:
      return "open dialog";
    case Asked::Kind::Print:
      return "print dialog";
    case Asked::Kind::DefaultPrinter:
      return "print without a dialog";
  }
  return "";
}

std::string describe(const Question& q) {
  return std::string(kindName(q.kind)) + " \"" + q.caption + "\": \"" + q.text + "\" [" + describe(q.buttons) + "]";
}

Asked askedOf(Asked::Kind kind) {
  Asked a;
  a.kind = kind;
  return a;
}

}  // namespace

ScriptedAnswerer::Step ScriptedAnswerer::stepOf(Asked::Kind kind, ModalResult result) {
  Step step;
  step.kind = kind;
  step.result = result;
  return step;
}

ScriptedAnswerer::ScriptedAnswerer(FailureReporter onFailure)
    : onFailure_(std::move(onFailure)),
      previousAnswerer_(setMessageAnswerer(this)),
      previousRunner_(setModalRunner(this)) {}

ScriptedAnswerer::~ScriptedAnswerer() {
  setMessageAnswerer(previousAnswerer_);
  setModalRunner(previousRunner_);
  for (const Step& step : steps_) {
    std::string what = std::string("scripted ") + stepName(step.kind) + " was never shown";
    if (!step.text.empty()) what += " (\"" + step.text + "\")";
    fail(what);
  }
}

void ScriptedAnswerer::fail(const std::string& failure) {
  failures_.push_back(failure);
  if (onFailure_) {
    onFailure_(failure);
    return;
  }
  std::fprintf(stderr, "ScriptedAnswerer: %s\n", failure.c_str());
  std::abort();
}

ScriptedAnswerer& ScriptedAnswerer::answer(ModalResult result) {
  steps_.push_back(stepOf(Asked::Kind::Message, result));
  return *this;
}

ScriptedAnswerer& ScriptedAnswerer::answer(ModalResult result, MessageKind kind, std::string textContains) {
  Step step = stepOf(Asked::Kind::Message, result);
  step.messageKind = kind;
  step.text = std::move(textContains);
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedAnswerer& ScriptedAnswerer::modal(std::string windowName, ModalScript script) {
  Step step = stepOf(Asked::Kind::Modal);
  step.text = std::move(windowName);
  step.script = std::move(script);
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedAnswerer& ScriptedAnswerer::saveFile(std::optional<std::string> path, int filterIndex) {
  Step step = stepOf(Asked::Kind::SaveFile);
  step.path = std::move(path);
  step.filterIndex = filterIndex;
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedAnswerer& ScriptedAnswerer::openFile(std::optional<std::string> path) {
  Step step = stepOf(Asked::Kind::OpenFile);
  step.path = std::move(path);
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedAnswerer& ScriptedAnswerer::print(bool confirm) {
  Step step = stepOf(Asked::Kind::Print);
  step.confirm = confirm;
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedAnswerer& ScriptedAnswerer::printToPdf(std::string pdfFile, std::optional<std::pair<int, int>> pages) {
  Step step = stepOf(Asked::Kind::Print);
  step.confirm = true;
  step.path = std::move(pdfFile);
  step.pages = pages;
  steps_.push_back(std::move(step));
  return *this;
}

ScriptedAnswerer& ScriptedAnswerer::defaultPrinter(std::optional<std::string> pdfFile) {
  Step step = stepOf(Asked::Kind::DefaultPrinter);
  step.path = std::move(pdfFile);
  steps_.push_back(std::move(step));
  return *this;
}

std::vector<Question> ScriptedAnswerer::messages() const {
  std::vector<Question> out;
  for (const Asked& a : asked_) {
    if (a.kind == Asked::Kind::Message) out.push_back(a.question);
  }
  return out;
}

std::optional<ScriptedAnswerer::Step> ScriptedAnswerer::take(Asked::Kind kind, const std::string& what) {
  if (steps_.empty()) {
    fail(std::string("unexpected ") + stepName(kind) + ": " + what);
    return std::nullopt;
  }
  Step step = std::move(steps_.front());
  steps_.pop_front();
  // The mismatched step is used up, so one surprise does not make every later step fail too.
  if (step.kind != kind) {
    fail(std::string("expected a ") + stepName(step.kind) + ", got " + stepName(kind) + ": " + what);
    return std::nullopt;
  }
  return step;
}

ModalResult ScriptedAnswerer::ask(const Question& question) {
  Asked asked = askedOf(Asked::Kind::Message);
  asked.question = question;
  asked_.push_back(asked);
  auto step = take(Asked::Kind::Message, describe(question));
  if (!step) return safeAnswer(question.buttons);
  if (step->messageKind && *step->messageKind != question.kind) {
    fail(std::string("expected a ") + kindName(*step->messageKind) + " message, got " + describe(question));
  }
  if (!step->text.empty() && question.text.find(step->text) == std::string::npos) {
    fail("expected a message containing \"" + step->text + "\", got " + describe(question));
  }
  return step->result;
}

ModalResult ScriptedAnswerer::runModal(QWidget& window) {
  const std::string name = window.objectName().toStdString();
  Asked asked = askedOf(Asked::Kind::Modal);
  asked.windowName = name;
  asked_.push_back(asked);
  auto step = take(Asked::Kind::Modal, name);
  // Shown without a modal loop, so that the form's show handler runs as it would for a person.
  window.show();
  ModalResult result = ModalResult::Cancel;
  if (step) {
    if (step->text != name) fail("expected modal window \"" + step->text + "\", got \"" + name + "\"");
    if (step->script) result = step->script(window);
  }
  if (window.isVisible()) finishModal(window, result);
  if (window.isVisible()) {
    fail("modal window \"" + name + "\" refused to close");
    window.hide();
  }
  return windowResult(window) == ModalResult::None ? result : windowResult(window);
}

std::optional<std::string> ScriptedAnswerer::saveFileName(const FileQuestion& question) {
  std::optional<FileChoice> choice = chooseSaveFile(question);
  if (!choice) return std::nullopt;
  return choice->path;
}

std::optional<FileChoice> ScriptedAnswerer::chooseSaveFile(const FileQuestion& question) {
  Asked asked = askedOf(Asked::Kind::SaveFile);
  asked.file = question;
  asked_.push_back(asked);
  auto step = take(Asked::Kind::SaveFile, question.caption);
  if (!step || !step->path) return std::nullopt;
  FileChoice choice{*step->path, {}};
  if (step->filterIndex >= 0) {
    const QStringList entries = QString::fromStdString(question.filter).split(";;");
    if (step->filterIndex < entries.size()) {
      choice.filter = entries[step->filterIndex].toStdString();
    } else {
      fail("the save dialog's filter has no entry " + std::to_string(step->filterIndex));
    }
  }
  return choice;
}

std::optional<std::string> ScriptedAnswerer::openFileName(const FileQuestion& question) {
  Asked asked = askedOf(Asked::Kind::OpenFile);
  asked.file = question;
  asked_.push_back(asked);
  auto step = take(Asked::Kind::OpenFile, question.caption);
  return step ? step->path : std::nullopt;
}

bool ScriptedAnswerer::printDialog(QPrinter& printer) {
  asked_.push_back(askedOf(Asked::Kind::Print));
  auto step = take(Asked::Kind::Print, "print");
  if (!step || !step->confirm) return false;
  if (step->path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(*step->path));
  }
  if (step->pages) {
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(step->pages->first, step->pages->second);
  }
  return true;
}

bool ScriptedAnswerer::defaultPrinter(QPrinter& printer) {
  asked_.push_back(askedOf(Asked::Kind::DefaultPrinter));
  auto step = take(Asked::Kind::DefaultPrinter, "print");
  if (!step || !step->path) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(*step->path));
  return true;
}

}  // namespace nexor::ui
