#pragma once
// The library's data module: the session "Data_Base" every query of the system runs on, the
// statements that prepare a session it connects itself, the language the translated forms follow
// and the localiser of the grid and editor texts.

#include <QObject>
#include <string>

#include "platform/db/database.h"

class TDataModule_Library : public QObject {
  Q_OBJECT
 public:
  explicit TDataModule_Library(QObject* owner = nullptr);
  // Closes the session's datasets and lets go of its connection; a host's connection stays open.
  ~TDataModule_Library() override;

  nexor::db::Database Database1;

  // Makes `codigo_empresa` the session's current company.
  void SetEmpresa(double codigo_empresa);

  // The active language of the translation dispatcher: 1 Portuguese, 2 Spanish, 3 English.
  void DefineIdioma(int idioma);
  int Idioma() const;

  void DataModuleCreate();
  void Database1AfterConnect(nexor::db::Database& database);

  // The design-time parameter list: the driver's settings, company 1, and the server alias, user
  // and password of the installation's settings.
  static nexor::db::StringList ParametrosPadrao();
  // The localiser's file: "traducaodevexpress.ini" in the folder of the host's program.
  static std::string ArquivoLocalizador();

 private:
  int idioma_ = 1;
};

extern TDataModule_Library* DataModule_Library;

// The session "Data_Base" of the data module; raises when the library is not loaded.
nexor::db::Database* Data_Base();

// The host's connection parameters from the session-handover rows, as "name=value" lines; the rows
// read are deleted.
std::string LeParametrosSessaoBDE();
