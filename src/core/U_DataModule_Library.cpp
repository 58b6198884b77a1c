#include "core/U_DataModule_Library.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "core/U_ConfiguracaoInstalacao.h"
#include "core/U_DataModule_LibrarySQL.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_PreparaSessao.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

TDataModule_Library* DataModule_Library = nullptr;

namespace {

const char* const kPrefixoBDE = "*BDE*";

}  // namespace

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner),
      Database1("Data_Base"),
      siLangDispatcher_Main(nexor::ui::LanguageDispatcher::instance()),
      cxLocalizer(nexor::ui::Localizer::instance()) {
  setObjectName("DataModule_Library");
  Database1.setSessionName("Default");
  Database1.params() = ParametrosPadrao();
  Database1.afterConnect = [this](nexor::db::Database& database) { Database1AfterConnect(database); };
  siLangDispatcher_Main.setLanguage(nexor::ui::Language::Portuguese);
  DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() { Database1.close(); }

nexor::db::StringList TDataModule_Library::ParametrosPadrao() {
  nexor::db::StringList p;
  for (const char* linha :
       {"NET PROTOCOL=TNS", "OPEN MODE=READ/WRITE", "SCHEMA CACHE SIZE=8", "LANGDRIVER=BLLT1PT0", "SQLQRYMODE=SERVER",
        "SQLPASSTHRU MODE=SHARED AUTOCOMMIT", "SCHEMA CACHE TIME=-1", "MAX ROWS=-1", "BATCH COUNT=200",
        "ENABLE SCHEMA CACHE=FALSE", "SCHEMA CACHE DIR=", "ENABLE BCD=FALSE", "ENABLE INTEGERS=FALSE",
        "LIST SYNONYMS=NONE", "ROWSET SIZE=20", "BLOBS TO CACHE=6144", "BLOB SIZE=8192", "DEFAULT COMPANY=1"})
    p.add(linha);
  for (const char* nome : {"SERVER NAME", "USER NAME", "PASSWORD"})
    p.add(std::string(nome) + "=" + LeConfiguracao(nome, ""));
  return p;
}

std::string TDataModule_Library::ArquivoLocalizador() {
  return (QCoreApplication::applicationDirPath() + "/traducaodevexpress.ini").toStdString();
}

void TDataModule_Library::DataModuleCreate() {
  // Loading selects the file's first language and activates the localiser; without the file the
  // grid texts stay the built-in ones.
  const QString arquivo = QString::fromStdString(ArquivoLocalizador());
  if (QFileInfo::exists(arquivo)) cxLocalizer.load(arquivo);
}

void TDataModule_Library::Database1AfterConnect(nexor::db::Database& database) {
  PreparaSessao(database, TSessao::Telas);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) { DefineEmpresaSessao(*Data_Base(), codigo_empresa); }

nexor::db::Database* Data_Base() {
  if (!DataModule_Library) throw nexor::db::Error(0, "Database Data_Base does not exist: the library is not loaded");
  return &DataModule_Library->Database1;
}

std::string LeParametrosSessaoBDE() {
  nexor::db::Database* banco = Data_Base();
  nexor::db::Query q(banco);
  // Reading and deleting in one transaction, so a row written in between is neither lost unread
  // nor half taken. Inside a transaction of the host's the rows go with it.
  const bool propria = !banco->inTransaction();
  if (propria) banco->startTransaction();
  try {
    q.sql().add(SQL_LeSessaoBDE);
    q.open();
    std::string linhas;
    for (; !q.eof(); q.next()) {
      if (!linhas.empty()) linhas += "\n";
      linhas +=
          SubstituiTexto(q.fieldByName("NAME").asString(), kPrefixoBDE, "") + "=" + q.fieldByName("C_VALUE").asString();
    }
    q.close();
    q.sql().clear();
    q.sql().add(SQL_ApagaSessaoBDE);
    q.execSql();
    if (propria) {
      banco->commit();
      // The rows may carry the password: once deleted (overwritten by the engine) the log still
      // holds them until it is emptied. While another program reads the database the log stays in
      // use, and its frames go as the log is reused.
      if (!linhas.empty()) banco->connection().checkpoint();
    }
    return linhas;
  } catch (...) {
    if (propria && banco->inTransaction()) banco->rollback();
    throw;
  }
}
