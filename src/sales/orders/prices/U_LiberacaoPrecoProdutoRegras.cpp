/*
 * Holds the release rules and writes used by the price release forms. They bind a
 * TLiberacaoProduto to a statement's parameters, check a released price against the user's bands,
 * read those bands and the out-of-band permission, and write or delete releases.
 * VerificaLinhaPlanilha chains the bulk grid's checks in order: period, negative price, condition
 * against table, then band. The first refusal ends the chain. Results come back as a
 * TVerificacaoFaixa: an empty Recusa means accepted, and ForaAlcada marks an accepted price
 * outside the user's bands.
 */
#include "sales/orders/prices/U_LiberacaoPrecoProdutoRegras.h"

#include "core/U_FuncoesGlobais.h"
#include "platform/db/format.h"
#include "platform/db/query.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoSQL.h"
#include "sales/orders/prices/U_LiberacaoPrecoRegras.h"

namespace {

using nexor::db::Value;

// Only parameters the statement declares are set. This lets one binder serve both the update and
// the delete statements, whose parameter sets differ.
void Vincula(nexor::db::Query& q, const TLiberacaoProduto& L) {
  auto poe = [&](const char* nome, const Value& v) {
    if (nexor::db::Param* p = q.findParam(nome)) p->setValue(v);
  };
  poe("codigo_empresa", L.CodigoEmpresa);
  poe("codigo_cliente", L.CodigoCliente);
  poe("codigo_representante", L.CodigoRepresentante);
  poe("sequencial_tabela_preco", L.SequencialTabelaPreco);
  poe("sequencial_condicao_pagamento", L.SequencialCondicaoPagamento);
  poe("sequencial_produto", L.SequencialProduto);
  poe("data_vencimento", Value(L.DataVencimento));
  poe("data_vencimento_final", Value(L.DataVencimentoFinal));
  poe("preco_anterior", L.PrecoAnterior);
  poe("preco_liberado", L.PrecoLiberado);
  poe("peso_minimo_liberacao", L.PesoMinimoLiberacao);
  poe("comissao", L.Comissao);
  poe("altera_comissao", L.AlteraComissao);
  poe("venda_liberada", L.VendaLiberada);
  poe("rede", L.Rede ? 1 : 0);
  poe("liberado_preco_fora_alcada", L.ForaAlcada);
}

}  // namespace

std::string MensagemForaFaixa(bool FaixaValor, double Percentual, double PrecoLiberado) {
  return "Usuário não tem permissão de liberação de preço de " +
         (FaixaValor ? nexor::db::formatFloat("R$ ##,###,##0.0000", PrecoLiberado)
                     : nexor::db::floatToStr(Percentual) + "%");
}

TVerificacaoFaixa VerificaFaixaLiberacao(double PrecoAnterior, double PrecoLiberado,
                                         const std::vector<TFaixaLiberacao>& Faixas,
                                         const std::function<bool()>& PermiteForaFaixa) {
  TVerificacaoFaixa r;
  // A price of 0 releases nothing: it is no discount of 100 %.
  if (PrecoLiberado == 0 || PrecoAnterior <= PrecoLiberado) return r;
  // Worked example: a previous price of 10.00 released at 8.50 gives p = 15.00 (percent) and d =
  // 1.50 (value).
  const double p = Arredonda((PrecoAnterior - PrecoLiberado) / PrecoAnterior * 100, 2);
  const double d = Arredonda(PrecoAnterior - PrecoLiberado, 2);
  // With no bands at all, the release is refused unless the user may release outside bands. In
  // that case it is accepted and flagged ForaAlcada.
  if (Faixas.empty()) {
    if (!PermiteForaFaixa())
      r.Recusa = MSG_SemPermissaoLiberacao;
    else
      r.ForaAlcada = 1;
    return r;
  }
  // Only the last band type decides, as the bands are read.
  const TFaixaLiberacao& f = Faixas.back();
  const bool valor = f.Tipo == "V";
  const double testado = valor ? d : p;
  // Both bounds are inclusive. A band of 0 to 10 accepts d = 1.50 under type "V", but rejects p =
  // 15.00 under any other type.
  if (f.Minimo <= testado && testado <= f.Maximo) return r;
  // The permission is a callback, so its query runs only when the price actually falls outside the
  // band.
  if (PermiteForaFaixa()) {
    r.ForaAlcada = 1;
    return r;
  }
  // The message shows the released price for value bands and the discount percentage otherwise.
  r.Recusa = MensagemForaFaixa(valor, p, PrecoLiberado);
  return r;
}

std::string RecusaPeriodo(nexor::db::DateTime Inicio, nexor::db::DateTime Fim) {
  // Only the day parts are compared, so a period that starts and ends on the same day is accepted.
  return Inicio.days > Fim.days ? MSG_PeriodoInvalido : std::string();
}

std::vector<TFaixaLiberacao> FaixasDoUsuario(nexor::db::Database& Banco) { return LeFaixas(Banco, SQL_FaixasUsuario); }

std::vector<TFaixaLiberacao> LeFaixas(nexor::db::Database& Banco, const char* Sql) {
  nexor::db::Query q(&Banco);
  q.sql().setText(Sql);
  q.open();
  std::vector<TFaixaLiberacao> r;
  for (q.first(); !q.eof(); q.next())
    r.push_back({q.fieldByName("PERCENTUAL_MINIMO").asFloat(), q.fieldByName("PERCENTUAL_MAXIMO").asFloat(),
                 q.fieldByName("TIPO_FAIXA").isNull() ? std::string() : q.fieldByName("TIPO_FAIXA").asString()});
  return r;
}

bool PermiteForaFaixa(nexor::db::Database& Banco) {
  nexor::db::Query q(&Banco);
  q.sql().setText(SQL_PermissaoUsuario);
  q.open();
  // When no permission row is returned, the answer is no. Otherwise any nonzero flag grants the
  // permission.
  return !q.isEmpty() && q.fieldByName("PERMITE_PREC_FORA_FX_LIBERACAO").asFloat() != 0;
}

void GravaLiberacao(nexor::db::Database& Banco, const TLiberacaoProduto& L, double Id) {
  nexor::db::Query q(&Banco);
  q.sql().setText(SQL_Atualiza);
  Vincula(q, L);
  // The id is set with paramByName after binding, so the update statement must declare it.
  q.paramByName("id_liberacao_preco").setAsFloat(Id);
  q.execSql();
}

void ExcluiLiberacoes(nexor::db::Database& Banco, const TLiberacaoProduto& L) {
  nexor::db::Query q(&Banco);
  q.sql().setText(SQL_ExcluiLiberacoes);
  Vincula(q, L);
  q.execSql();
}

// --- the bulk grid's reads and its post rule ------------------------------------------------------

TVerificacaoFaixa VerificaLinhaPlanilha(nexor::db::Database& Banco, const TLiberacaoProduto& L) {
  TVerificacaoFaixa r;
  r.Recusa = RecusaPeriodo(L.DataVencimento, L.DataVencimentoFinal);
  if (!r.Recusa.empty()) return r;
  // Below zero the discount exceeds the table price and would pass a value band.
  if (L.PrecoLiberado < 0) {
    r.Recusa = MSG_LiberacaoPrecoNegativo;
    r.Erro = true;
    return r;
  }
  // A condition of 0 means none was given, and then the check against the table is skipped.
  if (L.SequencialCondicaoPagamento != 0 &&
      !CondicaoValidaTabela(Banco, Value(L.CodigoCliente), Value(L.SequencialCondicaoPagamento),
                            Value(L.SequencialTabelaPreco), SQL_PlanilhaCondicaoTabela)) {
    r.Recusa = MSG_LiberacaoCondicaoTabela;
    return r;
  }
  // The user's bands are read from the database on every call, one query per checked row.
  return VerificaFaixaLiberacao(L.PrecoAnterior, L.PrecoLiberado, FaixasDoUsuario(Banco),
                                [&] { return PermiteForaFaixa(Banco); });
}
