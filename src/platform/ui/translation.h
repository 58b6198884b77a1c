#pragma once
// Translated forms. The dispatcher holds the active language (1 Portuguese, 2 Spanish, 3 English);
// each translated form owns a Translation that knows its texts per language, Portuguese being the
// default, and switching the language updates every open form at once.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <map>
#include <string>
#include <vector>

class QWidget;

namespace nexor::ui {

enum class Language { Portuguese = 1, Spanish = 2, English = 3 };

class Translation;

class LanguageDispatcher {
 public:
  static LanguageDispatcher& instance();
  Language language() const { return language_; }
  // A number outside 1..3 selects Portuguese.
  void setLanguage(int language);
  void setLanguage(Language language) { setLanguage(static_cast<int>(language)); }

 private:
  friend class Translation;
  std::vector<Translation*> translations_;
  Language language_ = Language::Portuguese;
};

// Texts in Portuguese, Spanish and English; an empty translation falls back to Portuguese.
struct Texts {
  std::string portuguese, spanish, english;
  const std::string& in(Language language) const;
};

class Translation : public QObject {
  Q_OBJECT
 public:
  // Owned by `form`, whose components it translates.
  Translation(QWidget* form, const QString& name);
  ~Translation() override;

  // `property` is "Caption" (button, label, check box, group box, page, menu item or the form's
  // title), "Hint" (tooltip), or any Qt property name. The text shows at once in the active
  // language.
  void addText(const QString& component, const QString& property, Texts texts);
  void addMessage(const std::string& key, Texts texts);
  // The message in the active language; an unknown key gives the key itself.
  std::string message(const std::string& key) const;

  // Shows every text in the active language.
  void apply();

 private:
  struct Entry {
    QString component, property;
    Texts texts;
  };
  void applyEntry(const Entry& entry) const;

  QPointer<QWidget> form_;
  std::vector<Entry> entries_;
  std::map<std::string, Texts> messages_;
};

// The grid and editor texts read from an ini file of "[language]" sections with key=value lines:
// the file's first section is the language used. Without the file the built-in texts stand.
class Localizer {
 public:
  static Localizer& instance();
  // False (and inactive) when the file is missing or unreadable.
  bool load(const QString& path);
  bool active() const { return active_; }
  void reset();
  QString text(const QString& key, const QString& builtIn) const;

 private:
  bool active_ = false;
  std::map<QString, QString> texts_;
};

}  // namespace nexor::ui
