/*
 * Computes the price list of one table, product and order. Each registered routine fills a
 * Consulta from its arguments and passes it to calculaPreco. calculaPreco takes the list price
 * from precoLista (condition row or variation row, quantity-break discount, condition surcharge),
 * overlays the best matching NEXOR_VEN__PRECO rule, and when a date is given overlays the newest
 * valid price release. PPL_TABELA_PRECO returns all of the result as one row; PRECO_MINIMO and
 * VALOR_UNITARIO_TABELA return one field of it, and COMISSAO reads the commission table on its
 * own.
 */
#include "database/routines/price_routines.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"
#include "platform/db/rounding.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::Value;

// A numeric result column for the table function, declared with size 0.
db::ColumnInfo number(std::string name) { return {std::move(name), FieldType::Float, 0}; }

// Treats null as 0, so a missing price, break or surcharge takes no part in the arithmetic.
double num(const Value& v) { return v.isNull() ? 0 : v.toFloat(); }

// What the price list gives for one table, product and order.
struct Preco {
  // Defaults for a product that has no price rule and no release: selling allowed (1) and every
  // other price 0.
  double vendaLiberada = 1, precoTabela = 0, precoLiberado = 0, precoAcordo = 0, precoPromocao = 0, precoBase = 0,
         precoMinimo = 0, precoMinimoTabela = 0, precoMaximo = 0, precoFifo = 0, pesoMinimoNegociado = 0;
  double valorUnitarioTabela = 0;
  // tabelaBase starts at 0, while the base table number and base product start as null.
  Value tabelaBase = Value(0), numeroTabelaBase, produtoBase;
};

// The arguments of the price list, by name.
struct Consulta {
  Value tabela, produto, empresa, cliente, condicao, representante, item, campanha;
  // Without a date, calculaPreco skips the release lookup entirely.
  std::optional<db::DateTime> data;
  // A positive planned quantity takes the place of the weight both for the quantity breaks and for
  // the rule's minimum quantity.
  double peso = 0, quantidadePrevista = 0;
};

// The list price of the product for the order's condition, else of its table's variation row
// (the lowest condition), lowered by the value of the highest quantity break the quantity reaches
// and raised by the condition's surcharge at the condition's precision. nullopt: the product is
// not in the table.
std::optional<std::pair<double, double>> precoLista(db::Connection& c, const Consulta& q) {
  // One bind list serves all three queries below: the condition row, the variation row and the
  // condition's surcharge.
  const db::BindList chave = {
      {"T", q.tabela, FieldType::Float}, {"P", q.produto, FieldType::Float}, {"C", q.condicao, FieldType::Float}};
  // Positions in the result: 0 is the price, 1–6 are the break thresholds, 7–12 are the matching
  // discount values, and 13 is VENDA_LIBERADA.
  const char* const colunas =
      "PRECO, FAIXA1, FAIXA2, FAIXA3, FAIXA4, FAIXA5, FAIXA6, VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2, "
      "VLR_DESCONTO_FAIXA3, VLR_DESCONTO_FAIXA4, VLR_DESCONTO_FAIXA5, VLR_DESCONTO_FAIXA6, VENDA_LIBERADA";
  db::Result r = stock::runSql(c,
                               std::string("SELECT ") + colunas +
                                   " FROM NEXOR_VEN__ITEM_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T AND "
                                   "SEQUENCIAL_PRODUTO = :P AND SEQUENCIAL_CONDICAO_PAGAMENTO = :C",
                               chave);
  // When the table has no row for the order's own condition, the lookup falls back to the table's
  // variation row for the product.
  if (r.rows.empty())
    r = stock::runSql(c,
                      std::string("SELECT ") + colunas +
                          " FROM NEXOR_VEN__V_TABELA_PRECO_VARIACAO WHERE SEQUENCIAL_TABELA_PRECO = :T AND "
                          "SEQUENCIAL_PRODUTO = :P",
                      chave);
  if (r.rows.empty()) return std::nullopt;
  const std::vector<Value>& l = r.rows[0];
  const double quantidade = q.quantidadePrevista > 0 ? q.quantidadePrevista : q.peso;
  double desconto = 0;
  // Each break with a positive threshold that the quantity reaches overwrites the discount, so the
  // last one reached wins. For example, thresholds 10 and 50 with quantity 60 give
  // VLR_DESCONTO_FAIXA2, and quantity 5 gives no discount.
  for (int faixa = 0; faixa < 6; ++faixa) {
    const double limite = num(l[1 + faixa]);
    if (limite > 0 && quantidade >= limite) desconto = num(l[7 + faixa]);
  }
  // The discount is an amount taken off the price, not a percentage.
  double preco = num(l[0]) - desconto;
  const db::Result condicao = stock::runSql(c,
                                            "SELECT ACRESCIMO, PRECISAO FROM NEXOR_VEN__TABELA_PRECO_CONDICAO WHERE "
                                            "SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_CONDICAO_PAGAMENTO = :C",
                                            chave);
  if (!condicao.rows.empty()) {
    // ACRESCIMO is a percentage: a price of 100 with ACRESCIMO 2.5 becomes 102.5. That result is
    // then rounded half-to-even to PRECISAO decimals when a precision is set.
    preco *= 1 + num(condicao.rows[0][0]) / 100;
    if (!condicao.rows[0][1].isNull()) preco = db::roundHalfEven(preco, static_cast<int>(num(condicao.rows[0][1])));
  }
  // A null VENDA_LIBERADA on the price row counts as 1.
  return std::make_pair(preco, l[13].isNull() ? 1.0 : num(l[13]));
}

std::optional<Preco> calculaPreco(db::Connection& c, const Consulta& q) {
  // With no table or no product there is no price, and every caller turns that into NULL or an
  // empty result.
  if (q.tabela.isNull() || q.produto.isNull()) return std::nullopt;
  const auto lista = precoLista(c, q);
  if (!lista) return std::nullopt;
  Preco p;
  p.precoTabela = lista->first;
  p.vendaLiberada = lista->second;
  // The table minimum and the table unit value start at the list price, and only a rule that sets
  // them overrides them.
  p.precoMinimoTabela = p.precoTabela;
  p.valorUnitarioTabela = p.precoTabela;

  // The price rule of the condition before the general one, the highest break reached first.
  const double quantidade = q.quantidadePrevista > 0 ? q.quantidadePrevista : q.peso;
  // Rows for the order's condition sort before general rows (null condition). Then the highest
  // QUANTIDADE_MINIMA not above the quantity comes first, then the lowest ID_PRECO, and only that
  // first row is used.
  const db::Result regra = stock::runSql(
      c,
      "SELECT VENDA_LIBERADA, PRECO_ACORDO, PRECO_PROMOCAO, PRECO_BASE, PRECO_MINIMO, PRECO_MINIMO_TABELA, "
      "PRECO_MAXIMO, PRECO_FIFO, PESO_MINIMO_NEGOCIADO, TABELA_PRECO_BASE, NUMERO_TABELA_BASE, "
      "SEQUENCIAL_PRODUTO_BASE, VALOR_UNITARIO_TABELA FROM NEXOR_VEN__PRECO WHERE SEQUENCIAL_TABELA_PRECO = :T "
      "AND SEQUENCIAL_PRODUTO = :P AND (SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR SEQUENCIAL_CONDICAO_PAGAMENTO = :C) "
      "AND (QUANTIDADE_MINIMA IS NULL OR QUANTIDADE_MINIMA <= :Q) "
      "ORDER BY CASE WHEN SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL THEN 1 ELSE 0 END, "
      "COALESCE(QUANTIDADE_MINIMA, 0) DESC, ID_PRECO LIMIT 1",
      {{"T", q.tabela, FieldType::Float},
       {"P", q.produto, FieldType::Float},
       {"C", q.condicao, FieldType::Float},
       {"Q", Value(quantidade), FieldType::Float}});
  if (!regra.rows.empty()) {
    const std::vector<Value>& r = regra.rows[0];
    // Null rule columns leave vendaLiberada, the table minimum, the base table and the table unit
    // value unchanged. The other prices fall to 0 through num, and the base number and base
    // product are copied even when null.
    if (!r[0].isNull()) p.vendaLiberada = num(r[0]);
    p.precoAcordo = num(r[1]);
    p.precoPromocao = num(r[2]);
    p.precoBase = num(r[3]);
    p.precoMinimo = num(r[4]);
    if (!r[5].isNull()) p.precoMinimoTabela = num(r[5]);
    p.precoMaximo = num(r[6]);
    // The FIFO price is the campaign's: only an item sold in a campaign gets it.
    if (num(q.campanha) > 0) p.precoFifo = num(r[7]);
    p.pesoMinimoNegociado = num(r[8]);
    if (!r[9].isNull()) p.tabelaBase = r[9];
    p.numeroTabelaBase = r[10];
    p.produtoBase = r[11];
    if (!r[12].isNull()) p.valorUnitarioTabela = num(r[12]);
  }

  // A release of the customer (of the agent, or of any agent), valid on the order's day, for the
  // order's condition or any, for this item or a general one: the item's own first, the newest.
  if (q.data) {
    // A release is valid from the start of DATA_VENCIMENTO's day to the end of
    // DATA_VENCIMENTO_FINAL's day, or of the same day when there is no final date. For example,
    // DATA_VENCIMENTO 45000.6 with no final date matches D from 45000 up to but not including
    // 45001.
    const db::Result liberacao = stock::runSql(
        c,
        "SELECT PRECO_LIBERADO, COALESCE(VENDA_LIBERADA, 1) FROM NEXOR_VEN__LIBERACAO_PRECO "
        "WHERE SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_PRODUTO = :P AND CODIGO_EMPRESA = :E "
        "AND CODIGO_CLIENTE = :CLI AND (CODIGO_REPRESENTANTE IS NULL OR CODIGO_REPRESENTANTE = :R) "
        "AND (SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR SEQUENCIAL_CONDICAO_PAGAMENTO = :C) "
        "AND (SEQUENCIAL_ITEM_PEDIDO IS NULL OR SEQUENCIAL_ITEM_PEDIDO = :I) "
        "AND :D >= CAST(DATA_VENCIMENTO AS INTEGER) "
        "AND :D < CAST(COALESCE(DATA_VENCIMENTO_FINAL, DATA_VENCIMENTO) AS INTEGER) + 1 "
        "ORDER BY CASE WHEN SEQUENCIAL_ITEM_PEDIDO IS NULL THEN 1 ELSE 0 END, ID_LIBERACAO_PRECO DESC LIMIT 1",
        {{"T", q.tabela, FieldType::Float},
         {"P", q.produto, FieldType::Float},
         {"E", q.empresa, FieldType::Float},
         {"CLI", q.cliente, FieldType::Float},
         {"R", q.representante, FieldType::Float},
         {"C", q.condicao, FieldType::Float},
         {"I", q.item, FieldType::Float},
         {"D", Value(q.data->days), FieldType::Float}});
    // A valid release overrides the rule's vendaLiberada, with a null counted as 1, and sets the
    // released price; the table price stays as it was.
    if (!liberacao.rows.empty()) {
      p.precoLiberado = num(liberacao.rows[0][0]);
      p.vendaLiberada = num(liberacao.rows[0][1]);
    }
  }
  return p;
}

// Maps the table function's positional arguments to the query: 5 is the date, 8 the agent, 11 the
// weight, 12 the planned quantity, 13 the order item and 14 the FIFO campaign.
Consulta consultaPPL(const std::vector<Value>& a) {
  Consulta q;
  q.tabela = a[0];
  q.produto = a[1];
  q.empresa = a[2];
  q.cliente = a[3];
  q.condicao = a[4];
  q.data = stock::dayArg(a[5]);
  q.representante = a[8];
  q.peso = num(a[11]);
  q.quantidadePrevista = num(a[12]);
  q.item = a[13];
  q.campanha = a[14];
  return q;
}

db::TableRows pplTabelaPreco(db::CallContext& context, const std::vector<Value>& args) {
  const auto p = calculaPreco(context.connection, consultaPPL(args));
  // A product that is not in the table yields no rows rather than a row of nulls.
  if (!p) return db::TableRows(std::vector<std::vector<Value>>{});
  // The values follow the order of ppl.columns, so a column added there needs its value added at
  // the same position here.
  return db::TableRows(std::vector<std::vector<Value>>{
      {Value(p->vendaLiberada), Value(p->precoTabela), Value(p->precoLiberado), Value(p->precoAcordo),
       Value(p->precoPromocao), Value(p->precoBase), Value(p->precoMinimo), Value(p->precoMinimoTabela),
       Value(p->precoMaximo), Value(p->precoFifo), Value(p->pesoMinimoNegociado), p->tabelaBase, p->numeroTabelaBase,
       p->produtoBase}});
}

// tabela, produto, empresa, cliente, condicao, data, linha, regiao [, representante].
Value precoMinimo(db::CallContext& context, const std::vector<Value>& a) {
  // No weight or planned quantity is passed, so the quantity is 0: no quantity break applies, and
  // only rules with a null or non-positive minimum quantity match.
  Consulta q;
  q.tabela = a[0];
  q.produto = a[1];
  q.empresa = a[2];
  q.cliente = a[3];
  q.condicao = a[4];
  q.data = stock::dayArg(a[5]);
  // The agent is read only when the call passes a ninth argument, since that parameter has a
  // default.
  if (a.size() > 8) q.representante = a[8];
  const auto p = calculaPreco(context.connection, q);
  return p ? Value(p->precoMinimo) : Value();
}

// tabela, produto, linha, condicao, cliente, regiao.
Value valorUnitarioTabela(db::CallContext& context, const std::vector<Value>& a) {
  // With no date and no company, this never looks up a release, and the result depends only on the
  // list price and the matching rule.
  Consulta q;
  q.tabela = a[0];
  q.produto = a[1];
  q.condicao = a[3];
  q.cliente = a[4];
  const auto p = calculaPreco(context.connection, q);
  return p ? Value(p->valorUnitarioTabela) : Value();
}

// The commission of the order's agent for the product in the table; NULL when he has none.
Value comissao(db::CallContext& context, const std::vector<Value>& a) {
  // Any null key gives NULL, as does an order whose agent has no commission for the product in the
  // table.
  if (a[0].isNull() || a[1].isNull() || a[2].isNull()) return {};
  // The agent comes from the order row, so an order that does not exist also gives NULL.
  const db::Result r =
      stock::runSql(context.connection,
                    "SELECT C.COMISSAO FROM NEXOR_VEN__COMISSAO C JOIN NEXOR_VEN__PEDIDO P "
                    "ON P.CODIGO_REPRESENTANTE = C.CODIGO_REPRESENTANTE "
                    "WHERE P.SEQUENCIAL_PEDIDO = :PEDIDO AND C.SEQUENCIAL_PRODUTO = :P "
                    "AND C.SEQUENCIAL_TABELA_PRECO = :T",
                    {{"PEDIDO", a[0], FieldType::Float}, {"P", a[1], FieldType::Float}, {"T", a[2], FieldType::Float}});
  return r.rows.empty() ? Value() : r.rows[0][0];
}

}  // namespace

void registerPriceRoutines(db::RoutineRegistry& registry) {
  // Built by hand because this is a table function: it declares result columns and a row producer
  // instead of a scalar result type.
  db::Routine ppl;
  ppl.name = "NEXOR_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO";
  ppl.kind = db::RoutineKind::TableFunction;
  // The parameter order fixes the indices that consultaPPL reads.
  ppl.params = {in("SEQ_TABELA_PRECO"),       in("SEQ_PRODUTO"),
                in("CODIGO_EMPRESA"),         in("CODIGO_CLIENTE"),
                in("SEQ_CONDICAO_PAGAMENTO"), in("DATA", FieldType::DateTime),
                in("SEQUENCIAL_LINHA"),       in("SEQUENCIAL_REGIAO_VENDA"),
                in("CODIGO_REPRESENTANTE"),   in("SEQ_ESPECIE_COBRANCA"),
                in("ID_SECAO_COMERCIAL"),     in("PESO"),
                in("QUANTIDADE_PREVISTA"),    in("SEQUENCIAL_ITEM_PEDIDO"),
                in("ID_CAMPANHA_FIFO")};
  ppl.columns = {number("VENDA_LIBERADA"),
                 number("PRECO_TABELA"),
                 number("PRECO_LIBERADO"),
                 number("PRECO_ACORDO"),
                 number("PRECO_PROMOCAO"),
                 number("PRECO_BASE"),
                 number("PRECO_MINIMO"),
                 number("PRECO_MINIMO_TABELA"),
                 number("PRECO_MAXIMO"),
                 number("PRECO_FIFO"),
                 number("PESO_MINIMO_NEGOCIADO"),
                 number("TABELA_PRECO_BASE"),
                 {"NUMERO_TABELA_BASE", FieldType::Text, 10},
                 number("SEQUENCIAL_PRODUTO_BASE")};
  ppl.tableFunction = pplTabelaPreco;
  registry.add(std::move(ppl));

  // The release screen calls it with and without the agent.
  std::vector<db::RoutineParam> minimo = {in("P_SEQUENCIAL_TABELA_PRECO"),
                                          in("P_SEQUENCIAL_PRODUTO"),
                                          in("P_CODIGO_EMPRESA"),
                                          in("P_CODIGO_CLIENTE"),
                                          in("P_SEQUENCIAL_CONDICAO_PAGAMENTO"),
                                          in("P_DATA", FieldType::DateTime),
                                          in("P_SEQUENCIAL_LINHA"),
                                          in("P_SEQUENCIAL_REGIAO_VENDA")};
  // Marked with a default so the release screen can call without it; it is appended last so that
  // the positions of the earlier arguments stay fixed.
  db::RoutineParam representante = in("P_CODIGO_REPRESENTANTE");
  representante.hasDefault = true;
  minimo.push_back(representante);
  registry.add(function("NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO", std::move(minimo), FieldType::Float, precoMinimo));
  registry.add(
      function("NEXOR_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA",
               {in("P_SEQUENCIAL_TABELA_PRECO"), in("P_SEQUENCIAL_PRODUTO"), in("P_SEQUENCIAL_LINHA"),
                in("P_SEQUENCIAL_CONDICAO_PAGAMENTO"), in("P_CODIGO_CLIENTE"), in("P_SEQUENCIAL_REGIAO_VENDA")},
               FieldType::Float, valorUnitarioTabela));
  registry.add(function("NEXOR_VEN.PKG_PEDIDO.COMISSAO",
                        {in("P_SEQUENCIAL_PEDIDO"), in("P_SEQUENCIAL_PRODUTO"), in("P_SEQUENCIAL_TABELA_PRECO")},
                        FieldType::Float, comissao));
}

}  // namespace nexor::database
