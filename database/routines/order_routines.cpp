#include "database/routines/order_routines.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"
#include "platform/db/datetime.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::Value;

// The factors of every price table and product, and the customers' two names with each company's
// choice between them: read once while the database is unchanged, since the order list calls
// these for every item and every order it lists.
using Fatores = std::map<std::pair<double, double>, double>;
struct NomesClientes {
  std::map<double, std::pair<Value, Value>> clientes;  // company name, trade name
  std::map<double, bool> razaoSocial;                  // company: shows the company name
};

Fatores leFatores(db::Connection& c) {
  Fatores f;
  for (const auto& r :
       stock::runSql(c, "SELECT SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, FATOR FROM NEXOR_VEN__FATOR").rows)
    if (!r[0].isNull() && !r[1].isNull() && !r[2].isNull()) f[{r[0].toFloat(), r[1].toFloat()}] = r[2].toFloat();
  return f;
}

NomesClientes leNomes(db::Connection& c) {
  NomesClientes n;
  for (const auto& r :
       stock::runSql(c, "SELECT CODIGO_CLIENTE, RAZAO_SOCIAL, NOME_FANTAZIA FROM NEXOR_FIN__CLIENTE").rows)
    n.clientes[r[0].toFloat()] = {r[1], r[2]};
  for (const auto& r : stock::runSql(c, "SELECT CODIGO_EMPRESA, TIPO_NOME_CLIENTE FROM NEXOR_VEN__PARAMETROS").rows)
    n.razaoSocial[r[0].toFloat()] = r[1].toText() == "R";
  return n;
}

template <typename T>
std::shared_ptr<const T> lidos(db::Connection& c, std::string_view chave, T (*le)(db::Connection&)) {
  if (auto* sqlite = dynamic_cast<db::sqlite::SqliteConnection*>(&c))
    if (auto memo = sqlite->memoWhileUnchanged<T>(chave, [&] { return le(c); })) return memo;
  // Inside a write transaction what it wrote is read afresh.
  return std::make_shared<const T>(le(c));
}

// The quantity in the price table's negotiated unit: the table's factor for the product, 1 when it
// has none.
Value calculaFator(db::CallContext& context, const std::vector<Value>& args) {
  if (args[2].isNull()) return {};
  if (args[0].isNull() || args[1].isNull()) return Value(args[2].toFloat());
  const auto fatores = lidos(context.connection, "NEXOR_VEN.PKG_ITEM_PRECO.CALCULA_FATOR", leFatores);
  auto it = fatores->find({args[0].toFloat(), args[1].toFloat()});
  return Value(args[2].toFloat() * (it == fatores->end() ? 1.0 : it->second));
}

// The name the company shows its customers by: the company name where the company's sales
// parameters say "R", else the trade name.
Value retornaNomeCliente(db::CallContext& context, const std::vector<Value>& args) {
  if (args[0].isNull()) return {};
  const auto nomes = lidos(context.connection, "NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE", leNomes);
  auto cliente = nomes->clientes.find(args[0].toFloat());
  if (cliente == nomes->clientes.end()) return {};
  auto empresa = args[1].isNull() ? nomes->razaoSocial.end() : nomes->razaoSocial.find(args[1].toFloat());
  const bool razao = empresa != nomes->razaoSocial.end() && empresa->second;
  return razao ? cliente->second.first : cliente->second.second;
}

// A payment condition that lists charging species allows only those; one that lists none allows
// every species.
Value especieCobrancaPermitida(db::CallContext& context, const std::vector<Value>& args) {
  if (args[0].isNull() || args[1].isNull()) return Value(0);
  const auto lista = stock::runSql(context.connection,
                                   "SELECT COUNT(*), SUM(CASE WHEN ID_ESPECIE_COBRANCA = :S THEN 1 ELSE 0 END) "
                                   "FROM NEXOR_FIN__ESPECIE_CONDICAO WHERE SEQUENCIAL_CONDICAO_PAGAMENTO = :C",
                                   {{"S", args[0], FieldType::Float}, {"C", args[1], FieldType::Float}});
  const double total = lista.rows[0][0].toFloat();
  if (total == 0) return Value(1);
  return Value(lista.rows[0][1].toFloat() > 0 ? 1 : 0);
}

// The first business day from the date on: no Saturday, no Sunday, no holiday of the company or
// of all companies. The time of day is kept.
Value vencimentoProrrogado(db::CallContext& context, const std::vector<Value>& args) {
  if (args[1].isNull()) return {};
  double data = args[1].toDateTime().days;
  for (;;) {
    const long long dia = static_cast<long long>(std::floor(data));
    // Day 0 (30/12/1899) was a Saturday.
    const long long semana = ((dia % 7) + 7) % 7;
    bool util = semana != 0 && semana != 1;
    if (util) {
      const auto feriado =
          stock::runSql(context.connection,
                        "SELECT 1 FROM NEXOR_FIN__FERIADO WHERE (CODIGO_EMPRESA IS NULL OR CODIGO_EMPRESA = :E) "
                        "AND DATA >= :D AND DATA < :D + 1 LIMIT 1",
                        {{"E", args[0], FieldType::Float}, {"D", Value(static_cast<double>(dia)), FieldType::Float}});
      util = feriado.rows.empty();
    }
    if (util) return Value(db::DateTime{data});
    data += 1;
  }
}

// The order's items sold below the table price with no price release that covers them on the
// order's date.
Value aguardandoLiberacaoPreco(db::CallContext& context, const std::vector<Value>& args) {
  if (args[0].isNull()) return Value(0);
  const Value data = args[5].isNull() ? Value() : Value(std::floor(args[5].toDateTime().days));
  const auto itens = stock::runSql(
      context.connection,
      "SELECT COUNT(*) FROM NEXOR_VEN__ITEM_PEDIDO IT "
      "JOIN NEXOR_VEN__V_TABELA_PRECO_VARIACAO TP ON TP.SEQUENCIAL_TABELA_PRECO = :TABELA "
      " AND TP.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO "
      "WHERE IT.SEQUENCIAL_PEDIDO = :PEDIDO AND COALESCE(IT.QUANTIDADE, 0) > 0 "
      "  AND IT.VALOR_UNITARIO < TP.PRECO "
      "  AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN__LIBERACAO_PRECO L "
      "   WHERE L.SEQUENCIAL_TABELA_PRECO = :TABELA AND L.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO "
      "     AND L.CODIGO_EMPRESA = :EMPRESA AND L.CODIGO_CLIENTE = :CLIENTE "
      "     AND (L.CODIGO_REPRESENTANTE IS NULL OR L.CODIGO_REPRESENTANTE = :REPRESENTANTE) "
      "     AND (L.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR L.SEQUENCIAL_CONDICAO_PAGAMENTO = :CONDICAO) "
      "     AND (L.SEQUENCIAL_ITEM_PEDIDO IS NULL OR L.SEQUENCIAL_ITEM_PEDIDO = IT.SEQUENCIAL_ITEM_PEDIDO) "
      "     AND :DATA >= CAST(L.DATA_VENCIMENTO AS INTEGER) "
      "     AND :DATA < CAST(COALESCE(L.DATA_VENCIMENTO_FINAL, L.DATA_VENCIMENTO) AS INTEGER) + 1 "
      "     AND L.PRECO_LIBERADO <= IT.VALOR_UNITARIO)",
      {{"PEDIDO", args[0], FieldType::Float},
       {"TABELA", args[1], FieldType::Float},
       {"EMPRESA", args[2], FieldType::Float},
       {"CLIENTE", args[3], FieldType::Float},
       {"CONDICAO", args[4], FieldType::Float},
       {"DATA", data, FieldType::Float},
       {"REPRESENTANTE", args[7], FieldType::Float}});
  return Value(itens.rows[0][0].toFloat());
}

}  // namespace

void registerOrderRoutines(db::RoutineRegistry& registry) {
  registry.add(function("NEXOR_VEN.PKG_ITEM_PRECO.CALCULA_FATOR",
                        {in("P_SEQUENCIAL_TABELA_PRECO"), in("P_SEQUENCIAL_PRODUTO"), in("P_QUANTIDADE")},
                        FieldType::Float, calculaFator));
  registry.add(function("NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE", {in("P_CODIGO_CLIENTE"), in("P_CODIGO_EMPRESA")},
                        FieldType::Text, retornaNomeCliente));
  registry.add(function("NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA",
                        {in("P_ID_ESPECIE_COBRANCA"), in("P_SEQUENCIAL_CONDICAO_PAGAMENTO")}, FieldType::Float,
                        especieCobrancaPermitida));
  registry.add(function("NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                        {in("P_CODIGO_EMPRESA"), in("P_DATA", FieldType::DateTime)}, FieldType::DateTime,
                        vencimentoProrrogado));
  registry.add(function(
      "NEXOR_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO",
      {in("P_SEQUENCIAL_PEDIDO"), in("P_SEQUENCIAL_TABELA_PRECO"), in("P_CODIGO_EMPRESA"), in("P_CODIGO_CLIENTE"),
       in("P_SEQUENCIAL_CONDICAO_PAGAMENTO"), in("P_DATA_EMISSAO", FieldType::DateTime),
       in("P_SEQUENCIAL_REGIAO_VENDA"), in("P_CODIGO_REPRESENTANTE"), in("P_ID_ESPECIE_COBRANCA"),
       in("P_ID_SECAO_COMERCIAL"), in("P_QUANTIDADE_PREVISTA")},
      FieldType::Float, aguardandoLiberacaoPreco));
}

}  // namespace nexor::database
