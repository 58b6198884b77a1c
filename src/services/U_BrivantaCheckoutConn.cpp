#include "services/U_BrivantaCheckoutConn.h"

#include <QByteArray>
#include <iostream>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "core/U_PreparaSessao.h"
#include "platform/db/error.h"
#include "platform/net/http_client.h"
#include "platform/net/secret_mask.h"
#include "services/U_BrivantaCheckoutConnSQL.h"
#include "services/U_ConfiguracaoHttp.h"
#include "services/U_RelogioLocal.h"

namespace {

const char* const MSG_SemConexao = "Não foi possível conectar ao banco de dados.";
const char* const MSG_SemUrl = "URL API não informado.";
const char* const MSG_ErroExecutar = "Erro ao executar ";
const char* const kSequenceLog = "nexor_mat.sq_integracao_log";

// No reply came, but a refused connection is logged as the server being off line.
constexpr int kConexaoRecusada = 10061;

// Pairs whose values never reach the log or a message.
const std::vector<std::string> kParesSecretos = {"access_token", "refresh_token", "token", "client_secret",
                                                 "clientSecret", "password",      "senha", "authorization"};

struct SituacaoLog {
  const char* situacao;
  const char* ultimaMensagem;
  int resolve;
};

SituacaoLog situacaoPorStatus(int status) {
  if (status >= 200 && status <= 299) return {"Integração Concluida", "Integração OK", 0};
  if (status >= 300 && status <= 414) return {"Integração Pendente (Cliente)", "Integração com pendências", 1};
  if (status >= 500 && status <= 511) return {"Integração Pendente (Servidor)", "Integração com pendências", 1};
  if (status == kConexaoRecusada) return {"Conexão Recusada (Servidor não está online)", "Não Houve Integração", 1};
  return {"ERRO DESCONHECIDO", "Integração com pendências", 1};
}

std::string verbo(const std::string& operacao) {
  switch (operacao.empty() ? ' ' : operacao[0]) {
    case 'I':
      return "POST";
    case 'U':
      return "PUT";
    case 'G':
      return "GET";
    case 'D':
      return "DELETE";
    default:
      return "PATCH";
  }
}

std::string causaSemResposta(const nexor::net::HttpResponse& r) {
  using nexor::net::TransportFailure;
  const char* causa = "falha de comunicação";
  switch (r.failure) {
    case TransportFailure::ConnectionRefused:
      causa = "conexão recusada";
      break;
    case TransportFailure::Timeout:
      causa = "tempo de espera esgotado";
      break;
    case TransportFailure::HostNotFound:
      causa = "servidor não encontrado";
      break;
    case TransportFailure::Tls:
      causa = "falha na conexão segura";
      break;
    case TransportFailure::InsecureCredentials:
      causa = "autenticação Basic recusada em http sem criptografia";
      break;
    default:
      break;
  }
  return std::string(causa) + " (" + r.errorText + ")";
}

std::string campoTexto(nexor::db::Query& q, const char* nome) {
  const nexor::db::Field& f = q.fieldByName(nome);
  return f.isNull() ? std::string() : f.asString();
}

}  // namespace

std::string IdentificadorLog(const std::string& AMetodoLog) {
  switch (AMetodoLog.empty() ? ' ' : AMetodoLog[0]) {
    case 'I':
      return "INCLUSÃO";
    case 'U':
      return "ALTERAÇÃO";
    case 'G':
      return "CONSULTA";
    case 'D':
      return "EXCLUSÃO";
    default:
      return "PATCH";
  }
}

TBrivantaCheckoutConn::TBrivantaCheckoutConn()
    : FDConnection("BrivantaCheckoutConn"),
      TDadosAPI(&FDConnection),
      TIntegracaoRecurso(&FDConnection),
      TIntegracaoLog(&FDConnection) {
  FDConnection.afterConnect = [this](nexor::db::Database& database) { FDConnectionAfterConnect(database); };
  TDadosAPI.sql().add(SQL_DadosAPI);
  TIntegracaoRecurso.sql().add(SQL_IntegracaoRecurso);
  TIntegracaoLog.sql().add(SQL_InsereLog);
}

TBrivantaCheckoutConn::~TBrivantaCheckoutConn() { Fecha(); }

void TBrivantaCheckoutConn::Fecha() { FDConnection.close(); }

void TBrivantaCheckoutConn::FDConnectionBeforeConnect() {
  // This process is no multi-tier server, so the host session's parameters are the only source.
  nexor::db::Database* sessao = DataModule_Library ? &DataModule_Library->Database1 : nullptr;
  if (!sessao || sessao->params().value("SERVER NAME").empty()) throw nexor::db::Error(0, MSG_SemConexao);
  auto& p = FDConnection.params();
  p.clear();
  for (const char* nome : {"SERVER NAME", "USER NAME", "PASSWORD"})
    p.add(std::string(nome) + "=" + sessao->params().value(nome));
}

void TBrivantaCheckoutConn::FDConnectionAfterConnect(nexor::db::Database& database) {
  PreparaSessao(database, TSessao::Integracao);
}

void TBrivantaCheckoutConn::Conecta() {
  if (FDConnection.connected()) return;
  FDConnectionBeforeConnect();
  FDConnection.open();
}

nexor::db::Connection& TBrivantaCheckoutConn::Conexao() {
  Conecta();
  return FDConnection.connection();
}

std::string TBrivantaCheckoutConn::RetornaJsonErro(const std::string& AMensagem, int AStatusCode) {
  nlohmann::ordered_json erro;
  erro["errorCode"] = std::to_string(AStatusCode);
  erro["status"] = "Erro";
  erro["message"] = AMensagem;
  return erro.dump();
}

std::string TBrivantaCheckoutConn::RetornaJsonLinkExpirado() {
  const std::string agora = DataIsoUtc(AgoraLocal());
  nlohmann::ordered_json pagamento;
  pagamento["$id"] = "3";
  pagamento["price"] = "0";
  pagamento["numberOfPayments"] = "1";
  pagamento["createdDate"] = agora;
  pagamento["status"] = "EXPIRED";
  nlohmann::ordered_json pedido;
  pedido["$id"] = "2";
  pedido["orderNumber"] = nullptr;
  pedido["createdDate"] = agora;
  pedido["payment"] = pagamento;
  nlohmann::ordered_json resposta;
  resposta["$id"] = "1";
  resposta["productId"] = "";
  resposta["createdDate"] = agora;
  resposta["orders"] = nlohmann::ordered_json::array({pedido});
  return resposta.dump();
}

std::string TBrivantaCheckoutConn::RetornaOperacao(const std::string& AOperacao) {
  if (!AOperacao.empty() && AOperacao[0] == 'D') return "delete";
  if (!AOperacao.empty() && AOperacao[0] == 'I') return "insert";
  return "update";
}

nlohmann::ordered_json TBrivantaCheckoutConn::RetornaHeadJson(const std::string& ADocumento,
                                                              const std::string& AOperacao,
                                                              const std::string& Aid_integracao) {
  nlohmann::ordered_json head;
  head["documento"] = ADocumento;
  head["operacao"] = AOperacao;
  auto numero = nlohmann::ordered_json::parse(Aid_integracao, nullptr, false);
  if (numero.is_discarded() || !numero.is_number())
    throw nexor::db::Error(0, "'" + Aid_integracao + "' is not a valid number");
  head["id_integracao"] = numero;
  return head;
}

bool TBrivantaCheckoutConn::RecursoHabilitado(const std::string& AIdAPI, const std::string& ANomeRecurso) {
  Conecta();
  nexor::db::Query q(&FDConnection);
  q.sql().add(SQL_RecursoHabilitado);
  q.paramByName("NomeRecurso").setAsString(ANomeRecurso);
  q.paramByName("IDIntegracaoAPI").setAsString(AIdAPI);
  q.open();
  return !q.isEmpty();
}

std::string TBrivantaCheckoutConn::RetornaNomeServico(const std::string& AIdAPI, const std::string& ANomeRecurso) {
  Conecta();
  nexor::db::Query q(&FDConnection);
  q.sql().add(SQL_NomeServico);
  q.paramByName("NomeRecurso").setAsString(ANomeRecurso);
  auto id = nexor::db::Value(AIdAPI);
  q.paramByName("IDIntegracaoAPI").setAsInteger(AIdAPI.empty() ? 0 : id.toInteger());
  q.open();
  if (q.isEmpty()) return ANomeRecurso;
  return campoTexto(q, "SERVICO");
}

double TBrivantaCheckoutConn::RetornaSequencial(const std::string& ASequence) {
  return ProximoSequencial(ASequence, FDConnection);
}

std::string TBrivantaCheckoutConn::RequestJson(const std::string& AIdAPI, const std::string& AOperacao,
                                               const std::string& AServico, const std::string& ARecurso,
                                               const std::string& Aid_integracao, const nlohmann::ordered_json& AJson,
                                               const std::string& AParametro, int& AStatusCode,
                                               std::string& AJsonRetorno, const std::string& AMetodoLog,
                                               TAutenticacao AAutenticacao, bool AVerificaVigencia, bool ADataVigente) {
  AJsonRetorno.clear();
  std::vector<std::string> segredos;
  try {
    Conecta();
    TDadosAPI.close();
    TDadosAPI.paramByName("id_integracao_api").setAsString(AIdAPI);
    TDadosAPI.open();
    const std::string url = TDadosAPI.isEmpty() ? std::string() : campoTexto(TDadosAPI, "URL");
    const std::string usuario = TDadosAPI.isEmpty() ? std::string() : campoTexto(TDadosAPI, "USUARIO");
    const std::string senha = TDadosAPI.isEmpty() ? std::string() : campoTexto(TDadosAPI, "SENHA");
    const std::string token = TDadosAPI.isEmpty() ? std::string() : campoTexto(TDadosAPI, "TOKEN");
    TDadosAPI.close();
    segredos = {senha, token};
    const std::string envio = AJson.dump();
    auto mascara = [&segredos](const std::string& texto) {
      return nexor::net::maskValues(nexor::net::maskJsonPairs(texto, kParesSecretos), segredos);
    };

    std::string falha;
    bool falhou = false;
    int statusLog = AStatusCode;
    if (url.empty()) {
      AStatusCode = 500;
      statusLog = 500;
      falha = MSG_SemUrl;
      AJsonRetorno = RetornaJsonErro(falha, AStatusCode);
      falhou = true;
    } else {
      nexor::net::HttpRequest pedido;
      pedido.method = verbo(AOperacao);
      const std::string recurso = AParametro.empty() ? AServico : AServico + "/" + AParametro;
      pedido.url = url + (recurso.starts_with("/") ? "" : "/") + recurso;
      pedido.headers.push_back({"Content-Type", "application/json"});
      pedido.headers.push_back({"Accept", "application/json"});
      if (AAutenticacao == TAutenticacao::BASIC) {
        QByteArray par = QByteArray::fromStdString(usuario + ":" + senha).toBase64();
        pedido.headers.push_back({"Authorization", "Basic " + par.toStdString()});
        pedido.carriesCredentials = true;
      } else {
        pedido.headers.push_back({"Authorization", "Bearer " + token});
      }
      pedido.body = envio;
      nexor::net::HttpResponse resposta = nexor::net::send(pedido, OpcoesHttp());
      if (!resposta.replied()) {
        falha = MSG_ErroExecutar + causaSemResposta(resposta);
        falhou = true;
        if (resposta.failure == nexor::net::TransportFailure::ConnectionRefused) statusLog = kConexaoRecusada;
      } else {
        AJsonRetorno = resposta.body;
        AStatusCode = resposta.status;
        statusLog = resposta.status;
        if (resposta.status > 299 || resposta.status < 200) {
          if (AVerificaVigencia && resposta.body.empty() && resposta.status == 404 && !ADataVigente) {
            AJsonRetorno = RetornaJsonLinkExpirado();
          } else {
            falha = MSG_ErroExecutar + mascara(resposta.body);
            falhou = true;
          }
        }
      }
    }
    std::string resultado = falhou ? RetornaJsonErro(falha, AStatusCode) : "OK";
    GravaLogIntegracao(AIdAPI, ARecurso, AMetodoLog, statusLog, Aid_integracao, mascara(envio),
                       mascara(falhou ? resultado : AJsonRetorno));
    return resultado;
  } catch (const std::exception& e) {
    return RetornaJsonErro(nexor::net::maskValues(e.what(), segredos), AStatusCode);
  }
}

void TBrivantaCheckoutConn::GravaLogIntegracao(const std::string& AIdAPI, const std::string& ARecurso,
                                               const std::string& AMetodoLog, int AStatusCode,
                                               const std::string& Aid_integracao, const std::string& AJsonEnvio,
                                               const std::string& AJsonRetorno) {
  const SituacaoLog situacao = situacaoPorStatus(AStatusCode);
  try {
    TIntegracaoRecurso.close();
    TIntegracaoRecurso.paramByName("nome_recurso").setAsString(ARecurso);
    TIntegracaoRecurso.paramByName("id_integracao_api").setAsString(AIdAPI);
    TIntegracaoRecurso.open();
    if (TIntegracaoRecurso.isEmpty()) {
      TIntegracaoRecurso.close();
      return;
    }
    const double idRecurso = TIntegracaoRecurso.fieldByName("ID_INTEGRACAO_RECURSO").asFloat();
    TIntegracaoRecurso.close();
    const double idLog = RetornaSequencial(kSequenceLog);

    TIntegracaoLog.paramByName("id_integracao_log").setAsFloat(idLog);
    TIntegracaoLog.paramByName("id_integracao_recurso").setAsFloat(idRecurso);
    TIntegracaoLog.paramByName("timestamp_log").setAsDateTime(AgoraLocal());
    TIntegracaoLog.paramByName("identificador").setAsString(IdentificadorLog(AMetodoLog));
    TIntegracaoLog.paramByName("chave").setAsString(Aid_integracao);
    TIntegracaoLog.paramByName("situacao").setAsString(situacao.situacao);
    TIntegracaoLog.paramByName("resolve_integracao").setAsInteger(situacao.resolve);
    TIntegracaoLog.execSql();

    nexor::db::Query textos(&FDConnection);
    textos.sql().add(SQL_TextosLog);
    textos.paramByName("json_envio").setAsString(AJsonEnvio);
    textos.paramByName("json_retorno").setAsString(AJsonRetorno);
    textos.paramByName("mensagem_retorno").setAsString(AJsonRetorno);
    textos.paramByName("id_integracao_log").setAsFloat(idLog);
    textos.execSql();

    nexor::db::Query carimbo(&FDConnection);
    carimbo.sql().add(SQL_CarimbaRecurso);
    carimbo.paramByName("ponteiro_integracao").setAsDateTime(AgoraLocal());
    carimbo.paramByName("ultima_mensagem").setAsString(situacao.ultimaMensagem);
    carimbo.paramByName("id_integracao_recurso").setAsFloat(idRecurso);
    carimbo.execSql();
  } catch (const std::exception& e) {
    // The log never changes the outcome of the call; but a lost audit row must not go unnoticed.
    std::cerr << "nexor: exchange log of " << ARecurso << " not written: " << e.what() << "\n";
  }
}
