#pragma once
// The library's data module: the session "Data_Base" every query of the system runs on, the
// statements that prepare a session it connects itself, the language the translated forms follow
// and the localiser of the grid and editor texts.

#include <QObject>
#include <string>

#include "platform/db/database.h"
#include "platform/ui/translation.h"

class TDataModule_Library : public QObject {
  Q_OBJECT
 public:
  explicit TDataModule_Library(QObject* owner = nullptr);
  // Closes the session's datasets and lets go of its connection; a host's connection stays open.
  ~TDataModule_Library() override;

  nexor::db::Database Database1;

  // Makes `codigo_empresa` the session's current company.
  void SetEmpresa(double codigo_empresa);

  // The language every translated form follows (process-wide): Portuguese until DBSync sets it.
  nexor::ui::LanguageDispatcher& siLangDispatcher_Main;
  // Its language as a number: 1 Portuguese, 2 Spanish, 3 English.
  int Idioma() const { return static_cast<int>(siLangDispatcher_Main.language()); }
  // The grid and editor texts.
  nexor::ui::Localizer& cxLocalizer;

  void DataModuleCreate();
  void Database1AfterConnect(nexor::db::Database& database);

  // The design-time parameter list: the driver's settings, company 1, and the server alias, user
  // and password of the installation's settings.
  static nexor::db::StringList ParametrosPadrao();
  // The localiser's file: "traducaodevexpress.ini" in the folder of the host's program.
  static std::string ArquivoLocalizador();
};

extern TDataModule_Library* DataModule_Library;

// The session "Data_Base" of the data module; raises when the library is not loaded.
nexor::db::Database* Data_Base();

// The host's connection parameters from the session-handover rows, as "name=value" lines; the rows
// read are deleted.
std::string LeParametrosSessaoBDE();
