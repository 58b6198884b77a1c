/*
 * Applies the header rules that depend on the customer, the agent or the category. Each function
 * runs one query through AbreConsulta with header fields as parameters, then writes derived
 * columns back through ICabecalhoPedido or returns a refusal. A refusal is a TMensagemRegra held
 * in TRecusaRegra, and std::nullopt means accepted. Several functions clear the columns a failed
 * lookup would otherwise leave stale. GravaPedidoCliente alone executes a statement, and only when
 * notaPedidoOrigemNaoAutorizada holds.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSecaoComercial.h"

#include "core/U_DataModule_Library.h"
#include "platform/text/text.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoSQL.h"

using nexor::db::Value;
using nexor::ui::MessageKind;

const char* const MSG_ClienteRemessaNaoEncontrado = "Cliente não Encontrado";
const char* const MSG_SecaoComercialNaoEncontrada = "Esta Seção Comercial não está cadastrada para o cliente!";
const char* const MSG_NotaDevolucaoInvalida =
    "Atenção! Nota de Devolução não está aberta ou não pertence ao cliente informado neste pedido! Por favor "
    "Verifique!";

namespace {}  // namespace

TAbasCategoria ConfiguraAbasCategoria(ICabecalhoPedido& Cabecalho, const std::string& vUf_Cliente,
                                      const Value& ObservacaoRemessa) {
  TAbasCategoria a;
  auto q =
      AbreConsulta(SQL_Categoria, {{"SEQUENCIAL_CATEGORIA_PEDIDO", Cabecalho.Campo("SEQUENCIAL_CATEGORIA_PEDIDO")}});
  // Clears a column only while editing and only if it is set, so browsing never writes and an
  // empty column is not redefined.
  auto limpa = [&](const char* c) {
    if (Cabecalho.Editando() && !Cabecalho.Campo(c).isNull()) Cabecalho.Define(c, Value());
  };
  // An unknown category hides the export page and leaves RemessaVisivel unset, so the remittance
  // page keeps its current state.
  if (q->isEmpty()) {
    limpa("SEQUENCIAL_PORTO");
    return a;
  }
  // Either the category's sub-operation or a foreign customer shows the port; e.g. a domestic
  // category with a customer in "EX" still shows it.
  a.ExportacaoVisivel = campo(*q, "SUB_OPERACAO").toText() == "EXP" || vUf_Cliente == "EX";
  if (!a.ExportacaoVisivel) limpa("SEQUENCIAL_PORTO");
  // Only GERAR_NOTA_REMESSA equal to 1 shows the remittance page; any other value hides it.
  a.RemessaVisivel = NumeroDe(campo(*q, "GERAR_NOTA_REMESSA")) == 1;
  if (!*a.RemessaVisivel) {
    limpa("CODIGO_CLIENTE_REMESSA");
    // The observation lives outside the header, so the caller is asked to clear it; a text of
    // spaces only counts as blank and is left alone.
    a.LimpaObservacaoRemessa = !nexor::text::trim(ObservacaoRemessa.toText()).empty();
  }
  return a;
}

TRecusaRegra AplicaSecaoComercial(ICabecalhoPedido& Cabecalho) {
  auto q = AbreConsulta(SQL_SecaoCliente, {{"codigo_cliente", Cabecalho.Campo("CODIGO_CLIENTE")},
                                           {"id_secao_comercial", Cabecalho.Campo("ID_SECAO_COMERCIAL")}});
  if (q->isEmpty()) {
    // Taken in silence, the section would leave the order without its price table, and every
    // later field would complain of that instead.
    Cabecalho.Define("DESCRICAO_SECAO_COMERCIAL", Value());
    return TMensagemRegra{MSG_SecaoComercialNaoEncontrada};
  }
  // The description and the price table come from the same row, so the section and its table
  // change together.
  Cabecalho.Define("DESCRICAO_SECAO_COMERCIAL", campo(*q, "DESCRICAO_SECAO"));
  Cabecalho.Define("NUMERO_TABELA", campo(*q, "NUMERO_TABELA"));
  Cabecalho.Define("DESCRICAO_TABELA_PRECO", campo(*q, "DESCRICAO_TABELA"));
  return std::nullopt;
}

void CarregaPorto(ICabecalhoPedido& Cabecalho) {
  auto q = AbreConsulta(SQL_DescricaoPorto, {{"SEQUENCIAL_PORTO", Cabecalho.Campo("SEQUENCIAL_PORTO")}});
  // Takes the first column of the first row; an unknown port gives empty text rather than null.
  Cabecalho.Define("DESCRICAO_PORTO", Value(q->isEmpty() ? std::string() : q->field(0).value().toText()));
}

TRecusaRegra ValidaClienteRemessa(ICabecalhoPedido& Cabecalho) {
  auto q = AbreConsulta(SQL_ClienteRemessa, {{"CODIGO_REPRESENTANTE", Cabecalho.Campo("CODIGO_REPRESENTANTE")},
                                             {"CODIGO_CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE_REMESSA")}});
  if (!q->isEmpty()) {
    Cabecalho.Define("NOME_CLIENTE_REMESSA", campo(*q, "NOME"));
    return std::nullopt;
  }
  // The name and the code are both cleared, so the header never keeps a code without its name.
  Cabecalho.Define("NOME_CLIENTE_REMESSA", Value());
  Cabecalho.Define("CODIGO_CLIENTE_REMESSA", Value());
  return TMensagemRegra{MSG_ClienteRemessaNaoEncontrado, MessageKind::Error};
}

TRecusaRegra ValidaNotaDevolucao(ICabecalhoPedido& Cabecalho) {
  auto q = AbreConsulta(SQL_NotaDevolucao, {{"sequencial_nota_entrada", Cabecalho.Campo("NOTA_DEVOLUCAO")},
                                            {"CODIGO_CLIENTE", Cabecalho.Campo("CODIGO_CLIENTE")}});
  // On refusal the previous description and number stay in the header.
  if (q->isEmpty()) return TMensagemRegra{MSG_NotaDevolucaoInvalida, MessageKind::Error};
  Cabecalho.Define("DESCRICAO_NOTA_DEVOLUCAO", campo(*q, "DESC_ENTRADA_DEV"));
  Cabecalho.Define("NUMERO_NOTA_DEVOLUCAO", campo(*q, "NOTA_ENTRADA"));
  return std::nullopt;
}

bool notaPedidoOrigemNaoAutorizada(const ICabecalhoPedido& Cabecalho) {
  // The list's record does not carry the origin: the stored order tells.
  auto q =
      AbreConsulta(SQL_NotaPedidoOrigemNaoAutorizada, {{"sequencial_pedido", Cabecalho.Campo("SEQUENCIAL_PEDIDO")}});
  // No row, or any value other than 1, counts as authorised.
  return !q->isEmpty() && NumeroDe(q->field(0).value()) == 1;
}

bool GravaPedidoCliente(const ICabecalhoPedido& Cabecalho) {
  const Value numero = Cabecalho.Campo("PEDIDO_CLIENTE");
  // Nothing is written without a customer order number, or when the origin invoice counts as
  // authorised.
  if (numero.isNull() || !notaPedidoOrigemNaoAutorizada(Cabecalho)) return false;
  // Outside any save the statement commits by itself; inside one it goes with it.
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_AtualizaPedidoCliente);
  // Bound as text, e.g. a number 4521 binds "4521".
  q.paramByName("PEDIDO_CLIENTE").setAsString(numero.toText());
  q.paramByName("sequencial_pedido").setValue(Cabecalho.Campo("SEQUENCIAL_PEDIDO"));
  q.execSql();
  return true;
}
