/*
 * Implements two order-dialog procedures: moving an order to another company and cancelling an
 * order. Each one first requires a write context, checks its arguments and the order's state, and
 * refuses with error 20001 and a message on the first failed check. The move copies the order row,
 * then each item row, with copyRowSql and fresh numbers from nextFreeNumber, and then cancels the
 * source order. Both routines work only through runSql on the shared connection.
 */
#include "database/routines/order_dialog_routines.h"

#include <string>
#include <vector>

#include "database/routines/order_rows.h"
#include "database/routines/routine_builders.h"
#include "database/routines/stock_sql.h"
#include "platform/db/error.h"
#include "platform/db/format.h"

namespace nexor::database {

namespace {

using db::FieldType;
using db::Value;
using stock::runSql;

// Marked noreturn, so every check that calls it stops the routine there, and the code after a
// check can rely on it having passed.
[[noreturn]] void recusa(const std::string& texto) { throw db::Error::oracle(20001, texto); }

std::string numero(double v) { return db::formatFloat("0", v); }

void moverPedidoEmpresa(db::CallContext& ctx, std::vector<Value>& args) {
  stock::requireWriteContext(ctx);
  db::Connection& c = ctx.connection;
  if (args[0].isNull()) recusa("Pedido não informado.");
  const double origem = args[0].toFloat();
  // A null destination becomes 0, so the check below refuses a null destination and a 0
  // destination with the same message.
  const double destino = args[1].isNull() ? 0 : args[1].toFloat();
  const auto pedido = runSql(c,
                             "SELECT CODIGO_EMPRESA, SITUACAO, SEQUENCIAL_ROMANEIO FROM NEXOR_VEN__PEDIDO "
                             "WHERE SEQUENCIAL_PEDIDO = :P",
                             {{"P", Value(origem)}});
  if (pedido.rows.empty()) recusa("Pedido " + numero(origem) + " não encontrado.");
  const auto& p = pedido.rows[0];
  if (p[1].toText() == "C") recusa("Pedido " + numero(origem) + " já está cancelado.");
  if (!p[2].isNull()) recusa("Pedido " + numero(origem) + " está vinculado a um romaneio.");
  if (destino == 0) recusa("Empresa destino não informada.");
  // An order with no company of its own passes this check and can move to any registered company.
  if (!p[0].isNull() && p[0].toFloat() == destino) recusa("A empresa destino é a empresa do pedido.");
  if (runSql(c, "SELECT 1 FROM NEXOR_FIS__EMPRESA WHERE CODIGO_EMPRESA = :E", {{"E", Value(destino)}}).rows.empty())
    recusa("Empresa " + numero(destino) + " não cadastrada.");

  // The destination company's own sequence, else the shared one.
  const auto sq =
      runSql(c, "SELECT SQ_PEDIDO FROM NEXOR_VEN__PARAMETROS WHERE CODIGO_EMPRESA = :E", {{"E", Value(destino)}});
  // A missing parameters row, a null SQ_PEDIDO and a blank one all reach the fallback below,
  // because find_first_not_of on an empty or all-space string gives npos.
  std::string sequencia = sq.rows.empty() || sq.rows[0][0].isNull() ? std::string() : sq.rows[0][0].toText();
  if (sequencia.find_first_not_of(' ') == std::string::npos) sequencia = "NEXOR_VEN.SQ_PEDIDO";
  const double novo = nextFreeNumber(c, sequencia, "NEXOR_VEN__PEDIDO", "SEQUENCIAL_PEDIDO");

  // The new order's NUMERO_PEDIDO is the text of its new sequential, formatted the same way as the
  // numbers in the refusal messages.
  db::BindList binds = {
      {"ORIGEM", Value(origem)}, {"NOVO", Value(novo)}, {"DESTINO", Value(destino)}, {"NUMERO", Value(numero(novo))}};
  // Copies every stored column of the source order and replaces only the sequential, the number
  // and the company, so the copy carries all the other fields as they are.
  runSql(c,
         copyRowSql(c, "NEXOR_VEN__PEDIDO",
                    {{"SEQUENCIAL_PEDIDO", ":NOVO"}, {"NUMERO_PEDIDO", ":NUMERO"}, {"CODIGO_EMPRESA", ":DESTINO"}},
                    "SEQUENCIAL_PEDIDO = :ORIGEM"),
         binds);
  // Item ids are read in ascending order, so the copies draw their new numbers in the same order
  // as the source items.
  const auto itens =
      runSql(c, "SELECT SEQUENCIAL_ITEM_PEDIDO FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :P ORDER BY 1",
             {{"P", Value(origem)}});
  // The statement is built once from the item table's columns and then run once per item, with
  // that item's id bound to ITEM.
  const std::string copiaItem = copyRowSql(c, "NEXOR_VEN__ITEM_PEDIDO",
                                           {{"SEQUENCIAL_ITEM_PEDIDO", ":ITEM_NOVO"}, {"SEQUENCIAL_PEDIDO", ":NOVO"}},
                                           "SEQUENCIAL_ITEM_PEDIDO = :ITEM");
  // Each item draws its own number right before its insert, so two copies in one move never get
  // the same number.
  for (const auto& item : itens.rows)
    runSql(c, copiaItem,
           {{"ITEM_NOVO",
             Value(nextFreeNumber(c, "NEXOR_VEN.SQ_ITEM_PEDIDO", "NEXOR_VEN__ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO"))},
            {"NOVO", Value(novo)},
            {"ITEM", item[0]}});
  // The source is cancelled only after the copy and all its items are inserted. Only the date is
  // set here; the user and reason columns that cancelar fills are left as they were.
  runSql(c,
         "UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = ora_sysdate() "
         "WHERE SEQUENCIAL_PEDIDO = :ORIGEM",
         {{"ORIGEM", Value(origem)}});
}

void cancelar(db::CallContext& ctx, std::vector<Value>& args) {
  stock::requireWriteContext(ctx);
  db::Connection& c = ctx.connection;
  if (args[0].isNull()) recusa("Pedido não informado.");
  const double pedido = args[0].toFloat();
  const auto situacao =
      runSql(c, "SELECT SITUACAO FROM NEXOR_VEN__PEDIDO WHERE SEQUENCIAL_PEDIDO = :P", {{"P", Value(pedido)}});
  if (situacao.rows.empty()) recusa("Pedido " + numero(pedido) + " não encontrado.");
  if (situacao.rows[0][0].toText() == "C") recusa("Pedido " + numero(pedido) + " já está cancelado.");
  // An invoice whose SITUACAO is null counts as not cancelled, through the COALESCE to ' ', so it
  // blocks the cancellation.
  if (!runSql(c,
              "SELECT 1 FROM NEXOR_MAT__NOTA_SAIDA WHERE SEQUENCIAL_PEDIDO = :P AND COALESCE(SITUACAO, ' ') <> 'C' "
              "LIMIT 1",
              {{"P", Value(pedido)}})
           .rows.empty())
    recusa("Pedido " + numero(pedido) + " possui nota fiscal não cancelada.");
  // The date and reason are bound exactly as the caller passed them, nulls included; the user
  // always comes from the session.
  runSql(c,
         "UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'C', DATA_CANCELAMENTO = :DATA, USUARIO_CANCELAMENTO = :USUARIO, "
         "SEQUENCIAL_MOTIVO_CANCELAMENTO = :MOTIVO WHERE SEQUENCIAL_PEDIDO = :P",
         {{"P", Value(pedido)}, {"DATA", args[1]}, {"USUARIO", Value(c.session().user)}, {"MOTIVO", args[2]}});
}

}  // namespace

// The argument indices that each body reads (args[0], args[1], args[2]) follow the order of these
// in() lists, so reordering a list changes what each body receives.
void registerOrderDialogRoutines(db::RoutineRegistry& registry) {
  registry.add(procedure("NEXOR_VEN.PKG_PEDIDO.MOVER_PEDIDO_EMPRESA",
                         {in("P_SEQUENCIAL_PEDIDO_ORIGEM"), in("P_CODIGO_EMPRESA_DESTINO")}, moverPedidoEmpresa));
  registry.add(procedure("NEXOR_VEN.PKG_PEDIDO.CANCELAR",
                         {in("P_SEQUENCIAL_PEDIDO"), in("P_DATA", FieldType::DateTime), in("P_SEQUENCIAL_MOTIVO")},
                         cancelar));
}

}  // namespace nexor::database
