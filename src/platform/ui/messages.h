#pragma once
// The seam for every message box: production shows Qt dialogs, tests install a scripted answerer.

#include <string>

namespace nexor::ui {

enum class MessageKind { Warning, Error, Information, Confirmation };

// Results keep the original's numbers (mrOk = IDOK = 1 ... mrNo = IDNO = 7), because callers
// compare with them.
enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

enum class MessageButton : unsigned { Ok = 1, Cancel = 2, Yes = 4, No = 8, Abort = 16, Retry = 32, Ignore = 64 };

class MessageButtons {
 public:
  constexpr MessageButtons() = default;
  constexpr MessageButtons(MessageButton b) : bits_(static_cast<unsigned>(b)) {}
  constexpr bool has(MessageButton b) const { return (bits_ & static_cast<unsigned>(b)) != 0; }
  constexpr unsigned bits() const { return bits_; }
  constexpr friend MessageButtons operator|(MessageButtons a, MessageButtons b) {
    MessageButtons r;
    r.bits_ = a.bits_ | b.bits_;
    return r;
  }
  friend bool operator==(MessageButtons, MessageButtons) = default;

 private:
  unsigned bits_ = 0;
};

constexpr MessageButtons operator|(MessageButton a, MessageButton b) { return MessageButtons(a) | b; }

namespace buttons {
inline constexpr MessageButtons Ok = MessageButton::Ok;
inline constexpr MessageButtons OkCancel = MessageButton::Ok | MessageButton::Cancel;
inline constexpr MessageButtons YesNo = MessageButton::Yes | MessageButton::No;
inline constexpr MessageButtons YesNoCancel = MessageButton::Yes | MessageButton::No | MessageButton::Cancel;
}  // namespace buttons

// The result for a button, and the answer that changes nothing (Cancel, else No, else Ok).
ModalResult resultOf(MessageButton b);
ModalResult safeAnswer(MessageButtons offered);

// Buttons in the order they are shown.
std::string describe(MessageButtons b);
const char* kindName(MessageKind kind);

struct Question {
  MessageKind kind = MessageKind::Information;
  std::string caption;
  std::string text;
  MessageButtons buttons;
};

class MessageAnswerer {
 public:
  virtual ~MessageAnswerer() = default;
  virtual ModalResult ask(const Question& question) = 0;
};

// Installs the answerer used by the functions below (nullptr restores the Qt dialogs); returns the
// previous one.
MessageAnswerer* setMessageAnswerer(MessageAnswerer* answerer);
MessageAnswerer& messageAnswerer();

// The caption each kind gets when the caller gives none.
std::string defaultCaption(MessageKind kind);

// MessageDlg: the caption follows the kind.
ModalResult messageDlg(const std::string& text, MessageKind kind, MessageButtons buttons);
// Application.MessageBox: an explicit caption.
ModalResult messageBox(const std::string& text, const std::string& caption, MessageKind kind, MessageButtons buttons);
// ShowMessage: information with OK.
void showMessage(const std::string& text);

}  // namespace nexor::ui
