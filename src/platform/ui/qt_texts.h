#pragma once
// Qt's own texts (file dialogs, standard buttons, context menus of editors) in the system's
// language, from the translations Qt ships (qtbase_<language>.qm).

namespace nexor::ui {

enum class Language;

// Installs Qt's translation for `language` in place of the previous one; English needs none.
// False when the language's file is not installed (Qt's texts then stay English).
bool useQtTexts(Language language);

}  // namespace nexor::ui
