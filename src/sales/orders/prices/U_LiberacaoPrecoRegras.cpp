/*
 * Checks a release record before it is stored and holds the look-ups those checks need: the table
 * price, condition validity, the release bands and the band test. ValidaGravacaoLiberacao runs the
 * checks in a fixed order on the dataset's current row and returns the first refusal with its kind
 * and the field to focus. Along the way it writes back the refreshed table price, the out-of-band
 * flag, cleared conditions and the releasing user. VerificaFaixas works only on its arguments and
 * calls the permission callback only when no band covers the discount.
 */
#include "sales/orders/prices/U_LiberacaoPrecoRegras.h"

#include "core/U_FuncoesGlobais.h"
#include "platform/db/query.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/prices/U_LiberacaoPrecoSQL.h"

namespace {

using nexor::db::Value;
using nexor::ui::MessageKind;
using Foco = TRecusaLiberacao::Foco;

// Most checks keep the defaults: an error with no field to focus.
TRecusaLiberacao recusaLiberacao(const std::string& Mensagem, MessageKind Tipo = MessageKind::Error,
                                 Foco Campo = Foco::Nenhum) {
  TRecusaLiberacao r;
  r.Mensagem = Mensagem;
  r.Tipo = Tipo;
  r.Campo = Campo;
  return r;
}

Value campoDeLiberacao(const nexor::db::Dataset& d, const char* nome) { return d.fieldByName(nome).value(); }

// A key changed since it was read; 5 read as a whole number is the 5.0 a look-up wrote.
bool mudouLiberacao(const nexor::db::Field& f) {
  // A NULL on one side only counts as a change; two NULLs do not.
  const Value a = f.value(), b = f.oldValue();
  return a.isNull() != b.isNull() || numero(a) != numero(b);
}

// The entity of an entity code must exist and be active; `Inativo` names the refusal.
std::string ValidaEntidadeLiberacao(const Value& Codigo, const char* Inativo, const char* NaoCadastrado) {
  // An empty or zero code is not checked and passes.
  if (Codigo.isNull() || numero(Codigo) == 0) return {};
  const Value id = BuscaValor("nexor_ven.entidade", "id_entidade", "codigo_entidade", "", Codigo);
  // An entity code that names no entity is refused as unknown, not left to fail converting.
  if (id.isNull()) return NaoCadastrado;
  return EntidadeAtiva(id.toFloat()) == 0 ? Inativo : std::string();
}

}  // namespace

std::optional<TPrecoTabela> PrecoTabela(nexor::db::Database& Banco, const Value& Tabela, const Value& Produto,
                                        const Value& Condicao, double Quantidade, const char* Sql) {
  // Without a table or a product no statement runs and no price comes back.
  if (Tabela.isNull() || Produto.isNull()) return std::nullopt;
  nexor::db::Query q(&Banco);
  // A null Sql picks SQL_LiberacaoPrecoTabela; any statement passed must take the same four
  // parameters and return PRECO, PRECO_CUSTO and VENDA_LIBERADA.
  q.sql().setText(Sql ? Sql : SQL_LiberacaoPrecoTabela);
  q.paramByName("SEQUENCIAL_TABELA_PRECO").setValue(Tabela);
  q.paramByName("SEQUENCIAL_PRODUTO").setValue(Produto);
  q.paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(Condicao);
  q.paramByName("QUANTIDADE").setAsFloat(Quantidade);
  q.open();
  if (q.isEmpty()) return std::nullopt;
  TPrecoTabela p;
  p.Preco = numero(q.fieldByName("PRECO").value());
  p.PrecoCusto = numero(q.fieldByName("PRECO_CUSTO").value());
  // Kept as a Value, so a NULL reaches the caller unchanged.
  p.VendaLiberada = q.fieldByName("VENDA_LIBERADA").value();
  return p;
}

bool CondicaoValidaTabela(nexor::db::Database& Banco, const Value& Cliente, const Value& Condicao, const Value& Tabela,
                          const char* Sql) {
  nexor::db::Query q(&Banco);
  q.sql().setText(Sql ? Sql : SQL_LiberacaoCondicaoTabela);
  q.paramByName("CODIGO_CLIENTE").setValue(Cliente);
  q.paramByName("SEQUENCIAL_CONDICAO_PAGAMENTO").setValue(Condicao);
  q.paramByName("SEQUENCIAL_TABELA_PRECO").setValue(Tabela);
  q.open();
  return !q.isEmpty();
}

std::vector<TFaixaLiberacao> FaixasLiberacao(nexor::db::Database& Banco) {
  return LeFaixas(Banco, SQL_FaixasLiberacao);
}

TVerificacaoFaixa VerificaFaixas(double PrecoAnterior, double PrecoLiberado, const std::vector<TFaixaLiberacao>& Faixas,
                                 const std::function<bool()>& PermiteForaFaixa) {
  TVerificacaoFaixa r;
  // Only a discount is checked; without a previous price there is no percentage (a negative
  // released price is refused before the bands are read).
  if (PrecoAnterior <= PrecoLiberado || PrecoAnterior <= 0) return r;
  // E.g. previous 200 and released 180 give p = 10 (percent) and d = 20 (value); a band of type
  // "V" is tested with d, any other type with p.
  const double p = Arredonda((PrecoAnterior - PrecoLiberado) / PrecoAnterior * 100, 2);
  const double d = Arredonda(PrecoAnterior - PrecoLiberado, 2);
  // With no band at all only the permission decides, and the refusal is the plain no-permission
  // message.
  if (Faixas.empty()) {
    if (PermiteForaFaixa())
      r.ForaAlcada = 1;
    else
      r.Recusa = MSG_SemPermissaoLiberacao;
    return r;
  }
  for (const TFaixaLiberacao& f : Faixas) {
    const double testado = f.Tipo == "V" ? d : p;
    // The first band covering its figure accepts with ForaAlcada 0; band order only matters when
    // none covers.
    if (f.Minimo <= testado && testado <= f.Maximo) return r;
  }
  if (PermiteForaFaixa()) {
    r.ForaAlcada = 1;
    return r;
  }
  // The wording follows the last band's type: bands {P 0–5, V 0–10} with 200 → 180 miss both (10 >
  // 5, 20 > 10), and without permission the value wording is used with p = 10 and 180.
  r.Recusa = MensagemForaFaixa(Faixas.back().Tipo == "V", p, PrecoLiberado);
  return r;
}

TRecusaLiberacao ValidaGravacaoLiberacao(nexor::db::Dataset& L, nexor::db::Database& Banco, bool Descentralizada) {
  // The first refusal returns; fields written further down stay on the row even when a later check
  // refuses.
  if (std::string m = ValidaEntidadeLiberacao(campoDeLiberacao(L, "CODIGO_ENTIDADE_CLIENTE"),
                                              MSG_LiberacaoClienteInativo, MSG_LiberacaoClienteNaoCadastrado);
      !m.empty())
    return recusaLiberacao(m);
  if (std::string m = ValidaEntidadeLiberacao(campoDeLiberacao(L, "CODIGO_ENTIDADE_REPRESENTANTE"),
                                              MSG_LiberacaoAgenteInativo, MSG_LiberacaoRepresentanteNaoCadastrado);
      !m.empty())
    return recusaLiberacao(m);
  if (campoDeLiberacao(L, "SEQUENCIAL_PRODUTO").isNull())
    return recusaLiberacao(MSG_LiberacaoProdutoNaoInformado, MessageKind::Error, Foco::Produto);
  const Value liberado = campoDeLiberacao(L, "Preço Liberado");
  if (liberado.isNull()) return recusaLiberacao(MSG_LiberacaoPrecoNaoInformado, MessageKind::Error, Foco::Preco);
  if (liberado.toFloat() < 0) return recusaLiberacao(MSG_LiberacaoPrecoNegativo, MessageKind::Error, Foco::Preco);

  // The table price of a new release (or of a changed product or table) is read before the bands
  // are walked: checked against a previous price left stale or empty, any discount would pass.
  const nexor::db::Field& produto = L.fieldByName("SEQUENCIAL_PRODUTO");
  const nexor::db::Field& tabela = L.fieldByName("SEQUENCIAL_TABELA_PRECO");
  const bool novo = L.state() == nexor::db::DatasetState::Insert;
  if (novo || mudouLiberacao(produto) || mudouLiberacao(tabela)) {
    // For a table that varies by unit sold (1) the minimum weight is the quantity priced, else 0;
    // e.g. variation 1 and weight 50 price a quantity of 50.
    const double quantidade = numero(campoDeLiberacao(L, "VARIACAO_UNIDADE_VENDIDA")) == 1
                                  ? numero(campoDeLiberacao(L, "PESO_MINIMO_LIBERACAO"))
                                  : 0;
    // No price row leaves "Preço Anterior" and the cost as they were.
    if (const auto preco = PrecoTabela(Banco, tabela.value(), produto.value(),
                                       campoDeLiberacao(L, "SEQUENCIAL_CONDICAO_PAGAMENTO"), quantidade)) {
      L.fieldByName("Preço Anterior").setAsFloat(preco->Preco);
      L.fieldByName("PRECO_CUSTO_ANTERIOR").setAsFloat(preco->PrecoCusto);
    }
  }

  // Reset first, so a row saved again within the bands does not keep a 1 from an earlier save.
  L.fieldByName("LIBERADO_PRECO_FORA_ALCADA").setAsInteger(0);
  const TVerificacaoFaixa faixa = VerificaFaixas(numero(campoDeLiberacao(L, "Preço Anterior")), liberado.toFloat(),
                                                 FaixasLiberacao(Banco), [&Banco] { return PermiteForaFaixa(Banco); });
  // A band refusal is a warning and ends the checks before the table and condition are looked at.
  if (!faixa.Recusa.empty()) return recusaLiberacao(faixa.Recusa, MessageKind::Warning);
  if (faixa.ForaAlcada) L.fieldByName("LIBERADO_PRECO_FORA_ALCADA").setAsInteger(1);

  {
    nexor::db::Query t(&Banco);
    t.sql().setText(SQL_LiberacaoTabelaExiste);
    // CODIGO_EMPRESA exists only in the appended filter, so it is bound only when that text was
    // added.
    if (Descentralizada) t.sql().add(SQL_LiberacaoFiltroEmpresaTabela);
    t.paramByName("NUMERO_TABELA").setAsString(campoDeLiberacao(L, "Número Tabela").toText());
    if (Descentralizada) t.paramByName("CODIGO_EMPRESA").setValue(campoDeLiberacao(L, "CODIGO_EMPRESA"));
    t.open();
    if (t.isEmpty()) return recusaLiberacao(MSG_LiberacaoTabelaNaoPermitida);
  }

  {
    nexor::db::Query u(&Banco);
    u.sql().setText(SQL_LiberacaoTabelaUnica);
    u.paramByName("SEQUENCIAL_TABELA_PRECO").setValue(tabela.value());
    u.open();
    if (!u.isEmpty()) {
      // Whatever was typed: a single-price table is sold under any condition.
      for (const char* c : {"SEQUENCIAL_CONDICAO_PAGAMENTO", "CODIGO_CONDICAO_PAGAMENTO", "Condição Pagamento"})
        if (!L.fieldByName(c).isNull()) L.fieldByName(c).clear();
    } else if (!CondicaoValidaTabela(Banco, campoDeLiberacao(L, "CODIGO_CLIENTE"),
                                     campoDeLiberacao(L, "SEQUENCIAL_CONDICAO_PAGAMENTO"), tabela.value())) {
      return recusaLiberacao(MSG_LiberacaoCondicaoTabela, MessageKind::Warning);
    }
  }

  // With a varying table the minimum weight must be above 0; a weight of 0 was priced above as
  // quantity 0 and is refused here.
  if (numero(campoDeLiberacao(L, "VARIACAO_UNIDADE_VENDIDA")) == 1 &&
      numero(campoDeLiberacao(L, "PESO_MINIMO_LIBERACAO")) <= 0)
    return recusaLiberacao(MSG_LiberacaoQuantidadePrevista);

  // The user who stored the release, for its audit.
  L.fieldByName("Usuário Liberação").setAsString(RetornaUsuario());
  // A default TRecusaLiberacao: no check refused.
  return {};
}
