#include "platform/ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <utility>

#include "platform/ui/message_box.h"

namespace nexor::ui {
namespace {

struct ButtonInfo {
  MessageButton button;
  const char* name;
  QMessageBox::StandardButton qt;
};

constexpr std::array<ButtonInfo, 7> kButtons{{
    {MessageButton::Yes, "Yes", QMessageBox::Yes},
    {MessageButton::No, "No", QMessageBox::No},
    {MessageButton::Ok, "OK", QMessageBox::Ok},
    {MessageButton::Cancel, "Cancel", QMessageBox::Cancel},
    {MessageButton::Abort, "Abort", QMessageBox::Abort},
    {MessageButton::Retry, "Retry", QMessageBox::Retry},
    {MessageButton::Ignore, "Ignore", QMessageBox::Ignore},
}};

// Button captions as the Portuguese desktop showed them.
const char* portugueseCaption(MessageButton b) {
  switch (b) {
    case MessageButton::Yes:
      return "&Sim";
    case MessageButton::No:
      return "&Não";
    case MessageButton::Ok:
      return "OK";
    case MessageButton::Cancel:
      return "Cancelar";
    case MessageButton::Abort:
      return "&Abortar";
    case MessageButton::Retry:
      return "&Repetir";
    case MessageButton::Ignore:
      return "&Ignorar";
  }
  return "";
}

class QtMessageAnswerer final : public MessageAnswerer {
 public:
  ModalResult ask(const Question& q) override {
    QMessageBox box(QApplication::activeWindow());
    prepareMessageBox(box, q);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked) return safeAnswer(q.buttons);
    QMessageBox::StandardButton sb = box.standardButton(clicked);
    for (const auto& info : kButtons) {
      if (info.qt == sb) return resultOf(info.button);
    }
    return ModalResult::None;
  }
};

QtMessageAnswerer& qtAnswerer() {
  static QtMessageAnswerer answerer;
  return answerer;
}

MessageAnswerer*& installed() {
  static MessageAnswerer* answerer = nullptr;
  return answerer;
}

}  // namespace

void prepareMessageBox(QMessageBox& box, const Question& q) {
  switch (q.kind) {
    case MessageKind::Warning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageKind::Error:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageKind::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageKind::Confirmation:
      box.setIcon(QMessageBox::Question);
      break;
  }
  box.setWindowTitle(QString::fromStdString(q.caption));
  box.setText(QString::fromStdString(q.text));
  QPushButton* first = nullptr;
  QPushButton* safe = nullptr;
  const ModalResult safeResult = safeAnswer(q.buttons);
  for (const auto& info : kButtons) {
    if (!q.buttons.has(info.button)) continue;
    QPushButton* b = box.addButton(info.qt);
    b->setText(QString::fromUtf8(portugueseCaption(info.button)));
    if (!first) first = b;
    if (resultOf(info.button) == safeResult) safe = b;
  }
  if (!first) first = safe = box.addButton(QMessageBox::Ok);
  // Enter answers the first button; Esc the one that changes nothing (Cancel, else No, else OK).
  box.setDefaultButton(first);
  box.setEscapeButton(safe ? safe : first);
}

ModalResult resultOf(MessageButton b) {
  switch (b) {
    case MessageButton::Ok:
      return ModalResult::Ok;
    case MessageButton::Cancel:
      return ModalResult::Cancel;
    case MessageButton::Yes:
      return ModalResult::Yes;
    case MessageButton::No:
      return ModalResult::No;
    case MessageButton::Abort:
      return ModalResult::Abort;
    case MessageButton::Retry:
      return ModalResult::Retry;
    case MessageButton::Ignore:
      return ModalResult::Ignore;
  }
  return ModalResult::None;
}

ModalResult safeAnswer(MessageButtons offered) {
  if (offered.has(MessageButton::Cancel)) return ModalResult::Cancel;
  if (offered.has(MessageButton::No)) return ModalResult::No;
  if (offered.has(MessageButton::Abort)) return ModalResult::Abort;
  return ModalResult::Ok;
}

std::string describe(MessageButtons b) {
  std::string out;
  for (const auto& info : kButtons) {
    if (!b.has(info.button)) continue;
    if (!out.empty()) out += "/";
    out += info.name;
  }
  return out;
}

const char* kindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning:
      return "warning";
    case MessageKind::Error:
      return "error";
    case MessageKind::Information:
      return "information";
    case MessageKind::Confirmation:
      return "confirmation";
  }
  return "";
}

MessageAnswerer* setMessageAnswerer(MessageAnswerer* answerer) { return std::exchange(installed(), answerer); }

MessageAnswerer& messageAnswerer() { return installed() ? *installed() : qtAnswerer(); }

std::string defaultCaption(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning:
      return "Aviso";
    case MessageKind::Error:
      return "Erro";
    case MessageKind::Information:
      return "Informação";
    case MessageKind::Confirmation:
      return "Confirmação";
  }
  return "";
}

ModalResult messageDlg(const std::string& text, MessageKind kind, MessageButtons buttons) {
  return messageBox(text, defaultCaption(kind), kind, buttons);
}

ModalResult messageBox(const std::string& text, const std::string& caption, MessageKind kind, MessageButtons buttons) {
  return messageAnswerer().ask(Question{kind, caption, text, buttons});
}

void showMessage(const std::string& text) { messageDlg(text, MessageKind::Information, buttons::Ok); }

}  // namespace nexor::ui
