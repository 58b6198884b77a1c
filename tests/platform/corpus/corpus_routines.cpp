#include "corpus_routines.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/error.h"

namespace corpus {

using namespace nexor::db;

namespace {

// "NEXOR_VEN.PKG_PEDIDO.CANCELAR" gives "CANCELAR"; a name without a dot gives itself, since npos
// + 1 wraps to 0.
std::string lastName(const std::string& full) { return full.substr(full.rfind('.') + 1); }

// Arguments 5 and NULL give "5,NULL".
std::string argumentText(const std::vector<Value>& args) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) out += (i ? "," : "") + (args[i].isNull() ? "NULL" : args[i].toText());
  return out;
}

// USER and SYSDATE are evaluated by the engine, so the log row carries the session's login and the
// server clock.
void logCall(CallContext& c, const std::string& name, const std::vector<Value>& args) {
  c.connection.execute(
      "INSERT INTO NEXOR.LOG_NEXOR (USUARIO, DATA, FORM, ACTION, OBSERVACAO) VALUES (USER, SYSDATE, 'corpus', :A, :O)",
      {{"A", lastName(name), FieldType::Text}, {"O", argumentText(args), FieldType::Text}});
}

// Fields other than name and type keep their defaults; PRECO_MINIMO sets hasDefault afterwards.
RoutineParam param(const char* name, FieldType type) {
  RoutineParam p;
  p.name = name;
  p.type = type;
  return p;
}

// All Float, in the list's order, which is the order args reach the body.
std::vector<RoutineParam> numbers(std::initializer_list<const char*> names) {
  std::vector<RoutineParam> out;
  for (const char* n : names) out.push_back(param(n, FieldType::Float));
  return out;
}

// kind tells the registry which body member is filled: procedure here, function or tableFunction
// elsewhere.
Routine procedure(std::string name, std::vector<RoutineParam> params, ProcedureBody body) {
  Routine r;
  r.name = std::move(name);
  r.kind = RoutineKind::Procedure;
  r.params = std::move(params);
  r.procedure = std::move(body);
  return r;
}

Routine function(std::string name, std::vector<RoutineParam> params, FieldType type, FunctionBody body) {
  Routine r;
  r.name = std::move(name);
  r.kind = RoutineKind::Function;
  r.params = std::move(params);
  r.returnType = type;
  r.function = std::move(body);
  return r;
}

// A procedure whose only effect is its log row.
Routine logged(const std::string& name, std::vector<RoutineParam> params) {
  // name is captured by copy because the lambda outlives this call.
  return procedure(name, std::move(params),
                   [name](CallContext& c, std::vector<Value>& args) { logCall(c, name, args); });
}

// Moves an order one place up (-1) or down (+1) in its manifest's loading order, swapping with the
// order in that place.
void moveLoadingOrder(CallContext& c, const std::vector<Value>& args, int step) {
  // args[0] is the manifest and args[1] the order. With the order in place 3 and step -1, to is 2:
  // the first update moves whichever order holds place 2 in that manifest to 3, then the second
  // puts this order at 2. Reversing the two updates would leave both at 2 and the first would then
  // move both.
  Result r = c.connection.execute(
      "SELECT ORDEM_CARREGAMENTO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :P AND SEQUENCIAL_ROMANEIO = :R",
      {{"P", args[1], FieldType::Float}, {"R", args[0], FieldType::Float}});
  // An order not in that manifest leaves everything unchanged; with no order at the target place
  // only this order moves.
  if (r.rows.empty()) return;
  const double from = r.rows[0][0].toFloat();
  const double to = from + step;
  c.connection.execute(
      "UPDATE NEXOR_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :F WHERE SEQUENCIAL_ROMANEIO = :R AND ORDEM_CARREGAMENTO = :T",
      {{"F", from, FieldType::Float}, {"R", args[0], FieldType::Float}, {"T", to, FieldType::Float}});
  c.connection.execute("UPDATE NEXOR_VEN.PEDIDO SET ORDEM_CARREGAMENTO = :T WHERE SEQUENCIAL_PEDIDO = :P",
                       {{"T", to, FieldType::Float}, {"P", args[1], FieldType::Float}});
}

}  // namespace

void registerCorpusStandIns(RoutineRegistry& registry) {
  // These four only log, taking the order number as their one argument.
  for (const char* name :
       {"NEXOR_VEN.PKG_PEDIDO.ATUALIZA_PERC_PRE_AUTORIZACAO", "NEXOR_VEN.PKG_PEDIDO.INSERIR_NOTIFICACAO_LINK_PGTO",
        "NEXOR_VEN.PKG_PEDIDO.GERA_PEDIDO_DISTRIBUICAO_REDE", "NEXOR_VEN.PKG_PEDIDO.DESFAZ_PEDIDO_DISTRIB_REDE"})
    registry.add(logged(name, numbers({"P_SEQUENCIAL_PEDIDO"})));

  // The flag is per connection session, so another connection does not see it; REPLICATION_MODE
  // reads it back as 1 or 0.
  registry.add(procedure("NEXOR.PKG_RPL.ENABLE_REPLICATION_MODE", {},
                         [](CallContext& c, std::vector<Value>&) { c.connection.session().replicationMode = true; }));
  registry.add(procedure("NEXOR.PKG_RPL.DISABLE_REPLICATION_MODE", {},
                         [](CallContext& c, std::vector<Value>&) { c.connection.session().replicationMode = false; }));
  registry.add(function(
      "NEXOR.PKG_RPL.REPLICATION_MODE", {}, FieldType::Float,
      [](CallContext& c, const std::vector<Value>&) { return Value(c.connection.session().replicationMode ? 1 : 0); }));

  registry.add(procedure(
      "NEXOR_VEN.PKG_PEDIDO.CANCELAR",
      {param("P_SEQUENCIAL_PEDIDO", FieldType::Float), param("P_DATA", FieldType::DateTime),
       param("P_SEQUENCIAL_MOTIVO", FieldType::Float)},
      [](CallContext& c, std::vector<Value>& args) {
        // args follow the params: 0 the order, 1 the date, 2 the reason.
        c.connection.execute(
            "UPDATE NEXOR_VEN.PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = :D, "
            "SEQUENCIAL_MOTIVO_CANCELAMENTO = :M WHERE SEQUENCIAL_PEDIDO = :P",
            {{"D", args[1], FieldType::DateTime}, {"M", args[2], FieldType::Float}, {"P", args[0], FieldType::Float}});
      }));
  registry.add(
      procedure("NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA", numbers({"P_SEQUENCIAL_PEDIDO", "P_CODIGO_EMPRESA"}),
                [](CallContext& c, std::vector<Value>& args) {
                  // Only the order's company changes; its items are left as they are.
                  c.connection.execute("UPDATE NEXOR_VEN.PEDIDO SET CODIGO_EMPRESA = :E WHERE SEQUENCIAL_PEDIDO = :P",
                                       {{"E", args[1], FieldType::Float}, {"P", args[0], FieldType::Float}});
                }));
  registry.add(procedure("NEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO",
                         numbers({"P_SEQUENCIAL_ROMANEIO", "P_SEQUENCIAL_PEDIDO"}),
                         [](CallContext& c, std::vector<Value>& args) { moveLoadingOrder(c, args, -1); }));
  registry.add(procedure("NEXOR_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO",
                         numbers({"P_SEQUENCIAL_ROMANEIO", "P_SEQUENCIAL_PEDIDO"}),
                         [](CallContext& c, std::vector<Value>& args) { moveLoadingOrder(c, args, +1); }));
  // An order without items is refused, with the text the close block raises.
  registry.add(function("NEXOR_VEN.PKG_PEDIDO.VALIDAR_PEDIDO", numbers({"P_SEQUENCIAL_PEDIDO"}), FieldType::Text,
                        [](CallContext& c, const std::vector<Value>& args) {
                          // Zero items gives "Pedido sem itens", any item gives NULL.
                          Result r = c.connection.execute(
                              "SELECT COUNT(1) FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P",
                              {{"P", args[0], FieldType::Float}});
                          return r.rows[0][0].toFloat() == 0 ? Value("Pedido sem itens") : Value();
                        }));

  registry.add(function("NEXOR.SO_NUMERO", {param("P_TEXTO", FieldType::Text)}, FieldType::Text,
                        [](CallContext&, const std::vector<Value>& args) {
                          // "A1-2b" gives "12"; NULL or text without digits gives NULL.
                          if (args[0].isNull()) return Value();
                          std::string digits;
                          for (char ch : args[0].toText())
                            if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
                          return digits.empty() ? Value() : Value(digits);
                        }));
  // The items' weight: quantity for weight items, quantity times the product's net weight otherwise.
  registry.add(function("NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO", numbers({"P_SEQUENCIAL_PEDIDO"}), FieldType::Float,
                        [](CallContext& c, const std::vector<Value>& args) {
                          // Items of type 'P' count their quantity, others quantity times net
                          // weight: 12 of a 'P' item plus 3 at 2.5 gives 19.5. No items gives
                          // SUM's NULL, and items whose product has no row drop out of the join.
                          Result r = c.connection.execute(
                              "SELECT SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', I.QUANTIDADE, I.QUANTIDADE * "
                              "NVL(P.PESO_LIQUIDO, 0))) FROM NEXOR_VEN.ITEM_PEDIDO I, NEXOR_VEN.PRODUTO P "
                              "WHERE I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND I.SEQUENCIAL_PEDIDO = :P",
                              {{"P", args[0], FieldType::Float}});
                          return r.rows[0][0];
                        }));
  registry.add(function("NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE", numbers({"P_CODIGO_CLIENTE", "P_CODIGO_EMPRESA"}),
                        FieldType::Text, [](CallContext& c, const std::vector<Value>& args) {
                          // The first row's RAZAO_SOCIAL is returned; an unknown client gives
                          // NULL. Only args[0] is read.
                          Result r = c.connection.execute(
                              "SELECT RAZAO_SOCIAL FROM NEXOR_FIN.CLIENTE WHERE CODIGO_CLIENTE = :C",
                              {{"C", args[0], FieldType::Float}});
                          return r.rows.empty() ? Value() : r.rows[0][0];
                        }));
  // A company is permitted when the user's company list holds it.
  registry.add(function("NEXOR.PERMISSAO_EMPRESA", numbers({"P_CODIGO_EMPRESA"}), FieldType::Float,
                        [](CallContext& c, const std::vector<Value>& args) {
                          // Several matching rows still give 1; the result is 1 or 0 as a number.
                          Result r = c.connection.execute(
                              "SELECT COUNT(1) FROM NEXOR.EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = :E",
                              {{"E", args[0], FieldType::Float}});
                          return Value(r.rows[0][0].toFloat() > 0 ? 1 : 0);
                        }));
  // The price list of a product: the item's own price as the minimum, one table price.
  {
    // Fifteen params, all Float but P_DATA; the body reads only args[13],
    // P_SEQUENCIAL_ITEM_PEDIDO.
    Routine r;
    r.name = "NEXOR_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO";
    r.kind = RoutineKind::TableFunction;
    for (const char* n : {"P_SEQ_TABELA_PRECO", "P_SEQ_PRODUTO", "P_CODIGO_EMPRESA", "P_CODIGO_CLIENTE",
                          "P_SEQ_CONDICAO_PAGAMENTO", "P_DATA", "P_SEQUENCIAL_LINHA", "P_SEQUENCIAL_REGIAO_VENDA",
                          "P_CODIGO_REPRESENTANTE", "P_SEQ_ESPECIE_COBRANCA", "P_ID_SECAO_COMERCIAL", "P_PESO",
                          "P_QUANTIDADE_PREVISTA", "P_SEQUENCIAL_ITEM_PEDIDO", "P_ID_CAMPANHA_FIFO"})
      r.params.push_back(param(n, std::string_view(n) == "P_DATA" ? FieldType::DateTime : FieldType::Float));
    for (const char* n : {"PRECO_MINIMO", "PRECO_TABELA", "PRECO_LIBERADO", "PRECO_PROMOCAO", "PRECO_ACORDO",
                          "PRECO_MINIMO_TABELA", "PESO_MINIMO_NEGOCIADO"})
      r.columns.push_back(ColumnInfo{n, FieldType::Float, 0});
    r.tableFunction = [](CallContext& c, const std::vector<Value>& args) {
      Result item =
          c.connection.execute("SELECT VALOR_UNITARIO FROM NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :I",
                               {{"I", args[13], FieldType::Float}});
      Value minimo = item.rows.empty() ? Value() : item.rows[0][0];
      // One row: PRECO_MINIMO is the item's VALOR_UNITARIO, or NULL for an unknown item;
      // PRECO_TABELA and PRECO_MINIMO_TABELA are 36.5; the rest are NULL.
      return std::vector<std::vector<Value>>{{minimo, Value(36.5), Value(), Value(), Value(), Value(36.5), Value()}};
    };
    registry.add(r);
  }
  // The item's commission: 1.5% on table 10, 2% on any other.
  registry.add(function(
      "NEXOR_VEN.PKG_PEDIDO.COMISSAO",
      numbers({"P_SEQUENCIAL_PEDIDO", "P_SEQUENCIAL_PRODUTO", "P_SEQUENCIAL_TABELA_PRECO"}), FieldType::Float,
      [](CallContext&, const std::vector<Value>& args) { return Value(args[2].toFloat() == 10 ? 1.5 : 2.0); }));
  // Every species is allowed except species 99.
  registry.add(
      function("NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA",
               numbers({"P_ID_ESPECIE_COBRANCA", "P_SEQUENCIAL_CONDICAO_PAGAMENTO"}), FieldType::Float,
               [](CallContext&, const std::vector<Value>& args) { return Value(args[0].toFloat() == 99 ? 0 : 1); }));
  // The next day that is no Sunday.
  registry.add(function("NEXOR_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO",
                        {param("P_CODIGO_EMPRESA", FieldType::Float), param("P_DATA", FieldType::DateTime)},
                        FieldType::DateTime, [](CallContext&, const std::vector<Value>& args) {
                          if (args[1].isNull()) return Value();
                          // The cast drops the time of day: 8.75 gives 8, 8 % 7 is 1, so the
                          // result is 9.75 and the time is kept.
                          double day = args[1].toDateTime().days;
                          // Day 1 (31/12/1899) was a Sunday.
                          if (static_cast<long long>(day) % 7 == 1) day += 1;
                          return Value(DateTime{day});
                        }));

  // --- the bulk price release sheet ---
  // The package's minimum price: 95 % of the table's price for the product; called with and
  // without the agent.
  {
    // Nine params, with P_DATA at index 5 as a date.
    std::vector<RoutineParam> minimo = numbers({"P_SEQUENCIAL_TABELA_PRECO", "P_SEQUENCIAL_PRODUTO", "P_CODIGO_EMPRESA",
                                                "P_CODIGO_CLIENTE", "P_SEQUENCIAL_CONDICAO_PAGAMENTO"});
    minimo.push_back(param("P_DATA", FieldType::DateTime));
    for (const char* n : {"P_SEQUENCIAL_LINHA", "P_SEQUENCIAL_REGIAO_VENDA", "P_CODIGO_REPRESENTANTE"})
      minimo.push_back(param(n, FieldType::Float));
    // Only the last param, P_CODIGO_REPRESENTANTE, may be left out, so callers pass eight or nine
    // arguments.
    minimo.back().hasDefault = true;
    registry.add(function("NEXOR_VEN.PKG_TABELA_PRECO.PRECO_MINIMO", std::move(minimo), FieldType::Float,
                          [](CallContext& c, const std::vector<Value>& args) {
                            // Only the table and product are read: a PRECO of 40 gives 38.
                            Result r = c.connection.execute(
                                "SELECT PRECO * 0.95 FROM NEXOR_VEN.V_TABELA_PRECO_VARIACAO WHERE "
                                "SEQUENCIAL_TABELA_PRECO = :T AND SEQUENCIAL_PRODUTO = :P",
                                {{"T", args[0], FieldType::Float}, {"P", args[1], FieldType::Float}});
                            // With no price row for the table and product, the result is NULL.
                            return r.rows.empty() ? Value() : r.rows[0][0];
                          }));
  }
}

}  // namespace corpus
