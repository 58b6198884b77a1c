#pragma once
// What one outside-API operation needs: its own connection to the session's database (log rows
// and tokens must survive a rollback of the session), the API and resource rows, one REST call
// with Basic or bearer authentication, and a row in the exchange log for every call.
//
// SQLite has one writer: a caller must commit the session before an operation that writes here,
// or the writes of this connection fail with ORA-00054.

#include <nlohmann/json.hpp>
#include <string>

#include "platform/db/database.h"
#include "platform/db/query.h"

enum class TAutenticacao { BASIC, OAUTH2 };

class TBrivantaCheckoutConn {
 public:
  TBrivantaCheckoutConn();
  ~TBrivantaCheckoutConn();
  TBrivantaCheckoutConn(const TBrivantaCheckoutConn&) = delete;
  TBrivantaCheckoutConn& operator=(const TBrivantaCheckoutConn&) = delete;

  // One REST call. Returns "OK" or the error JSON; never raises for a failed call. AStatusCode gets
  // the HTTP status (500 without URL; unchanged when no reply came, so callers start it at 0),
  // AJsonRetorno the reply text.
  std::string RequestJson(const std::string& AIdAPI, const std::string& AOperacao, const std::string& AServico,
                          const std::string& ARecurso, const std::string& Aid_integracao,
                          const nlohmann::ordered_json& AJson, const std::string& AParametro, int& AStatusCode,
                          std::string& AJsonRetorno, const std::string& AMetodoLog, TAutenticacao AAutenticacao,
                          bool AVerificaVigencia, bool ADataVigente);

  // The resource is configured (by name, ignoring case) for an API whose URL is set.
  bool RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso);
  // The resource's service path; ANomeRecurso itself when no row matches.
  std::string RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso);
  static std::string RetornaOperacao(const std::string& AOperacao);
  static nlohmann::ordered_json RetornaHeadJson(const std::string& ADocumento, const std::string& AOperacao,
                                                const std::string& Aid_integracao);

  // {"errorCode": status, "status": "Erro", "message": AMensagem}
  static std::string RetornaJsonErro(const std::string& AMensagem, int AStatusCode);
  // What a link that vanished after its validity answers: an expired payment.
  static std::string RetornaJsonLinkExpirado();

  // The operation's connection, opened on first use.
  nexor::db::Connection& Conexao();
  // Closes the connection and its queries.
  void Fecha();

  void FDConnectionBeforeConnect();
  void FDConnectionAfterConnect(nexor::db::Database& database);

  nexor::db::Database FDConnection;
  nexor::db::Query TDadosAPI;
  nexor::db::Query TIntegracaoRecurso;
  nexor::db::Query TIntegracaoLog;

 private:
  void Conecta();
  void GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso, const std::string& AMetodoLog,
                          int AStatusCode, const std::string& Aid_integracao, const std::string& AJsonEnvio,
                          const std::string& AJsonRetorno);
  double RetornaSequencial(const std::string& ASequence);
};

// The operation word of the exchange log for a verb letter: "INCLUSÃO", "ALTERAÇÃO", ...
std::string IdentificadorLog(const std::string& AMetodoLog);
