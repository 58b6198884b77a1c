#include "platform/ui/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "platform/ui/translation.h"

namespace nexor::ui {
namespace {

std::unique_ptr<QTranslator>& qtTranslator() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

const char* qtFileOf(Language language) {
  switch (language) {
    case Language::Portuguese:
      return "qtbase_pt_BR";
    case Language::Spanish:
      return "qtbase_es";
    case Language::English:
      break;
  }
  return nullptr;
}

}  // namespace

bool useQtTexts(Language language) {
  if (qtTranslator()) {
    QCoreApplication::removeTranslator(qtTranslator().get());
    qtTranslator().reset();
  }
  const char* file = qtFileOf(language);
  if (!file) return true;
  if (!QCoreApplication::instance()) return false;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(file, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  QCoreApplication::installTranslator(translator.get());
  qtTranslator() = std::move(translator);
  return true;
}

}  // namespace nexor::ui
