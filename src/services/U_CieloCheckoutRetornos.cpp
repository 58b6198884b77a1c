// The answer handlers of the checkout: they read the acquirer's answer, set the order's card
// columns and add a row to its card-transaction history, each in one block.

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/db/error.h"
#include "services/U_CieloCheckout.h"
#include "services/U_CieloCheckoutRetornosSQL.h"
#include "services/U_CieloCheckoutTextos.h"
#include "services/U_RelogioLocal.h"

namespace {

using nexor::db::Bind;
using nexor::db::BindList;
using nexor::db::DateTime;
using nexor::db::Error;
using nexor::db::FieldType;
using nexor::db::Value;
using Json = nlohmann::json;

// How long a link or an authorisation stays valid when the answer does not say: 360 hours.
constexpr double kValidadePadraoDias = 15.0;

const char* const MSG_RetornoInvalido = "Retorno da API inválido: ";

[[noreturn]] void invalido(const std::string& detalhe) { throw Error(0, MSG_RetornoInvalido + detalhe); }

Json leObjeto(const std::string& texto) {
  if (texto.empty()) throw Error(0, MSG_RetornoVazio);
  Json j = Json::parse(texto, nullptr, false);
  if (j.is_discarded() || !j.is_object()) invalido("a resposta não é um objeto JSON.");
  return j;
}

const Json& membro(const Json& objeto, const char* nome) {
  auto it = objeto.find(nome);
  if (it == objeto.end() || it->is_null()) invalido(std::string("falta o campo \"") + nome + "\".");
  return *it;
}

const Json& objetoDe(const Json& objeto, const char* nome) {
  const Json& j = membro(objeto, nome);
  if (!j.is_object()) invalido(std::string("o campo \"") + nome + "\" não é um objeto.");
  return j;
}

std::string textoDe(const Json& j, const char* nome) {
  if (j.is_string()) return j.get<std::string>();
  if (j.is_number()) return j.dump();
  invalido(std::string("o campo \"") + nome + "\" não é um texto.");
}

std::string texto(const Json& objeto, const char* nome) { return textoDe(membro(objeto, nome), nome); }

Value textoOpcional(const Json& objeto, const char* nome) {
  auto it = objeto.find(nome);
  if (it == objeto.end() || it->is_null()) return Value();
  std::string t = textoDe(*it, nome);
  return t.empty() ? Value() : Value(t);
}

// A whole number, written as a JSON number or as a text of digits.
long long inteiroDe(const Json& j, const char* nome) {
  if (j.is_number_integer()) return j.get<long long>();
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::floor(d) == d && std::fabs(d) < 1e15) return static_cast<long long>(d);
  } else if (j.is_string()) {
    const std::string s = j.get<std::string>();
    long long n = 0;
    auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (erro == std::errc() && fim == s.data() + s.size() && !s.empty()) return n;
  }
  invalido(std::string("o campo \"") + nome + "\" não é um número inteiro.");
}

long long inteiro(const Json& objeto, const char* nome) { return inteiroDe(membro(objeto, nome), nome); }

// Cents to currency units.
Value valorDe(long long centavos) { return Value(static_cast<double>(centavos) / 100.0); }

DateTime dataDe(const Json& objeto, const char* nome) {
  std::string t = texto(objeto, nome);
  auto data = LeDataIso(t);
  if (!data) invalido(std::string("o campo \"") + nome + "\" não é uma data ISO 8601 (" + t + ").");
  return *data;
}

Bind bindTexto(const char* nome, const Value& v) { return Bind{nome, v, FieldType::Text}; }
Bind bindNumero(const char* nome, const Value& v) { return Bind{nome, v, FieldType::Float}; }
Bind bindData(const char* nome, const Value& v) { return Bind{nome, v, FieldType::DateTime}; }

Value pedido(const std::string& AIdPedido) {
  long long n = 0;
  auto [fim, erro] = std::from_chars(AIdPedido.data(), AIdPedido.data() + AIdPedido.size(), n);
  return Value(static_cast<double>(erro == std::errc() && fim == AIdPedido.data() + AIdPedido.size() ? n : 0));
}

const char* textoCaptura(long long status) {
  switch (status) {
    case 1:
    case 6:
      return "Transação em processamento";
    case 3:
      return "Transação não autorizada";
    case 4:
      return "Transação expirada";
    case 5:
      return "Transação cancelada pelo logista";
    case 8:
      return "Transação cancelada pelo cliente";
    default:
      return nullptr;
  }
}

// A void counts only when the answer shows that no money stays held; anything else is a failed
// void and leaves the order as it was.
const char* textoCancelamento(long long status) {
  switch (status) {
    case 1:
    case 6:
      return "Transação em processamento";
    case 2:
      return "Transação continua paga";
    case 7:
      return "Transação continua autorizada";
    default:
      return nullptr;
  }
}

std::string statusDesconhecido(long long status) {
  return "Situação da transação não reconhecida (" + std::to_string(status) + ")";
}

}  // namespace

int RetornaStatusPagamento(const std::string& AStatus) {
  std::string s = AStatus;
  // Only ASCII letters are turned to upper case; accented ones are compared as they come.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  static const std::pair<const char*, int> mapa[] = {
      {"PENDENTE", 1},       {"PENDING", 1},      {"PAGO", 2},       {"PAID", 2},       {"NEGADO", 3},    {"DENIED", 3},
      {"EXPIRADO", 4},       {"EXPIRED", 4},      {"CANCELADO", 5},  {"CANCELED", 5},   {"ANULADO", 5},   {"VOIDED", 5},
      {"NÃO FINALIZADO", 6}, {"NOT FINISHED", 6}, {"AUTORIZADO", 7}, {"AUTHORIZED", 7}, {"CHARGEBACK", 8}};
  for (const auto& [textoStatus, numeroStatus] : mapa)
    if (s == textoStatus) return numeroStatus;
  return 0;
}

void TCieloCheckout::TrataRetornoLink(const std::string& AIdPedido, const std::string& AJson,
                                      nexor::db::Connection& conexao, const std::string& ATipo) {
  const DateTime agora = AgoraLocal();
  const bool exclusao = ATipo == "D";
  BindList binds = {bindNumero("SEQUENCIAL_PEDIDO", pedido(AIdPedido)), bindData("DATA", agora),
                    bindData("DATA_EVENTO", agora)};
  if (exclusao) {
    binds.insert(binds.end(),
                 {bindTexto("ID_LINK", Value()), bindTexto("URL_LINK", Value()), bindTexto("SITUACAO", Value()),
                  bindTexto("CARTAO_SITUACAO", "C"), bindTexto("OPERACAO", "C"),
                  bindData("VIGENCIA_AUTORIZACAO", Value()), bindNumero("VALOR", Value()), bindNumero("STATUS", 5)});
  } else {
    Json j = leObjeto(AJson);
    const std::string id = texto(j, "id");
    const std::string url = texto(j, "shortUrl");
    const long long preco = inteiro(j, "price");
    DateTime validade{agora.days + kValidadePadraoDias};
    if (j.contains("expirationDate") && !j["expirationDate"].is_null()) validade = dataDe(j, "expirationDate");
    binds.insert(binds.end(), {bindTexto("ID_LINK", id), bindTexto("URL_LINK", url), bindTexto("SITUACAO", "E"),
                               bindTexto("CARTAO_SITUACAO", "P"), bindTexto("OPERACAO", "A"),
                               bindData("VIGENCIA_AUTORIZACAO", validade), bindNumero("VALOR", valorDe(preco)),
                               bindNumero("STATUS", 1)});
  }
  std::string bloco = SQL_RetornoLink;
  if (!exclusao) bloco += SQL_NotificacaoLink;
  bloco += SQL_FimBloco;
  conexao.execute(bloco, binds);
}

void TCieloCheckout::TrataRetornoPagamentoLink(const std::string& AIdPedido, const std::string& AJson,
                                               nexor::db::Connection& conexao) {
  Json j = leObjeto(AJson);
  const Json& pedidos = membro(j, "orders");
  if (!pedidos.is_array()) invalido("o campo \"orders\" não é uma lista.");
  if (pedidos.empty()) return;
  const Json& primeiro = pedidos[0];
  if (!primeiro.is_object()) invalido("o primeiro item de \"orders\" não é um objeto.");
  const Json& pagamento = objetoDe(primeiro, "payment");
  const Value orderNumber = textoOpcional(primeiro, "orderNumber");
  const DateTime criacao = dataDe(pagamento, "createdDate");
  const int status = RetornaStatusPagamento(texto(pagamento, "status"));
  const long long preco = inteiro(pagamento, "price");

  const char *situacao, *cartao, *operacao;
  switch (status) {
    case 2:
    case 7:
      situacao = "A", cartao = "A", operacao = "P";
      break;
    case 3:
      situacao = "C", cartao = "R", operacao = "C";
      break;
    case 4:
    case 5:
    case 8:
      situacao = "C", cartao = "C", operacao = "C";
      break;
    default:
      return;  // still pending or not finished: nothing to record yet
  }
  const DateTime agora = AgoraLocal();
  BindList binds = {bindTexto("ORDER_NUMBER_LINK", orderNumber),
                    bindTexto("SITUACAO", situacao),
                    bindTexto("CARTAO_SITUACAO", cartao),
                    bindData("DATA_ALTERACAO", agora),
                    bindNumero("SEQUENCIAL_PEDIDO", pedido(AIdPedido)),
                    bindTexto("OPERACAO", operacao),
                    bindData("DATA", agora),
                    bindData("DATA_EVENTO", criacao),
                    bindData("VIGENCIA_AUTORIZACAO", DateTime{agora.days + kValidadePadraoDias}),
                    bindNumero("VALOR", valorDe(preco)),
                    bindNumero("STATUS", status),
                    bindTexto("URL_LINK", Value())};
  try {
    conexao.execute(SQL_RetornoPagamentoLink, binds);
  } catch (...) {
    // The mode is session state that no rollback undoes: it must not outlive a failed block.
    try {
      conexao.execute(SQL_DesligaReplicacao);
    } catch (const std::exception&) {
      // The block's own error is the one to report.
    }
    throw;
  }
}

void TCieloCheckout::TrataRetornoPagamentoOrderNumber(const std::string& AIdPedido, const std::string& AJson,
                                                      nexor::db::Connection& conexao) {
  Json j = leObjeto(AJson);
  const Json& itens = membro(objetoDe(j, "cart"), "items");
  if (!itens.is_array()) invalido("o campo \"items\" não é uma lista.");
  if (itens.empty() || !itens[0].is_object()) invalido("o carrinho não tem itens.");
  const auto precoUnitario = itens[0].find("unitPrice");
  const long long preco =
      precoUnitario == itens[0].end() || precoUnitario->is_null() ? 0 : inteiroDe(*precoUnitario, "unitPrice");
  const Json& pagamento = objetoDe(j, "payment");
  const DateTime criacao = dataDe(pagamento, "createdDate");
  const DateTime finalizacao = dataDe(pagamento, "finishedDate");
  const int status = RetornaStatusPagamento(texto(pagamento, "status"));

  const char *cartao, *operacao;
  switch (status) {
    case 2:
    case 7:
      cartao = "A", operacao = "F";
      break;
    case 3:
      cartao = "R", operacao = "C";
      break;
    case 4:
    case 5:
    case 8:
      cartao = "C", operacao = "C";
      break;
    default:
      return;
  }
  conexao.execute(SQL_RetornoOrderNumber,
                  {bindTexto("CARTAO_SITUACAO", cartao), bindNumero("SEQUENCIAL_PEDIDO", pedido(AIdPedido)),
                   bindTexto("OPERACAO", operacao), bindData("DATA", AgoraLocal()), bindData("DATA_EVENTO", criacao),
                   bindData("VIGENCIA_AUTORIZACAO", DateTime{finalizacao.days + kValidadePadraoDias}),
                   bindNumero("VALOR", valorDe(preco)), bindNumero("STATUS", status),
                   bindTexto("BANDEIRA", textoOpcional(pagamento, "brand")),
                   bindTexto("CODIGO_AUTORIZACAO", textoOpcional(pagamento, "authorizationCode"))});
}

void TCieloCheckout::TrataRetornoTransacao(const std::string& AIdPedido, const std::string& AJson,
                                           nexor::db::Connection& conexao, const std::string& AValor,
                                           const std::string& ATipo) {
  Json j = leObjeto(AJson);
  const long long status = inteiro(j, "status");
  const bool captura = ATipo == "U";
  const char* prefixo = captura ? MSG_ErroCaptura : MSG_ErroCancelamento;
  if (const char* recusa = captura ? textoCaptura(status) : textoCancelamento(status))
    throw Error(0, prefixo + std::string(recusa));
  // A status outside the acquirer's table is no confirmation of anything.
  if (status < 1 || status > 8) throw Error(0, prefixo + statusDesconhecido(status));
  long long centavos = 0;
  std::from_chars(AValor.data(), AValor.data() + AValor.size(), centavos);
  const DateTime agora = AgoraLocal();
  conexao.execute(
      SQL_RetornoTransacao,
      {bindTexto("CARTAO_SITUACAO", captura ? "A" : "C"), bindNumero("SEQUENCIAL_PEDIDO", pedido(AIdPedido)),
       bindTexto("OPERACAO", captura ? "V" : "C"), bindData("DATA", agora), bindData("DATA_EVENTO", agora),
       bindNumero("VALOR", valorDe(centavos)), bindNumero("STATUS", static_cast<double>(status))});
}

bool TCieloCheckout::AutorizacaoVigente(const std::string& AIdPedido, nexor::db::Connection& conexao) {
  nexor::db::Result r = conexao.execute(SQL_AutorizacaoVigente, {bindNumero("P_SEQUENCIAL_PEDIDO", pedido(AIdPedido))});
  return !r.rows.empty();
}
