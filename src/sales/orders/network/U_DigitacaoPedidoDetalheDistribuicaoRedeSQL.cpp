/*
 * Builds the SQL texts of the store-network distribution, spelling out the fifty slot columns with
 * one loop helper, so the slot count comes only from QTDE_SLOTS_DISTRIBUICAO. Each fixed text is
 * built once, in a function-local static on its first call, and returned by reference; only the
 * slot copy is built anew for each slot. Callers bind the named parameters such as
 * :SEQUENCIAL_PEDIDO and :CODIGO_CLIENTE.
 */
#include "sales/orders/network/U_DigitacaoPedidoDetalheDistribuicaoRedeSQL.h"

// CampoSlot("QUANTIDADE", 3) gives "QUANTIDADE_3"; the SQL columns and the dataset fields follow
// this same naming.
std::string CampoSlot(const char* Nome, int n) { return std::string(Nome) + "_" + std::to_string(n); }

namespace {

// "prefixo1sufixo, prefixo2sufixo, ..." over the slots 1..ultimo.
template <typename F>
std::string Lista(int Ultimo, const char* Separador, F Item) {
  std::string s;
  // Lista(3, " + ", f) gives "f(1) + f(2) + f(3)". The separator goes only between items, and an
  // Ultimo of 0 or less gives an empty text.
  for (int n = 1; n <= Ultimo; ++n) s += (n > 1 ? Separador : "") + Item(std::to_string(n));
  return s;
}

}  // namespace

const std::string& SQL_ItemDistribuicaoRede() {
  static const std::string sql = [] {
    const int N = QTDE_SLOTS_DISTRIBUICAO;
    // A weighed item whose product has no weight at all has no number of units: NULL, not a
    // division by zero that would stop the whole grid.
    const std::string peso = "NVL(IT.PESO_MEDIO_ESTOQUE, NVL(PR.PESO_LIQUIDO, 0))";
    std::string s = "SELECT /*PRG#270*/ PDR.ID_PEDIDO_DISTRIBUICAO_REDE,\n ";
    // The columns run as the row id, the fifty store codes, the names, the fifty quantities and
    // the row's total.
    s += Lista(N, ", ", [](const std::string& n) { return "PDR.CODIGO_CLIENTE_" + n; }) + ",\n ";
    s += Lista(15, ", ", [](const std::string& n) { return "CL" + n + ".RAZAO_SOCIAL RAZAO_SOCIAL_" + n; }) + ",\n ";
    s += Lista(N, ", ", [](const std::string& n) { return "CL" + n + ".NOME_FANTAZIA NOME_FANTASIA_" + n; }) + ",\n ";
    s += Lista(N, ", ", [](const std::string& n) { return "PDR.QUANTIDADE_" + n; }) + ",\n ";
    // NVL makes an empty slot count 0, so TOTAL_DISTRIBUIDO is a number even when every slot is
    // NULL.
    s += Lista(N, " + ", [](const std::string& n) { return "NVL(PDR.QUANTIDADE_" + n + ", 0)"; }) +
         " TOTAL_DISTRIBUIDO,\n";
    // A shipped item (EXPEDIDO 1) uses its shipped weight and quantity, falling back to QUANTIDADE
    // when they are 0 or NULL. Otherwise a unit item's weight is its quantity times the weight,
    // and a weighed item's units are its quantity over the weight, at least 1: 10 kg at 2.5 gives
    // 4, and 1 kg at 2.5 gives 1. In the unit column, 'U' shows 'UN', 'P' shows 'KG' and any other
    // code shows NULL.
    s += " PR.CODIGO_PRODUTO, PR.DESCRICAO,\n"
         " DECODE(IT.EXPEDIDO, 1, DECODE(NVL(IT.QUANTIDADE_PESO, 0), 0, IT.QUANTIDADE, IT.QUANTIDADE_PESO),\n"
         "   DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', IT.QUANTIDADE * " +
         peso +
         ", NVL(IT.QUANTIDADE, 0))) PESO_ITEM,\n"
         " DECODE(IT.EXPEDIDO, 1, DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO),\n"
         "   DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', NVL(IT.QUANTIDADE, 1),\n"
         "     CASE WHEN " +
         peso + " = 0 THEN NULL WHEN IT.QUANTIDADE / " + peso + " >= 1 THEN IT.QUANTIDADE / " + peso +
         " ELSE 1 END)) QUANTIDADE_ITEM,\n"
         " IT.QUANTIDADE, DECODE(IT.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG') TIPO_UNIDADE_MEDIDA,\n"
         " IT.SEQUENCIAL_ITEM_PEDIDO\n"
         "FROM NEXOR_VEN.ITEM_PEDIDO IT, NEXOR_VEN.PRODUTO PR, NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE PDR,\n ";
    s += Lista(N, ", ", [](const std::string& n) { return "NEXOR_FIN.CLIENTE CL" + n; }) + "\n";
    // The (+) outer joins keep every item of the order: NULL slots when it has no distribution row
    // yet, and NULL names for empty slots.
    s += "WHERE PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO\n"
         " AND PDR.SEQUENCIAL_ITEM_PEDIDO (+) = IT.SEQUENCIAL_ITEM_PEDIDO\n ";
    s += Lista(N, "\n ",
               [](const std::string& n) { return "AND CL" + n + ".CODIGO_CLIENTE (+) = PDR.CODIGO_CLIENTE_" + n; });
    s += "\n AND IT.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO\nORDER BY IT.SEQUENCIAL_ITEM_PEDIDO";
    return s;
  }();
  return sql;
}

const std::string& SQL_ModificaItemDistribuicaoRede() {
  // All fifty quantities are written at once, so the caller binds every one of them; the row is
  // found by its id.
  static const std::string sql = "UPDATE /*PRG#270*/ NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE SET " +
                                 Lista(QTDE_SLOTS_DISTRIBUICAO, ", ",
                                       [](const std::string& n) { return "QUANTIDADE_" + n + " = :QUANTIDADE_" + n; }) +
                                 " WHERE ID_PEDIDO_DISTRIBUICAO_REDE = :OLD_ID_PEDIDO_DISTRIBUICAO_REDE";
  return sql;
}

const std::string& SQL_LocalizaColuna() {
  static const std::string sql =
      "SELECT /*PRG#270*/ * FROM (" +
      Lista(QTDE_SLOTS_DISTRIBUICAO, " UNION ALL ",
            [](const std::string& n) {
              // Each branch gives at most one row (ROWNUM = 1), with the slot number as the
              // literal COLUNA. The union therefore has at most one row per occupied slot, fifty
              // in all.
              return "SELECT PDR.CODIGO_CLIENTE_" + n + " CODIGO_CLIENTE, " + n +
                     " COLUNA FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE PDR, NEXOR_VEN.ITEM_PEDIDO IP WHERE "
                     "PDR.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO AND IP.SEQUENCIAL_PEDIDO = "
                     ":SEQUENCIAL_PEDIDO AND PDR.CODIGO_CLIENTE_" +
                     n + " IS NOT NULL AND ROWNUM = 1";
            }) +
      ")";
  return sql;
}

// NOT EXISTS makes the block repeatable: a second run inserts nothing for items that already have
// a row. Each new row takes the sequence's next id.
const char* const SQL_GeraLinhasDistribuicao =
    "BEGIN INSERT INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE,SEQUENCIAL_ITEM_PEDIDO) "
    "SELECT NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL ID_PEDIDO_DISTRIBUICAO_REDE, TMP.SEQUENCIAL_ITEM_PEDIDO "
    "FROM (SELECT P.SEQUENCIAL_ITEM_PEDIDO FROM NEXOR_VEN.ITEM_PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = "
    ":SEQUENCIAL_PEDIDO AND NOT EXISTS (SELECT 1 FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE PDR WHERE "
    "PDR.SEQUENCIAL_ITEM_PEDIDO = P.SEQUENCIAL_ITEM_PEDIDO) ) TMP; END;";

// The slot names the column, so it must lie in 1..50; the dialog takes it from the free slots that
// PlanejaGravacaoLojas picks.
std::string SQL_CopiaSlotDistribuicao(int Slot) {
  // The store is bound, not written into the text; the slot is a number of our own.
  return "UPDATE /*PRG#270*/ NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE SET CODIGO_CLIENTE_" + std::to_string(Slot) +
         " = :CODIGO_CLIENTE WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT SEQUENCIAL_ITEM_PEDIDO FROM "
         "NEXOR_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO)";
}
