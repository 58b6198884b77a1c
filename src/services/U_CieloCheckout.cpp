#include "services/U_CieloCheckout.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/db/error.h"
#include "platform/text/text.h"
#include "services/U_BrivantaCheckoutConn.h"
#include "services/U_CieloCheckoutSQL.h"
#include "services/U_CieloCheckoutTextos.h"
#include "services/U_RelogioLocal.h"

namespace {

using nexor::db::Error;

const char* const kRecursoToken = "Token";
constexpr std::size_t kTamanhoDescricao = 512;

using nexor::text::trim;

// A text that is not a number counts as order 0.
long long numeroPedido(const std::string& texto) {
  long long n = 0;
  std::string t = trim(texto);
  auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), n);
  return erro == std::errc() && fim == t.data() + t.size() ? n : 0;
}

double centavos(const std::string& texto) {
  double n = 0;
  std::from_chars(texto.data(), texto.data() + texto.size(), n);
  return n;
}

// One path segment: the identifiers come from the API's own answers and may not redirect the call.
std::string segmento(const std::string& texto) { return nexor::text::percentEncode(texto); }

std::string campo(nexor::db::Query& q, const char* nome) {
  const nexor::db::Field& f = q.fieldByName(nome);
  return f.isNull() ? std::string() : f.asString();
}

}  // namespace

struct TCieloCheckout::Operacao {
  enum class Precondicao { Nenhuma, IdLink, OrderNumber, Captura, Cancelamento };
  enum class Corpo { Vazio, LinkCriacao, LinkAlteracao };
  enum class Parametro { Nenhum, IdLink, PagamentosIdLink, OrderNumber, Captura, Cancelamento };
  enum class Tratamento { Link, PagamentoLink, PagamentoOrderNumber, Transacao };
  const char* recurso;
  const char* letra;  // verb and log letter
  Precondicao precondicao;
  Corpo corpo;
  Parametro parametro;
  Tratamento tratamento;
};

TCieloCheckout::TCieloCheckout() {
  TDadosAPI.setName("TDadosAPI");
  TDadosAPI.sql().add(SQL_TokenAPI);
  TPedido.setName("TPedido");
  TPedido.sql().add(SQL_Pedido);
}

TCieloCheckout::~TCieloCheckout() = default;

std::string TCieloCheckout::CriarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) {
  static const Operacao op{"CriarLinkPagamento",           "I",
                           Operacao::Precondicao::Nenhuma, Operacao::Corpo::LinkCriacao,
                           Operacao::Parametro::Nenhum,    Operacao::Tratamento::Link};
  return Executa(op, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::AtualizarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) {
  static const Operacao op{"AtualizarLinkPagamento",      "U",
                           Operacao::Precondicao::IdLink, Operacao::Corpo::LinkAlteracao,
                           Operacao::Parametro::IdLink,   Operacao::Tratamento::Link};
  return Executa(op, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::ConsultarLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) {
  static const Operacao op{"ConsultarLinkPagamento",      "G",
                           Operacao::Precondicao::IdLink, Operacao::Corpo::Vazio,
                           Operacao::Parametro::IdLink,   Operacao::Tratamento::Link};
  return Executa(op, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::ExcluirLinkPagamento(const std::string& AIdPedido, std::string& AJsonRetorno) {
  static const Operacao op{"ExcluirLinkPagamento",        "D",
                           Operacao::Precondicao::IdLink, Operacao::Corpo::Vazio,
                           Operacao::Parametro::IdLink,   Operacao::Tratamento::Link};
  return Executa(op, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::ConsultarPagamentoIDLink(const std::string& AIdPedido, std::string& AJsonRetorno) {
  static const Operacao op{"ConsultarPagamentoIDLink",
                           "G",
                           Operacao::Precondicao::IdLink,
                           Operacao::Corpo::Vazio,
                           Operacao::Parametro::PagamentosIdLink,
                           Operacao::Tratamento::PagamentoLink};
  return Executa(op, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::ConsultarPagamentoCheckoutOrderNumber(const std::string& AIdPedido,
                                                                  std::string& AJsonRetorno) {
  static const Operacao op{"ConsultarPagamentoCheckoutOrderNumber", "G",
                           Operacao::Precondicao::OrderNumber,      Operacao::Corpo::Vazio,
                           Operacao::Parametro::OrderNumber,        Operacao::Tratamento::PagamentoOrderNumber};
  return Executa(op, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::CapturarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno) {
  static const Operacao op{"CapturarTransacao",
                           "U",
                           Operacao::Precondicao::Captura,
                           Operacao::Corpo::Vazio,
                           Operacao::Parametro::Captura,
                           Operacao::Tratamento::Transacao};
  return Executa(op, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::CancelarTransacao(const std::string& AIdPedido, std::string& AJsonRetorno) {
  static const Operacao op{"CancelarTransacao",
                           "U",
                           Operacao::Precondicao::Cancelamento,
                           Operacao::Corpo::Vazio,
                           Operacao::Parametro::Cancelamento,
                           Operacao::Tratamento::Transacao};
  return Executa(op, AIdPedido, AJsonRetorno);
}

std::string TCieloCheckout::Executa(const Operacao& op, const std::string& AIdPedido, std::string& AJsonRetorno) {
  AJsonRetorno.clear();
  std::string resultado;
  TBrivantaCheckoutConn conn;
  try {
    nexor::db::Connection& conexao = conn.Conexao();
    TPedido.setConnection(conn.FDConnection.handle());
    TDadosAPI.setConnection(conn.FDConnection.handle());
    const std::string letra = op.letra;
    const std::string id = trim(AIdPedido);

    if (op.corpo == Operacao::Corpo::LinkCriacao && !id.empty() && id != "0") AtualizaPercPreAutorizacao(conexao, id);

    TPedido.close();
    TPedido.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(static_cast<double>(numeroPedido(id)));
    TPedido.open();
    if (TPedido.isEmpty()) throw Error(0, MSG_PedidoNaoEncontrado);
    if (TPedido.fieldByName("TIPO_INTEGRACAO_API").isNull() ||
        TPedido.fieldByName("TIPO_INTEGRACAO_API").asFloat() != 1)
      throw Error(0, MSG_EspecieNaoConfigurada);

    const std::string idLink = trim(campo(TPedido, "ID_LINK"));
    const std::string orderNumber = campo(TPedido, "ORDER_NUMBER_LINK");
    const std::string valorEnviado = campo(TPedido, "VALOR_ENVIADO");
    const std::string valorNota = campo(TPedido, "VALOR_TOTAL_NOTA");
    switch (op.precondicao) {
      case Operacao::Precondicao::Nenhuma:
        break;
      case Operacao::Precondicao::IdLink:
        if (idLink.empty()) throw Error(0, MSG_SemIdLink);
        break;
      case Operacao::Precondicao::OrderNumber:
        if (orderNumber.empty()) throw Error(0, MSG_SemOrderNumber);
        break;
      case Operacao::Precondicao::Cancelamento:
        if (campo(TPedido, "CARTAO_SITUACAO") == "C") throw Error(0, MSG_JaCancelado);
        [[fallthrough]];
      case Operacao::Precondicao::Captura:
        if (orderNumber.empty()) throw Error(0, MSG_SemOrderNumber);
        if (centavos(valorEnviado) < centavos(valorNota)) throw Error(0, MSG_ValorNotaMaior);
        break;
    }

    const std::string idApi = campo(TPedido, "ID_INTEGRACAO_API");
    // A resource that is not configured makes no call; its handler would read an empty answer, and
    // a deletion must not clear the link the API still holds.
    if (!conn.RecursoHabilitado(idApi, op.recurso)) throw Error(0, MSG_RetornoVazio);

    bool verificaVigencia = false, dataVigente = true;
    if (op.tratamento == Operacao::Tratamento::PagamentoLink) {
      verificaVigencia = true;
      dataVigente = AutorizacaoVigente(id, conexao);
    }
    ValidaToken(conexao, idApi, id);
    const std::string servico = conn.RetornaNomeServico(idApi, op.recurso);

    nlohmann::ordered_json corpo = nlohmann::ordered_json::object();
    if (op.corpo != Operacao::Corpo::Vazio) {
      const std::string numero = campo(TPedido, "NUMERO_PEDIDO");
      corpo["Type"] = "Asset";
      corpo["name"] = "Pedido (" + numero + ")";
      corpo["description"] = DescricaoProdutos(conexao, id);
      if (op.corpo == Operacao::Corpo::LinkCriacao) corpo["showDescription"] = "true";
      corpo["price"] = campo(TPedido, "VALOR_TOTAL");
      corpo["weight"] = campo(TPedido, "PESO");
      corpo["shipping"] = nlohmann::ordered_json{{"type", "Free"}};
      corpo["SoftDescriptor"] = "Pedido" + numero;
    }

    std::string parametro;
    const bool valoresDiferem = centavos(valorEnviado) != centavos(valorNota);
    switch (op.parametro) {
      case Operacao::Parametro::Nenhum:
        break;
      case Operacao::Parametro::IdLink:
        parametro = segmento(idLink);
        break;
      case Operacao::Parametro::PagamentosIdLink:
        parametro = segmento(idLink) + "/payments";
        break;
      case Operacao::Parametro::OrderNumber:
        parametro = segmento(orderNumber);
        break;
      case Operacao::Parametro::Captura:
        parametro = segmento(orderNumber) + (valoresDiferem ? "/capture?amount=" + valorNota : "/capture");
        break;
      case Operacao::Parametro::Cancelamento:
        parametro = segmento(orderNumber) + (valoresDiferem ? "/void?amount=" + valorNota : "/void");
        break;
    }

    int status = 0;
    resultado = conn.RequestJson(idApi, letra, servico, op.recurso, id, corpo, parametro, status, AJsonRetorno, letra,
                                 TAutenticacao::OAUTH2, verificaVigencia, dataVigente);
    if (resultado == "OK") {
      switch (op.tratamento) {
        case Operacao::Tratamento::Link:
          TrataRetornoLink(id, AJsonRetorno, conexao, letra);
          break;
        case Operacao::Tratamento::PagamentoLink:
          TrataRetornoPagamentoLink(id, AJsonRetorno, conexao);
          break;
        case Operacao::Tratamento::PagamentoOrderNumber:
          TrataRetornoPagamentoOrderNumber(id, AJsonRetorno, conexao);
          break;
        case Operacao::Tratamento::Transacao:
          TrataRetornoTransacao(id, AJsonRetorno, conexao, valorNota,
                                op.precondicao == Operacao::Precondicao::Cancelamento ? "D" : "U");
          break;
      }
    }
  } catch (const std::exception& e) {
    resultado = e.what();
  }
  TPedido.setConnection(nullptr);
  TDadosAPI.setConnection(nullptr);
  conn.Fecha();
  return resultado;
}

void TCieloCheckout::AtualizaPercPreAutorizacao(nexor::db::Connection& conexao, const std::string& AIdPedido) {
  conexao.execute(SQL_AtualizaPercPreAutorizacao,
                  {{"P_SEQUENCIAL_PEDIDO", nexor::db::Value(static_cast<double>(numeroPedido(AIdPedido))),
                    nexor::db::FieldType::Float}});
}

std::string TCieloCheckout::DescricaoProdutos(nexor::db::Connection& conexao, const std::string& AIdPedido) {
  nexor::db::Result r = conexao.execute(
      SQL_SegmentosProdutos, {{"SEQUENCIAL_PEDIDO", nexor::db::Value(static_cast<double>(numeroPedido(AIdPedido))),
                               nexor::db::FieldType::Float}});
  // The segments joined with commas, cut to the column's size; a bar then a comma becomes one bar.
  std::string lista;
  for (const auto& linha : r.rows) {
    if (!lista.empty()) lista += ",";
    lista += linha[0].isNull() ? std::string() : linha[0].toText();
  }
  // Cut by characters, as the database does, never inside one.
  std::size_t caracteres = 0, corte = 0;
  while (corte < lista.size() && caracteres < kTamanhoDescricao) {
    ++corte;
    while (corte < lista.size() && (static_cast<unsigned char>(lista[corte]) & 0xC0) == 0x80) ++corte;
    ++caracteres;
  }
  lista.resize(corte);
  std::string descricao;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    descricao += lista[i];
    if (lista[i] == '|' && i + 1 < lista.size() && lista[i + 1] == ',') ++i;
  }
  return descricao;
}

void TCieloCheckout::ValidaToken(nexor::db::Connection& conexao, const std::string& AIdAPI,
                                 const std::string& AIdPedido) {
  TDadosAPI.close();
  TDadosAPI.paramByName("id_integracao_api").setAsString(AIdAPI);
  TDadosAPI.open();
  const nexor::db::Field& validade = TDadosAPI.fieldByName("VALIDADE_TOKEN");
  const bool vigente = !TDadosAPI.isEmpty() && !validade.isNull() && AgoraLocal() < validade.asDateTime();
  TDadosAPI.close();
  if (vigente) return;
  try {
    GeraToken(conexao, AIdAPI, AIdPedido);
  } catch (const std::exception&) {
    throw Error(0, MSG_FalhaNovoToken);
  }
}

void TCieloCheckout::GeraToken(nexor::db::Connection& conexao, const std::string& AIdAPI,
                               const std::string& AIdPedido) {
  TBrivantaCheckoutConn conn;
  int status = 0;
  std::string retorno, resultado;
  if (conn.RecursoHabilitado(AIdAPI, kRecursoToken)) {
    // No resource name: the token's reply never reaches the exchange log.
    resultado =
        conn.RequestJson(AIdAPI, "I", conn.RetornaNomeServico(AIdAPI, kRecursoToken), "", AIdPedido,
                         nlohmann::ordered_json::object(), "", status, retorno, "I", TAutenticacao::BASIC, false, true);
  }
  if (resultado != "OK" || status < 200 || status > 299) throw Error(0, MSG_FalhaToken);
  auto resposta = nlohmann::json::parse(retorno);
  const std::string token = resposta.at("access_token").get<std::string>();
  if (!resposta.contains("token_type")) throw Error(0, MSG_FalhaToken);
  const auto& expira = resposta.at("expires_in");
  long long segundos = expira.is_string() ? std::stoll(expira.get<std::string>()) : expira.get<long long>();
  nexor::db::DateTime validade{AgoraLocal().days + static_cast<double>(segundos) / 86400.0};
  conexao.execute(SQL_GravaToken, {{"TOKEN", nexor::db::Value(token), nexor::db::FieldType::Text},
                                   {"VALIDADE_TOKEN", nexor::db::Value(validade), nexor::db::FieldType::DateTime},
                                   {"ID_INTEGRACAO_API", nexor::db::Value(AIdAPI), nexor::db::FieldType::Text}});
}

std::string TCieloCheckout::getCamposJsonString(const std::string& json, const std::string& value) {
  std::string ascii;
  // Multi-byte characters become one "?" each.
  for (std::size_t i = 0; i < json.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(json[i]);
    if (c < 0x80) {
      ascii += static_cast<char>(c);
    } else if (c >= 0xC0 || i == 0 || (static_cast<unsigned char>(json[i - 1]) < 0x80)) {
      ascii += '?';
    }
  }
  const std::string procurado = trim(value);
  auto igual = [&procurado](const std::string& nome) { return nexor::text::equalsIgnoreCase(trim(nome), procurado); };
  std::function<std::optional<std::string>(const nlohmann::ordered_json&)> procura =
      [&](const nlohmann::ordered_json& objeto) -> std::optional<std::string> {
    for (const auto& [nome, valor] : objeto.items()) {
      if (igual(nome)) {
        if (valor.is_string()) return valor.get<std::string>();
        if (valor.is_number() || valor.is_boolean()) return valor.dump();
        return std::string();
      }
      if (valor.is_object()) {
        if (auto achado = procura(valor)) return achado;
      } else if (valor.is_array() && !valor.empty()) {
        if (!valor[0].is_object()) throw std::invalid_argument("first element is no object");
        if (auto achado = procura(valor[0])) return achado;
      }
    }
    return std::nullopt;
  };
  auto raiz = nlohmann::ordered_json::parse(ascii, nullptr, false);
  if (raiz.is_discarded() || !raiz.is_object()) return {};
  try {
    return procura(raiz).value_or("");
  } catch (const std::invalid_argument&) {
    return {};  // an array whose first element is no object ends the search, as any other failure
  }
}
