#include "database/routines/stock_routines.h"

#include <charconv>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "database/routines/job_routines.h"
#include "database/routines/routine_builders.h"
#include "database/routines/stock_balance.h"
#include "database/routines/stock_sql.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/sqlite_connection.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::ParamMode;
using db::Value;
using Rows = std::vector<std::vector<Value>>;

db::ColumnInfo number(std::string name) { return {std::move(name), FieldType::Float, 0}; }
db::ColumnInfo key(std::string name) { return {std::move(name), FieldType::Integer, 0}; }

Value figure(double value) { return Value(value); }

// The filter of a balance call; nullopt when an argument that selects rows is NULL, which in the
// package's queries matches nothing.
std::optional<stock::SaldoFiltro> filtro(const Value& material, std::optional<Value> empresa, const Value& almoxarifado,
                                         const Value& data, const Value& dataLimite) {
  auto codigoMaterial = stock::numberArg(material);
  if (!codigoMaterial) return std::nullopt;
  stock::SaldoFiltro f;
  f.codigoMaterial = static_cast<std::int64_t>(*codigoMaterial);
  if (empresa) {
    auto codigoEmpresa = stock::numberArg(*empresa);
    if (!codigoEmpresa) return std::nullopt;
    f.codigoEmpresa = static_cast<std::int64_t>(*codigoEmpresa);
  }
  if (auto codigo = stock::numberArg(almoxarifado)) f.codigoAlmoxarifado = static_cast<std::int64_t>(*codigo);
  f.data = stock::dayArg(data).value_or(stock::today());
  f.dataLimiteReserva = stock::dayArg(dataLimite).value_or(f.data);
  return f;
}

// PPL_SALDO_DISPONIVEL(empresa, almoxarifado (0 = all), material, data [, data_embarque]): what a
// company can still sell of each product of the material by the shipment date, the day's
// production included.
Rows saldoDisponivel(db::CallContext& context, const std::vector<Value>& args) {
  auto f = filtro(args[2], args[0], args[1], args[3], args[4]);
  if (!f) return {};
  Rows rows;
  for (const auto& s : stock::saldosProduto(context.connection, *f))
    rows.push_back({Value(static_cast<long long>(s.sequencialProduto)), figure(s.quantidadeDisponivelProducao()),
                    figure(s.pesoDisponivelProducao())});
  return rows;
}

// PPL_SALDO_COMERCIAL_DISPONIVEL(almoxarifado (0 = all), material, data, data_embarque): the same
// figure over every company that keeps the material in the warehouse.
Rows saldoComercialDisponivel(db::CallContext& context, const std::vector<Value>& args) {
  auto f = filtro(args[1], std::nullopt, args[0], args[2], args[3]);
  if (!f) return {};
  Rows rows;
  for (const auto& s : stock::somaPorProduto(stock::saldosProduto(context.connection, *f)))
    rows.push_back({Value(static_cast<long long>(s.sequencialProduto)), figure(s.quantidadeDisponivelProducao()),
                    figure(s.pesoDisponivelProducao())});
  return rows;
}

// The row of PPL_SALDO_DISPONIVEL_VENDAS of one product and company, appended to `cells`.
void appendSalesRow(std::vector<Value>& cells, const stock::SaldoProduto& s) {
  cells.insert(cells.end(),
               {Value(static_cast<long long>(s.sequencialProduto)), Value(static_cast<long long>(s.codigoEmpresa)),
                figure(s.pesoEstoque), figure(s.quantidadeEstoque), figure(s.pesoReservado),
                figure(s.quantidadeReservada), figure(s.pesoDia), figure(s.quantidadeDia), figure(s.pesoDisponivel()),
                figure(s.quantidadeDisponivel()), figure(s.quantidadeBloqueada), figure(s.pesoBloqueado),
                figure(s.pesoDisponivelProducao()), figure(s.quantidadeDisponivelProducao())});
}
constexpr std::size_t kSalesColumns = 14;

// Every material's rows of PPL_SALDO_DISPONIVEL_VENDAS in one flat table, row for row those of
// the balances.
struct SalesRows {
  stock::SaldosPorMaterial saldos;
  std::vector<Value> cells;
};

SalesRows salesRows(db::Connection& connection, db::DateTime data, db::DateTime dataLimite) {
  SalesRows out{stock::saldosTodosMateriais(connection, data, dataLimite), {}};
  out.cells.reserve(out.saldos.rows().size() * kSalesColumns);
  for (const auto& s : out.saldos.rows()) appendSalesRow(out.cells, s);
  return out;
}

// PPL_SALDO_DISPONIVEL_VENDAS(material, data, data_entrega): every figure of the stock screen per
// product and company, over all warehouses. The screen's query calls it for every product: one
// call reads every material, the others take their share of that table until the database changes
// (inside a write transaction, until the statement ends).
db::TableRows saldoDisponivelVendas(db::CallContext& context, const std::vector<Value>& args) {
  auto f = filtro(args[0], std::nullopt, Value(0), args[1], args[2]);
  if (!f) return {};
  if (auto* sqlite = dynamic_cast<db::sqlite::SqliteConnection*>(&context.connection)) {
    // Once per product of the screen: to_chars, exact like "%.17g" at a fraction of its cost.
    char key[96] = "PPL_SALDO_DISPONIVEL_VENDAS ";
    char* end = std::to_chars(key + 28, key + 60, f->data.days).ptr;
    *end++ = ' ';
    end = std::to_chars(end, key + sizeof key, f->dataLimiteReserva.days).ptr;
    auto todos = sqlite->memoWhileUnchanged<SalesRows>(std::string_view(key, static_cast<std::size_t>(end - key)), [&] {
      return salesRows(*sqlite, f->data, f->dataLimiteReserva);
    });
    if (todos) {
      const auto rows = todos->saldos.of(f->codigoMaterial);
      if (rows.empty()) return {};
      const auto first = static_cast<std::size_t>(rows.data() - todos->saldos.rows().data());
      return db::TableRows(todos, todos->cells.data() + first * kSalesColumns, rows.size(), kSalesColumns);
    }
  }
  std::vector<Value> cells;
  const auto saldos = stock::saldosProduto(context.connection, *f);
  for (const auto& s : saldos) appendSalesRow(cells, s);
  auto owned = std::make_shared<const std::vector<Value>>(std::move(cells));
  return db::TableRows(owned, owned->data(), saldos.size(), kSalesColumns);
}

Value pesoMedio(db::CallContext& context, const std::vector<Value>& args) {
  auto produto = stock::numberArg(args[0]);
  auto empresa = stock::numberArg(args[1]);
  if (!produto || !empresa) return {};
  std::optional<std::int64_t> almoxarifado;
  if (auto codigo = stock::numberArg(args[3])) almoxarifado = static_cast<std::int64_t>(*codigo);
  auto peso = stock::pesoMedioProduto(context.connection, static_cast<std::int64_t>(*produto),
                                      static_cast<std::int64_t>(*empresa),
                                      stock::dayArg(args[2]).value_or(stock::today()), almoxarifado);
  return peso ? Value(*peso) : Value();
}

// What an item has shipped in its batches: boxes ('U') or kg ('P'); 0 before any batch.
Value volumeTotalExpedido(db::CallContext& context, const std::vector<Value>& args) {
  const std::string* tipo = args[1].textIf();
  std::string column;
  if (tipo && *tipo == "U")
    column = "QUANTIDADE";
  else if (tipo && *tipo == "P")
    column = "PESO";
  else
    throw db::Error::oracle(20001,
                            "Tipo de volume inválido: '" + args[1].toText() + "'. Use 'U' (volumes) ou 'P' (peso).");
  auto result = stock::runSql(
      context.connection,
      "SELECT COALESCE(SUM(" + column + "), 0) FROM NEXOR_VEN__ITEM_PEDIDO_LOTE WHERE SEQUENCIAL_ITEM_PEDIDO = :ITEM",
      {{"ITEM", args[0]}});
  return Value(stock::quantity(result.rows[0][0].toFloat()));
}

void addTableFunction(db::RoutineRegistry& registry, std::string name, std::vector<db::RoutineParam> params,
                      std::vector<db::ColumnInfo> columns, db::TableFunctionBody body) {
  db::Routine routine;
  routine.name = std::move(name);
  routine.kind = db::RoutineKind::TableFunction;
  routine.params = std::move(params);
  routine.columns = std::move(columns);
  routine.tableFunction = std::move(body);
  registry.add(std::move(routine));
}

}  // namespace

void registerStockRoutines(db::RoutineRegistry& registry) {
  // The item form passes the shipment date; the cut list leaves it out.
  db::RoutineParam dataEmbarque = in("P_DATA_EMBARQUE", FieldType::DateTime);
  dataEmbarque.hasDefault = true;
  addTableFunction(registry, "NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL",
                   {in("P_CODIGO_EMPRESA", FieldType::Float), in("P_CODIGO_ALMOXARIFADO", FieldType::Float),
                    in("P_CODIGO_MATERIAL", FieldType::Float), in("P_DATA", FieldType::DateTime), dataEmbarque},
                   {key("SEQUENCIAL_PRODUTO"), number("QTDE_DISPONIVEL_PRODUCAO"), number("PESO_DISPONIVEL_PRODUCAO")},
                   saldoDisponivel);
  addTableFunction(registry, "NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL",
                   {in("P_CODIGO_ALMOXARIFADO", FieldType::Float), in("P_CODIGO_MATERIAL", FieldType::Float),
                    in("P_DATA", FieldType::DateTime), in("P_DATA_EMBARQUE", FieldType::DateTime)},
                   {key("SEQUENCIAL_PRODUTO"), number("QUANTIDADE_DISPONIVEL"), number("PESO_DISPONIVEL")},
                   saldoComercialDisponivel);
  addTableFunction(registry, "NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL_VENDAS",
                   {in("P_CODIGO_MATERIAL", FieldType::Float), in("P_DATA", FieldType::DateTime),
                    in("P_DATA_ENTREGA", FieldType::DateTime)},
                   {key("SEQUENCIAL_PRODUTO"), key("CODIGO_EMPRESA"), number("PESO_ESTOQUE"),
                    number("QUANTIDADE_ESTOQUE"), number("PESO_RESERVADO_PRODUTO"),
                    number("QUANTIDADE_RESERVADA_PRODUTO"), number("PESO_DIA"), number("QUANTIDADE_DIA"),
                    number("PESO_DISPONIVEL"), number("QUANTIDADE_DISPONIVEL"), number("QUANTIDADE_BLOQUEADA"),
                    number("PESO_BLOQUEADO"), number("PESO_DISPONIVEL_PRODUCAO"), number("QTDE_DISPONIVEL_PRODUCAO")},
                   saldoDisponivelVendas);
  registry.add(function("NEXOR_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO",
                        {in("P_SEQUENCIAL_PRODUTO", FieldType::Float), in("P_CODIGO_EMPRESA", FieldType::Float),
                         in("P_DATA", FieldType::DateTime), in("P_CODIGO_ALMOXARIFADO", FieldType::Float)},
                        FieldType::Float, pesoMedio));
  registry.add(function("NEXOR_VEN.PKG_ITEM_PEDIDO.VOLUMETOTALEXPEDIDO",
                        {in("P_SEQUENCIAL_ITEM_PEDIDO", FieldType::Float), in("P_TIPO", FieldType::Text)},
                        FieldType::Float, volumeTotalExpedido));
  registerJobRoutines(registry);
}

}  // namespace nexor::database
