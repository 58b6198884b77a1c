#include "database/routines/item_routines.h"

#include <optional>
#include <string>
#include <vector>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::Value;

double figure(const Value& v) { return v.isNull() ? 0 : v.toFloat(); }

// The day's quota row of the product for the company (of the campaign asked, or of none).
struct CotaDia {
  double id = 0, quantidade = 0, campanha = 0, vendida = 0;
};

std::optional<CotaDia> cotaDia(db::Connection& c, double empresa, double produto, db::DateTime dia, double campanha) {
  const auto r = stock::runSql(c,
                               "SELECT DP.ID_DISPONIBILIDADE_PRODUTO, DP.QUANTIDADE, DP.QUANTIDADE_CAMPANHA, "
                               "DP.QUANTIDADE_VENDA FROM NEXOR_VEN__DISPONIBILIDADE_VENDA DV "
                               "JOIN NEXOR_VEN__DISPONIBILIDADE_PRODUTO DP "
                               "  ON DP.ID_DISPONIBILIDADE_VENDA = DV.ID_DISPONIBILIDADE_VENDA "
                               "WHERE DV.CODIGO_EMPRESA = :E AND DP.SEQUENCIAL_PRODUTO = :P "
                               "  AND DV.DATA >= :D AND DV.DATA < :D + 1 AND COALESCE(DV.ID_CAMPANHA_FIFO, 0) = :C "
                               "ORDER BY DP.ID_DISPONIBILIDADE_PRODUTO LIMIT 1",
                               {{"E", Value(empresa)}, {"P", Value(produto)}, {"D", Value(dia.days)}, {"C", campanha}});
  if (r.rows.empty()) return std::nullopt;
  return CotaDia{figure(r.rows[0][0]), figure(r.rows[0][1]), figure(r.rows[0][2]), figure(r.rows[0][3])};
}

// Boxes of the product the company's FIFO campaigns of the day hold back from the general quota,
// when the company's parameters say so.
double reservaCampanhas(db::Connection& c, double empresa, double produto, db::DateTime dia) {
  const auto r = stock::runSql(c,
                               "SELECT COALESCE(SUM(I.QUANTIDADE_DISPONIVEL), 0) FROM NEXOR_VEN__CAMPANHA_FIFO F "
                               "JOIN NEXOR_VEN__CAMPANHA_FIFO_ITEM I ON I.ID_CAMPANHA_FIFO = F.ID_CAMPANHA_FIFO "
                               "JOIN NEXOR_VEN__PARAMETROS P ON P.CODIGO_EMPRESA = F.CODIGO_EMPRESA "
                               "WHERE F.CODIGO_EMPRESA = :E AND I.SEQUENCIAL_PRODUTO = :P "
                               "  AND COALESCE(P.FIFO_DESCONTAR_QTD_RESERVADA, 0) = 1 "
                               "  AND :D BETWEEN F.DATA_VIGENCIA_INICIAL AND F.DATA_VIGENCIA_FINAL",
                               {{"E", Value(empresa)}, {"P", Value(produto)}, {"D", Value(dia.days)}});
  return figure(r.rows[0][0]);
}

// ESTOQUE_DISPONIVEL_COTA(empresa, produto, regiao, setor, data, campanha): the boxes of the
// product the company may still sell on the day. The company's segmentation decides whose share
// counts: "R" the region's own (its initial and reallocated quantity less what it sold; the whole
// quota when no region is given), "S" the quota less the regions' sales for a sector the quota is
// open to, anything else the product's quota less its sales (and, outside a campaign, less the
// campaigns' share). Negative when oversold; 0 without a quota row.
Value estoqueDisponivelCota(db::CallContext& context, const std::vector<Value>& args) {
  auto empresa = stock::numberArg(args[0]);
  auto produto = stock::numberArg(args[1]);
  if (!empresa || !produto) return Value(0);
  const double regiao = stock::numberArg(args[2]).value_or(0);
  const double setor = stock::numberArg(args[3]).value_or(0);
  const db::DateTime dia = stock::dayArg(args[4]).value_or(stock::today());
  const double campanha = stock::numberArg(args[5]).value_or(0);
  db::Connection& c = context.connection;
  const auto cota = cotaDia(c, *empresa, *produto, dia, campanha);
  if (!cota) return Value(0);
  const auto parametro = stock::runSql(
      c, "SELECT COTA_ESTOQUE_SEGMENTAR FROM NEXOR_VEN__PARAMETROS WHERE CODIGO_EMPRESA = :E", {{"E", *empresa}});
  const std::string segmentacao = parametro.rows.empty() ? std::string() : parametro.rows[0][0].toText();
  const db::BindList chave = {{"ID", Value(cota->id)}};
  auto vendidoRegioes = [&]() -> std::optional<double> {
    const auto r = stock::runSql(c,
                                 "SELECT COUNT(*), COALESCE(SUM(VENDIDO), 0) FROM NEXOR_VEN__DISPONIBILIDADE_REGIAO "
                                 "WHERE ID_DISPONIBILIDADE_PRODUTO = :ID",
                                 chave);
    if (figure(r.rows[0][0]) == 0) return std::nullopt;
    return figure(r.rows[0][1]);
  };
  double disponivel = 0;
  if (segmentacao == "R" && regiao != 0) {
    const auto r = stock::runSql(c,
                                 "SELECT COALESCE(QUANTIDADE_INICIAL, 0) + COALESCE(QUANTIDADE_REMANEJADA, 0) - "
                                 "COALESCE(VENDIDO, 0) FROM NEXOR_VEN__DISPONIBILIDADE_REGIAO "
                                 "WHERE ID_DISPONIBILIDADE_PRODUTO = :ID AND SEQUENCIAL_REGIAO_VENDA = :R",
                                 {{"ID", Value(cota->id)}, {"R", Value(regiao)}});
    disponivel = r.rows.empty() ? 0 : figure(r.rows[0][0]);
  } else if (segmentacao == "R" || segmentacao == "S") {
    if (segmentacao == "S") {
      const auto s =
          stock::runSql(c,
                        "SELECT COUNT(*), COALESCE(SUM(CASE WHEN SEQUENCIAL_SETOR_VENDA = :S THEN 1 ELSE 0 "
                        "END), 0) FROM NEXOR_VEN__DISPONIBILIDADE_SETOR WHERE ID_DISPONIBILIDADE_PRODUTO = :ID",
                        {{"ID", Value(cota->id)}, {"S", Value(setor)}});
      // A quota split by sector is open only to its sectors.
      if (figure(s.rows[0][0]) > 0 && figure(s.rows[0][1]) == 0) return Value(0);
    }
    disponivel = cota->quantidade - vendidoRegioes().value_or(cota->vendida);
  } else {
    disponivel = cota->quantidade - cota->vendida;
    if (campanha == 0) disponivel -= cota->campanha + reservaCampanhas(c, *empresa, *produto, dia);
  }
  return Value(stock::quantity(disponivel));
}

// PESO_BRUTO_PRODUTO(produto, peso, 0, quantidade): the gross weight of a quantity of the product,
// its boxes times the product's gross weight; the net weight given when the product has none.
Value pesoBrutoProduto(db::CallContext& context, const std::vector<Value>& args) {
  const auto produto = stock::numberArg(args[0]);
  const auto quantidade = stock::numberArg(args[3]);
  if (produto && quantidade && *quantidade > 0) {
    const auto r =
        stock::runSql(context.connection, "SELECT PESO_BRUTO FROM NEXOR_VEN__PRODUTO WHERE SEQUENCIAL_PRODUTO = :P",
                      {{"P", Value(*produto)}});
    if (!r.rows.empty() && figure(r.rows[0][0]) > 0) return Value(stock::quantity(*quantidade * figure(r.rows[0][0])));
  }
  return args[1].isNull() ? Value() : Value(args[1].toFloat());
}

}  // namespace

void registerItemRoutines(db::RoutineRegistry& registry) {
  registry.add(function("NEXOR_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA",
                        {in("P_CODIGO_EMPRESA"), in("P_SEQUENCIAL_PRODUTO"), in("P_SEQUENCIAL_REGIAO_VENDA"),
                         in("P_SEQUENCIAL_SETOR_VENDA"), in("P_DATA", FieldType::DateTime), in("P_ID_CAMPANHA_FIFO")},
                        FieldType::Float, estoqueDisponivelCota));
  registry.add(function("NEXOR_VEN.PESO_BRUTO_PRODUTO",
                        {in("P_SEQUENCIAL_PRODUTO"), in("P_PESO"), in("P_QUANTIDADE_BRUTA"), in("P_QUANTIDADE")},
                        FieldType::Float, pesoBrutoProduto));
}

}  // namespace nexor::database
