#include "platform/ui/translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStringDecoder>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

#include "platform/ui/components.h"
#include "platform/ui/qt_texts.h"

namespace nexor::ui {

const std::string& Texts::in(Language language) const {
  const std::string& chosen = language == Language::Spanish   ? spanish
                              : language == Language::English ? english
                                                              : portuguese;
  return chosen.empty() ? portuguese : chosen;
}

LanguageDispatcher& LanguageDispatcher::instance() {
  static LanguageDispatcher dispatcher;
  return dispatcher;
}

void LanguageDispatcher::setLanguage(int language) {
  language_ = language >= 1 && language <= 3 ? static_cast<Language>(language) : Language::Portuguese;
  useQtTexts(language_);
  for (Translation* t : translations_) t->apply();
}

Translation::Translation(QWidget* form, const QString& name) : QObject(form), form_(form) {
  setObjectName(name);
  LanguageDispatcher::instance().translations_.push_back(this);
}

Translation::~Translation() {
  auto& all = LanguageDispatcher::instance().translations_;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Translation::addText(const QString& component, const QString& property, Texts texts) {
  entries_.push_back(Entry{component, property, std::move(texts)});
  applyEntry(entries_.back());
}

void Translation::addMessage(const std::string& key, Texts texts) { messages_[key] = std::move(texts); }

std::string Translation::message(const std::string& key) const {
  auto it = messages_.find(key);
  return it == messages_.end() ? key : it->second.in(LanguageDispatcher::instance().language());
}

void Translation::apply() {
  for (const Entry& e : entries_) applyEntry(e);
}

void Translation::applyEntry(const Entry& e) const {
  if (!form_) return;
  const QString text = QString::fromStdString(e.texts.in(LanguageDispatcher::instance().language()));
  QObject* target = e.component == form_->objectName() ? form_.data() : tryFind<QObject>(*form_, e.component);
  if (!target) return;
  if (e.property == "Hint") {
    target->setProperty("toolTip", text);
    return;
  }
  if (e.property != "Caption") {
    target->setProperty(e.property.toUtf8().constData(), text);
    return;
  }
  if (target == form_.data()) {
    form_->setWindowTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(target)) {
    label->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
    group->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(target)) {
    action->setText(text);
  } else if (auto* page = qobject_cast<QWidget*>(target)) {
    // A page of a page control: its caption is the tab's text.
    QWidget* stack = page->parentWidget();
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs && tabs->indexOf(page) >= 0) tabs->setTabText(tabs->indexOf(page), text);
  }
}

Localizer& Localizer::instance() {
  static Localizer localizer;
  return localizer;
}

void Localizer::reset() {
  active_ = false;
  texts_.clear();
}

bool Localizer::load(const QString& path) {
  reset();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString content = utf8(bytes);
  // Files written by older tools are Latin-1.
  if (utf8.hasError()) content = QString::fromLatin1(bytes);
  bool inFirstSection = false, seenSection = false;
  for (const QString& raw : content.split('\n')) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      inFirstSection = !seenSection;
      seenSection = true;
      continue;
    }
    const int eq = line.indexOf('=');
    if (!inFirstSection || eq <= 0) continue;
    texts_[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
  }
  active_ = true;
  return true;
}

QString Localizer::text(const QString& key, const QString& builtIn) const {
  if (!active_) return builtIn;
  auto it = texts_.find(key);
  return it == texts_.end() ? builtIn : it->second;
}

}  // namespace nexor::ui
