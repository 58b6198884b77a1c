/*
 * Builds the text of the statements both screens run: the candidate and manifest selects are
 * assembled from shared fragments according to the variant and filter options, while the lookups,
 * locks, updates, deletes and PL/SQL blocks are fixed constants. The two builders share Colunas,
 * Juncoes, ValorTotal and the Marchant condition, so a change to one of them changes both grids'
 * data. Several statements read NEXOR.CLAUSULA_IN: key 0 carries the orders of the current action,
 * key 2 the order list's selection, and they see only what the caller wrote under that key
 * beforehand.
 */
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioSQL.h"

namespace {

// An item's value: a unit item of a product weighed in kg by quantity, gross weight and price,
// another unit item by its shipped quantity (the quantity while none is shipped), a weight item by
// its quantity. The variant tests the product's unit alone and takes the shipped quantity as is.
std::string ValorItem(bool Carregamento, bool GuardaNulo) {
  // The variant checks the product's measure unit alone; the plain screen prefers the weight unit
  // and falls back to the measure unit when that is NULL.
  const std::string unidadeKg =
      Carregamento ? "PR.CODIGO_UNIDADE_MEDIDA" : "NVL(PR.CODIGO_UNIDADE_PESO, PR.CODIGO_UNIDADE_MEDIDA)";
  // With GuardaNulo a NULL shipped quantity counts as 0 and the item falls back to its quantity:
  // quantity 10, shipped NULL, price 2.5 gives 25.00. Without it, DECODE compares NULL with 0 as
  // unequal and returns the NULL shipped quantity, so the item's value is NULL and SUM leaves it
  // out.
  const std::string expedido = GuardaNulo
                                   ? "DECODE(NVL(IT.QUANTIDADE_EXPEDIDO, 0), 0, IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO)"
                                   : "DECODE(IT.QUANTIDADE_EXPEDIDO, 0, IT.QUANTIDADE, IT.QUANTIDADE_EXPEDIDO)";
  // Each item is rounded to two places before the sum. Example of the first branch: a unit item of
  // a kg product, quantity 3, gross weight 1.5, price 4, gives 18.00.
  return "ROUND(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' AND " + unidadeKg +
         " = 'KG' THEN IT.QUANTIDADE * PR.PESO_BRUTO * IT.VALOR_UNITARIO"
         " WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN " +
         expedido + " * IT.VALOR_UNITARIO ELSE IT.QUANTIDADE * IT.VALOR_UNITARIO END, 2)";
}

// A correlated subquery: the statement around it must name the order table PEDIDO. It is NULL for
// an order with no items, and the candidate statement's outer WHERE treats that NULL as passing.
std::string ValorTotal(bool Carregamento, bool GuardaNulo) {
  return "(SELECT SUM(" + ValorItem(Carregamento, GuardaNulo) +
         ") FROM NEXOR_VEN.ITEM_PEDIDO IT, NEXOR_VEN.PRODUTO PR"
         " WHERE IT.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO AND IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)";
}

// A Marchant order: its agent's commission composition is 'R' and the agent is the customer.
const char* const Marchant =
    "PM.CODIGO_REPRESENTANTE = RM.CODIGO_REPRESENTANTE AND PM.CODIGO_CLIENTE = CM.CODIGO_CLIENTE"
    " AND RM.ID_TIPO_COMISSAO = TM.ID_TIPO_COMISSAO AND RM.ID_ENTIDADE = CM.ID_ENTIDADE AND TM.COMPOSICAO = 'R'";

// The customer, agent and descriptions both statements show, outer-joined where a row may lack
// them.
const char* const Juncoes =
    " FROM NEXOR_VEN.PEDIDO PEDIDO\n"
    " JOIN NEXOR_FIN.CLIENTE CLIENTE ON CLIENTE.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE\n"
    " LEFT JOIN NEXOR_FIN.REPRESENTANTE REPRESENTANTE ON REPRESENTANTE.CODIGO_REPRESENTANTE = "
    "PEDIDO.CODIGO_REPRESENTANTE\n"
    " LEFT JOIN NEXOR_FIN.TIPO_COMISSAO TIPO_COMISSAO ON TIPO_COMISSAO.ID_TIPO_COMISSAO = "
    "REPRESENTANTE.ID_TIPO_COMISSAO\n"
    " LEFT JOIN NEXOR_VEN.TABELA_PRECO TABELA_PRECO ON TABELA_PRECO.SEQUENCIAL_TABELA_PRECO = "
    "PEDIDO.SEQUENCIAL_TABELA_PRECO\n"
    " LEFT JOIN NEXOR_VEN.CONDICAO_PAGAMENTO CONDICAO_PAGAMENTO ON CONDICAO_PAGAMENTO.SEQUENCIAL_CONDICAO_PAGAMENTO = "
    "PEDIDO.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
    " LEFT JOIN NEXOR_FIN.ESPECIE_COBRANCA ESPECIE_COBRANCA ON ESPECIE_COBRANCA.ID_ESPECIE_COBRANCA = "
    "PEDIDO.ID_ESPECIE_COBRANCA\n"
    " LEFT JOIN NEXOR_VEN.CATEGORIA_PEDIDO CATEGORIA_PEDIDO ON CATEGORIA_PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO = "
    "PEDIDO.SEQUENCIAL_CATEGORIA_PEDIDO\n"
    " LEFT JOIN NEXOR_FIN.CEP CEP ON CEP.CEP = CLIENTE.CEP\n"
    " LEFT JOIN NEXOR_FIN.CIDADE CIDADE ON CIDADE.ID_CIDADE = CEP.CODIGO_CIDADE\n"
    " LEFT JOIN NEXOR_FIN.LOCAL_ENTREGA LOCAL_ENTREGA ON LOCAL_ENTREGA.CODIGO_CLIENTE = PEDIDO.CODIGO_CLIENTE"
    " AND LOCAL_ENTREGA.SEQUENCIAL_LOCAL_ENTREGA = PEDIDO.SEQUENCIAL_LOCAL_ENTREGA\n";

// Ends with a comma, so the caller must append at least one more column before FROM. It reads
// SITUACAO_CLIENTE, which neither Colunas nor Juncoes joins; each builder adds that join. FRETE is
// NULL for any freight type other than 'C' or 'F', and LOCAL_ENTREGA falls back to the customer's
// own address when the order has no delivery place.
const char* const Colunas =
    "SELECT PEDIDO.*, CLIENTE.CGC CGC_CLIENTE, CLIENTE.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, CLIENTE.NOME_FANTAZIA "
    "FANTASIA,\n"
    " CLIENTE.BAIRRO, SITUACAO_CLIENTE.DESCRICAO SITUACAO_CLIENTE, TABELA_PRECO.DESCRICAO DESCRICAO_TABELA_PRECO,\n"
    " CONDICAO_PAGAMENTO.DESCRICAO DESCRICAO_CONDICAO_PAGAMENTO, REPRESENTANTE.RAZAO_SOCIAL NOME_REPRESENTANTE,\n"
    " ESPECIE_COBRANCA.DESCRICAO DESCRICAO_ESPECIE_COBRANCA, CATEGORIA_PEDIDO.DESCRICAO DESCRICAO_CATEGORIA,\n"
    " NVL(CEP.CEP, CLIENTE.CEP) CEP, NVL(CIDADE.DESCRICAO, CLIENTE.CIDADE) CIDADE, NVL(CIDADE.UF, CLIENTE.UF) UF,\n"
    " TIPO_COMISSAO.COMPOSICAO, DECODE(PEDIDO.TIPO_FRETE, 'C', 'CIF', 'F', 'FOB') FRETE,\n"
    " DECODE(PEDIDO.SEQUENCIAL_LOCAL_ENTREGA, NULL, CLIENTE.ENDERECO || ' - ' || CLIENTE.NUMERO || ' ,' || "
    "CLIENTE.CIDADE,\n"
    "   LOCAL_ENTREGA.ENDERECO || ' - ' || LOCAL_ENTREGA.NUMERO || ' ,' || LOCAL_ENTREGA.CIDADE) LOCAL_ENTREGA,\n";

}  // namespace

// Completed around the quoted fragments: the joins, the sums and the counts of Marchant orders.
std::string SQL_PedidosCandidatos(const TOpcoesSQLRomaneio& o) {
  // The tag only marks the statement's text; it does not change its result.
  const std::string tag = o.Carregamento ? "/*PRG# 6544*/" : "/*PRG# 0231*/";
  // POSICAO uses the same order as the closing ORDER BY, so it numbers the candidates 1..n down
  // the list as it is opened.
  std::string s = "SELECT " + tag + " TMP.*,\n ROW_NUMBER() OVER (ORDER BY " +
                  std::string(o.Carregamento ? "TMP.NUMERO_PEDIDO"
                                             : "TMP.SEQUENCIAL_PEDIDO, TMP.DATA_EMISSAO, TMP.VALOR_TOTAL, "
                                               "TMP.CODIGO_CLIENTE, TMP.FANTASIA, TMP.LOCAL_ENTREGA") +
                  ") POSICAO\nFROM (\n";
  s += Colunas;
  // Only the plain screen counts a never-shipped unit item by its quantity; see ValorItem.
  s += " " + ValorTotal(o.Carregamento, !o.Carregamento) + " VALOR_TOTAL,\n";
  // 0 when the agent has no row for the order's charging kind, which lets the outer WHERE accept
  // any total.
  s += " NVL((SELECT ECR.PEDIDO_MINIMO FROM NEXOR_FIN.ESPECIE_COBRANCA_REPRES ECR"
       " WHERE ECR.CODIGO_REPRESENTANTE = PEDIDO.CODIGO_REPRESENTANTE"
       " AND ECR.ID_ESPECIE_COBRANCA = PEDIDO.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,\n";
  // The left join leaves the count NULL for an order whose group has no Marchant order; it shows
  // as 0.
  s += " NVL(MARCHANT.QUANTIDADE, 0) QTDE_MARCHANT,\n";
  if (!o.Carregamento)
    s += " DECODE(TIPO_COMISSAO.COMPOSICAO, 'S', 'Padrão', 'O', 'Sobre Preço', 'R', 'Repasse', 'M', 'Margem') "
         "DESCRICAO_COMPOSICAO,\n";
  // The weight comes from the database function, one call per candidate.
  s += " (SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO) FROM DUAL) PESO_TOTAL_PEDIDO\n";
  s += Juncoes;
  // The region statement of the plain screen keeps orders of customers without a situation.
  s += o.Regiao && !o.Carregamento ? " LEFT JOIN" : " JOIN";
  s += " NEXOR_FIN.SITUACAO_CLIENTE SITUACAO_CLIENTE ON SITUACAO_CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE = "
       "CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE\n";
  // An inner join, so the team statement drops orders without a team.
  if (!o.Regiao)
    s += " JOIN NEXOR_VEN.EQUIPE_VENDA EQUIPE_VENDA ON EQUIPE_VENDA.ID_EQUIPE_VENDA = PEDIDO.ID_EQUIPE_VENDA\n";
  // The Marchant orders not cancelled and on no manifest of each group (company, team or region,
  // emission date and, where the statement compares it, delivery date), counted once for the list
  // rather than once per candidate.
  const std::string grupo = std::string(o.Regiao ? "SEQUENCIAL_REGIAO_VENDA" : "ID_EQUIPE_VENDA") + ", DATA_EMISSAO" +
                            ((o.Regiao && !o.Carregamento) || o.FiltroEntrega ? ", DATA_ENTREGA" : "");
  // Collects the names present in grupo, in this fixed order, as the inner select's columns and
  // the outer join's conditions. For the plain region statement grupo is "SEQUENCIAL_REGIAO_VENDA,
  // DATA_EMISSAO, DATA_ENTREGA", which gives "PM.SEQUENCIAL_REGIAO_VENDA, PM.DATA_EMISSAO,
  // PM.DATA_ENTREGA" and three " AND MARCHANT.x = PEDIDO.x" conditions.
  std::string grupoPM, juncao;
  for (const char* c : {"SEQUENCIAL_REGIAO_VENDA", "ID_EQUIPE_VENDA", "DATA_EMISSAO", "DATA_ENTREGA"})
    if (grupo.find(c) != std::string::npos) {
      grupoPM += std::string(grupoPM.empty() ? "" : ", ") + "PM." + c;
      juncao += std::string(" AND MARCHANT.") + c + " = PEDIDO." + c;
    }
  // DATA_EMISSAO is always in grupo, so both strings are never empty; substr(5) drops the first "
  // AND ".
  s += " LEFT JOIN (SELECT " + grupoPM +
       ", COUNT(1) QUANTIDADE FROM NEXOR_VEN.PEDIDO PM, NEXOR_FIN.REPRESENTANTE RM, NEXOR_FIN.TIPO_COMISSAO TM, "
       "NEXOR_FIN.CLIENTE CM WHERE ";
  s += Marchant;
  // The count belongs to the whole group, so a regular candidate sharing a group with a Marchant
  // order also gets a non-zero QTDE_MARCHANT; TCandidatoRomaneio::Marchant tells them apart by
  // also requiring the composition 'R'.
  s += " AND PM.CODIGO_EMPRESA = :CODIGO_EMPRESA AND PM.SITUACAO <> 'C' AND PM.SEQUENCIAL_ROMANEIO IS NULL GROUP BY " +
       grupoPM + ") MARCHANT ON " + juncao.substr(5) + "\n";
  s += "WHERE PEDIDO.SEQUENCIAL_ROMANEIO IS NULL\n";
  // The plain screen also excludes the 'R' and 'E' situations and takes only closed orders.
  s += o.Carregamento ? "AND PEDIDO.SITUACAO <> 'C'\n"
                      : "AND PEDIDO.SITUACAO not in('C','R','E')\nAND PEDIDO.FECHADO = 1\n";
  // The EXISTS keeps out orders without items, so every candidate has at least one item.
  s += "AND PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
       "AND EXISTS (SELECT 1 FROM NEXOR_VEN.ITEM_PEDIDO IT WHERE IT.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO)\n";
  // A parameter of 0 (number for the region, text '0' for the team) makes DECODE return the column
  // itself, so every row with a non-NULL region or team passes; any other value must match
  // exactly.
  s += o.Regiao
           ? "AND PEDIDO.SEQUENCIAL_REGIAO_VENDA = DECODE(:SEQUENCIAL_REGIAO_VENDA,0,PEDIDO.SEQUENCIAL_REGIAO_VENDA,:"
             "SEQUENCIAL_REGIAO_VENDA)\n"
           : "AND EQUIPE_VENDA.CODIGO_EQUIPE_VENDA = "
             "DECODE(:CODIGO_EQUIPE_VENDA,'0',EQUIPE_VENDA.CODIGO_EQUIPE_VENDA,:CODIGO_EQUIPE_VENDA)\n";
  // The variant and the delivery filter always apply the emission period. Otherwise FILTRAR_DATA =
  // 0 makes the OR branch true for every order, and 1 applies the period.
  if (o.Carregamento || o.FiltroEntrega)
    s += "AND PEDIDO.DATA_EMISSAO BETWEEN :DATA AND :DATA_FINAL\n";
  else
    s += "AND ( (:FILTRAR_DATA = 1) AND (PEDIDO.DATA_EMISSAO between :DATA and :DATA_FINAL) OR (:FILTRAR_DATA = 0) )\n";
  if (o.FiltroEntrega) s += "AND PEDIDO.DATA_ENTREGA BETWEEN :DATA_INICIAL_FILTRO AND :DATA_FINAL_FILTRO\n";
  // 0 keeps every typist's orders; any other value keeps only those typed by the session USER.
  if (!o.Carregamento)
    s += "AND PEDIDO.USUARIO_DIGITACAO = DECODE(:VISUALIZA_PEDIDOS_USUARIO, 0, PEDIDO.USUARIO_DIGITACAO, USER)\n";
  // A NULL SINTEGRA situation is read as 'X' and passes; only 'N' and 'B' are dropped.
  s += "AND (NVL(SITUACAO_SINTEGRA,'X') <> 'N')\nAND (NVL(SITUACAO_SINTEGRA,'X') <> 'B')\n";
  // Being a comment, the marker leaves the statement unchanged; it appears only in the plain
  // statement without the delivery filter, so only there can text be put in its place.
  if (!o.Carregamento && !o.FiltroEntrega) s += std::string(MarcadorFiltroPedidos) + "\n";
  // A NULL total compares the minimum with itself and passes. Otherwise the total must reach the
  // minimum: total 80 with minimum 100 is dropped, unless the customer has exactly one
  // charging-kind row.
  s += ") TMP\n"
       "WHERE NVL(TMP.VALOR_TOTAL, TMP.PEDIDO_MINIMO) >= TMP.PEDIDO_MINIMO\n"
       "   OR (SELECT COUNT(*) FROM NEXOR_FIN.ESPECIE_COBRANCA_CLIENTE ECC WHERE ECC.CODIGO_CLIENTE = "
       "TMP.CODIGO_CLIENTE) = 1\n"
       "/* Clausula ORDER BY */\n";
  // Kept identical to the ROW_NUMBER ordering above so that POSICAO and the row order agree.
  s += o.Carregamento ? "ORDER BY TMP.NUMERO_PEDIDO"
                      : "ORDER BY TMP.SEQUENCIAL_PEDIDO, TMP.DATA_EMISSAO, TMP.VALOR_TOTAL, TMP.CODIGO_CLIENTE, "
                        "TMP.FANTASIA, TMP.LOCAL_ENTREGA";
  return s;
}

// Completed around the quoted fragments.
std::string SQL_PedidoRomaneio(bool Carregamento) {
  const std::string tag = Carregamento ? "/*PRG# 6544*/" : "/*PRG# 0231*/";
  // The plain screen sorts loading order 0 as 9999, so orders 2, 0, 1 list as 1, 2 and then 0; the
  // variant sorts the raw value, so 0 comes first. Numera numbers the manifest in exactly this
  // order.
  const std::string ordem =
      Carregamento ? "V.ORDEM_CARREGAMENTO, V.NUMERO_PEDIDO, V.DATA_EMISSAO, V.VALOR_TOTAL, V.CODIGO_CLIENTE, "
                     "V.FANTASIA, V.LOCAL_ENTREGA"
                   : "decode(V.ORDEM_CARREGAMENTO,0,9999,V.ORDEM_CARREGAMENTO), V.NUMERO_PEDIDO, V.DATA_EMISSAO, "
                     "V.VALOR_TOTAL, V.CODIGO_CLIENTE, V.LOCAL_ENTREGA";
  std::string s = "SELECT " + tag +
                  " V.*,\n (SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(V.SEQUENCIAL_PEDIDO) FROM DUAL) "
                  "PESO_TOTAL_PEDIDO,\n ROW_NUMBER() OVER (ORDER BY " +
                  ordem + ") POSICAO,\n";
  // The variant sums the lot rows per order; the plain screen sums them over the whole manifest,
  // giving every row the same total.
  s += Carregamento ? " SUM(V.ITEM_EXPEDIDO) OVER(Partition by V.SEQUENCIAL_PEDIDO) QDTE_EXPEDIDO\n"
                    : " SUM(V.ITEM_EXPEDIDO) OVER () QDTE_EXPEDIDO\n";
  s += "FROM (\n";
  s += Colunas;
  // A unit item never shipped counts by its quantity, as among the candidates.
  s += " " + ValorTotal(Carregamento, !Carregamento) + " VALOR_TOTAL,\n";
  // The number of lot rows of the order's items.
  s += " (SELECT COUNT(*) FROM NEXOR_VEN.ITEM_PEDIDO_LOTE L, NEXOR_VEN.ITEM_PEDIDO I"
       " WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO AND I.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO) "
       "ITEM_EXPEDIDO,\n";
  // The same value on every row: the number of orders on the manifest.
  s += " COUNT(*) OVER () QUANTIDADE_REGISTROS,\n";
  // Counts the Marchant orders on the row's own manifest, with the same condition the candidate
  // statement uses.
  s += " (SELECT COUNT(1) FROM NEXOR_VEN.PEDIDO PM, NEXOR_FIN.REPRESENTANTE RM, NEXOR_FIN.TIPO_COMISSAO TM, "
       "NEXOR_FIN.CLIENTE CM WHERE ";
  s += Marchant;
  s += " AND PM.SEQUENCIAL_ROMANEIO = PEDIDO.SEQUENCIAL_ROMANEIO) MARCHANT\n";
  s += Juncoes;
  s += " LEFT JOIN NEXOR_FIN.SITUACAO_CLIENTE SITUACAO_CLIENTE ON SITUACAO_CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE = "
       "CLIENTE.SEQUENCIAL_SITUACAO_CLIENTE\n";
  // Only the two parameters are bound; every order of the manifest is listed whatever its
  // situation.
  s += "WHERE PEDIDO.CODIGO_EMPRESA = :CODIGO_EMPRESA\nAND PEDIDO.SEQUENCIAL_ROMANEIO = :ROMANEIO\n) V\n";
  // The same order as POSICAO, so the position and the row order agree.
  s += "/* Clausula ORDER BY */\nORDER BY " + ordem;
  return s;
}

const char* const MarcadorFiltroPedidos = "/*FILTRO_PEDIDOS*/";
// Starts with " AND ", so it has to follow an existing condition; it reads key 2, the order list's
// selection.
const char* const SQL_FiltroPedidosClausulaIn =
    " AND EXISTS (SELECT 1 FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO = PEDIDO.SEQUENCIAL_PEDIDO) ";

// The aggregate always returns one row: 1 when key 2 holds any order, NULL when it is empty.
const char* const SQL_FiltrarPorPedido = "select max(1) filtrar_por_pedido from nexor.clausula_in where chave = 2 ";

// One row always; NULL when the manifest has no orders or none has a loading order.
const char* const SQL_OrdemCarregamento =
    "select /*PRG# 0231*/ max(ordem_carregamento) ordem_carregamento from nexor_ven.pedido where "
    "sequencial_romaneio = :sequencial_romaneio";
const char* const SQL_OrdemMaxima =
    "select /*PRG# 0231*/ max(ordem_carregamento) ordem from nexor_ven.pedido\nwhere sequencial_romaneio = :romaneio";

// The same Marchant condition as the builders' fragment, counted over one manifest.
const char* const SQL_Marchant =
    "SELECT /*PRG# 0231*/ COUNT(1) QUANTIDADE FROM NEXOR_VEN.PEDIDO P, NEXOR_FIN.REPRESENTANTE R, "
    "NEXOR_FIN.TIPO_COMISSAO T, NEXOR_FIN.CLIENTE CLI WHERE P.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND "
    "P.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE AND R.ID_TIPO_COMISSAO = T.ID_TIPO_COMISSAO AND R.ID_ENTIDADE = "
    "CLI.ID_ENTIDADE AND T.COMPOSICAO = 'R' AND P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";

// Completed: the block numbers the orders from the one loaded last.
const char* const SQL_InverteOrdem =
    "DECLARE V_ORDEM NUMBER := 0; BEGIN FOR R IN (SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN.PEDIDO WHERE "
    "SEQUENCIAL_ROMANEIO = :p_sequencial_romaneio ORDER BY ORDEM_CARREGAMENTO DESC) LOOP V_ORDEM := V_ORDEM + 1; "
    "UPDATE NEXOR_VEN.PEDIDO SET ORDEM_CARREGAMENTO = V_ORDEM WHERE SEQUENCIAL_PEDIDO = R.SEQUENCIAL_PEDIDO; END "
    "LOOP; END;";

// Completed around the quoted fragments.
const char* const SQL_VerificaRoteirizacao =
    "SELECT /*PRG# 0231*/ MAX(DECODE(NVL(PI.SITUACAO_INTEGRACAO, 'P'), 'E', 1, 'R', 1, 0)) POSSUI_ROTEIRIZACAO,\n"
    " MAX(DECODE(NVL(PR.LAYOUT_EXPORTACAO_DADOS, 0), 1, 'Roteirizador', 2, 'Roteirizador Visilog', 3, 'Pathfind')) "
    "ROTEIRIZADOR,\n"
    " CASE WHEN MAX(DECODE(NVL(PI.SITUACAO_INTEGRACAO, 'P'), 'E', 1, 'R', 1, 0)) = 1 THEN\n"
    "   MAX(DECODE(NVL(PR.LAYOUT_EXPORTACAO_DADOS, 0), 1, 'Integrado pleo Roteirizador', 2,\n"
    "   'Integrado pleo Roteirizador Visilog', 3, 'Integrado pleo Pathfind')) END DESCRICAO_ROTEIRIZACAO\n"
    "FROM NEXOR_VEN.PEDIDO P\n"
    " LEFT JOIN NEXOR_VEN.PEDIDO_INTEGRACAO PI ON PI.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
    " LEFT JOIN NEXOR_VEN.PARAMETROS PR ON PR.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
    "WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";

// No row when the session user has no employee row.
const char* const SQL_PermiteAlterarRomIntegrado =
    "SELECT PERMITE_ALTERAR_ROM_INTEGRADO FROM NEXOR_RH.FUNCIONARIO WHERE USERNAME = USER";

// A row exists while the session user has any unsent manifest.
const char* const SQL_HabilitaBotaoRomaneio =
    "SELECT /*PRG# 0231*/ 1 FROM nexor_ven.romaneio WHERE usuario_visto = USER AND expedido = 0";

// The quoted aliases become the column captions of the choice list; sent manifests (expedido 1)
// are left out.
const char* const SQL_PesquisaRomaneiosUsuario =
    "SELECT /*PRG# 0231*/ sequencial_romaneio \"Romaneio\", data \"Data\" FROM nexor_ven.romaneio WHERE "
    "usuario_visto = USER AND expedido = 0";

const char* const SQL_FretePadrao =
    "SELECT /*PRG# 0231*/ P.FRETE_PADRAO FROM NEXOR_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA";

// The cost object comes from the order's category; the order has no cost object of its own.
const char* const SQL_ObjetoCustoPedido =
    "SELECT /*PRG# 0231*/ CODIGO_OBJETO_CUSTO FROM NEXOR_VEN.CATEGORIA_PEDIDO C, NEXOR_VEN.PEDIDO P\n"
    "WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO AND P.SEQUENCIAL_PEDIDO = :sequencial_pedido";

// Data is the server's SYSDATE, not a bound value; the freight value is stored in
// codigo_modalidade_frete.
const char* const SQL_InsereRomaneio =
    "Insert /*PRG# 0231*/ Into Nexor_Ven.Romaneio\n"
    "(Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida, Sequencial_Regiao_Venda, Usuario_visto, "
    "codigo_objeto_custo, codigo_modalidade_frete)\n"
    "values(:Sequencial_Romaneio, :Codigo_Empresa, SYSDATE, :Data_Saida, :Sequencial_Regiao_Venda, :Usuario_visto, "
    ":codigo_objeto_custo, :frete)";

// Ours: takes the manifest's row, so that a workstation filling it and one emptying and deleting
// it go one after the other; no row when the manifest is gone.
const char* const SQL_TravaRomaneio =
    "update /*PRG# 0231*/ nexor_ven.romaneio set sequencial_romaneio = sequencial_romaneio\n"
    "where sequencial_romaneio = :sequencial_romaneio";

// nvl(current, :r) = :r holds only for an order on no manifest or already on :r. Example: an order
// on manifest 7 being added to 9 gives nvl(7, 9) = 7, so zero rows; an order with NULL gives 9 = 9
// and is updated.
const char* const SQL_IncluiPedidoRomaneio =
    "update /*PRG# 0231*/ nexor_ven.pedido set \n"
    "     sequencial_romaneio = :sequencial_romaneio, \n"
    "     usuario_inclusao_romaneio = :usuario_inclusao_romaneio,\n"
    "     data_inclusao_romaneio = :data_inclusao_romaneio\n"
    "where sequencial_pedido = :sequencial_pedido\n"
    "  and nvl(sequencial_romaneio, :sequencial_romaneio) = :sequencial_romaneio";

// The same guard as the plain statement, with the loading order written in the same update.
const char* const SQL_IncluiPedidoRomaneioCarregamento =
    "update /*PRG# 0231*/ nexor_ven.pedido set \n"
    "     sequencial_romaneio = :sequencial_romaneio, \n"
    "     usuario_inclusao_romaneio = :usuario_inclusao_romaneio, \n"
    "     data_inclusao_romaneio = :data_inclusao_romaneio, \n"
    "     ordem_carregamento = :ordem_carregamento\n"
    "where sequencial_pedido = :sequencial_pedido\n"
    "  and nvl(sequencial_romaneio, :sequencial_romaneio) = :sequencial_romaneio";

// Keyed by the order alone; the callers use it only for orders on the manifest they are working
// on.
const char* const SQL_GravaOrdemCarregamento =
    "update /*PRG# 0231*/ nexor_ven.pedido set ordem_carregamento = :ordem_carregamento\n"
    "where sequencial_pedido = :sequencial_pedido ";

// Every order listed under key 0 gets the bound manifest and loading order 0.
const char* const SQL_RemovePedidosClausulaIn =
    "update /*PRG# 0231*/ nexor_ven.pedido set sequencial_romaneio = :sequencial_romaneio,\n"
    "ordem_carregamento = 0\n"
    "where sequencial_pedido in (select numero from nexor.clausula_in where chave = 0)";

// Deletes only when no order points at the manifest and the session user is its usuario_visto;
// otherwise zero rows and the manifest stays.
const char* const SQL_ExcluiRomaneioVazio =
    "delete /*PRG# 0231*/ from nexor_ven.romaneio r\n"
    " where not exists (select 1 from nexor_ven.pedido where sequencial_romaneio = r.sequencial_romaneio)\n"
    "   and usuario_visto = user\n"
    "   and r.sequencial_romaneio = :sequencial_romaneio";
// As the plain delete, and also only when the manifest has no item rows.
const char* const SQL_ExcluiRomaneioVazioCarregamento =
    "delete /*PRG# 6544*/ from nexor_ven.romaneio r\n"
    " where not exists (select 1 from nexor_ven.pedido where sequencial_romaneio = r.sequencial_romaneio)\n"
    "   and not exists (select 1 from nexor_ven.item_romaneio where sequencial_romaneio = r.sequencial_romaneio)\n"
    "   and usuario_visto = user\n"
    "   and r.sequencial_romaneio = :sequencial_romaneio";

// The summed weight of the orders under key 0; the outer SUM returns NULL when the key is empty.
const char* const SQL_PesoPedidosClausulaIn =
    "SELECT SUM(PESO_TOTAL_PEDIDO) PESO_TOTAL_PEDIDO \n"
    "FROM ( \n"
    "SELECT \n"
    " (SELECT NEXOR_VEN.CALCULA_PESO_ITENS_PEDIDO(PEDIDO.SEQUENCIAL_PEDIDO) FROM DUAL) PESO_TOTAL_PEDIDO \n"
    "FROM NEXOR_VEN.PEDIDO \n"
    "WHERE PEDIDO.SEQUENCIAL_PEDIDO > 0 \n"
    "AND PEDIDO.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 0)\n"
    "     ) ";

// Completed around the quoted fragment: the orders of the manifest.
const char* const SQL_PesoBrutoRomaneio =
    "SELECT /*PRG# 6544*/ SUM(NVL(DECODE(ITEM_PEDIDO.TIPO_UNIDADE_MEDIDA, 'P',\n"
    "       ITEM_PEDIDO.QUANTIDADE, PRODUTO.PESO_BRUTO * ITEM_PEDIDO.QUANTIDADE),0)) PESO_BRUTO\n"
    "FROM NEXOR_VEN.PEDIDO PEDIDO, NEXOR_VEN.ITEM_PEDIDO ITEM_PEDIDO, NEXOR_VEN.PRODUTO PRODUTO\n"
    "WHERE ITEM_PEDIDO.SEQUENCIAL_PEDIDO = PEDIDO.SEQUENCIAL_PEDIDO\n"
    "AND PRODUTO.SEQUENCIAL_PRODUTO = ITEM_PEDIDO.SEQUENCIAL_PRODUTO\n"
    "AND PEDIDO.SEQUENCIAL_ROMANEIO = :sequencial_romaneio";

// Completed around the quoted fragments.
#define NEXOR_PEDIDOS_OUTRO_OBJETO_CUSTO(objeto)                                        \
  "SELECT P.SEQUENCIAL_PEDIDO\n"                                                        \
  "FROM NEXOR_VEN.CATEGORIA_PEDIDO C, NEXOR_VEN.PEDIDO P\n"                             \
  "WHERE C.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO\n"               \
  "AND P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = 0)\n" \
  "AND NVL(C.CODIGO_OBJETO_CUSTO,0) <> " objeto                                         \
  "\n"                                                                                  \
  "ORDER BY P.SEQUENCIAL_PEDIDO"
// Lists the key-0 orders whose category's cost object differs from the manifest's, NULL counting
// as 0 on both sides. Example: a manifest with none and a category with 15 gives the order; both
// NULL gives 0 = 0 and nothing.
const char* const SQL_ValidaObjetoCusto = NEXOR_PEDIDOS_OUTRO_OBJETO_CUSTO(
    "(SELECT NVL(CODIGO_OBJETO_CUSTO,0) FROM NEXOR_VEN.ROMANEIO\n"
    "                                     WHERE SEQUENCIAL_ROMANEIO = :sequencial_romaneio)");
// The bound cost object replaces the manifest's; an empty text, bound as NULL, compares as 0.
const char* const SQL_ValidaObjetoCustoNovo = NEXOR_PEDIDOS_OUTRO_OBJETO_CUSTO("NVL(:codigo_objeto_custo,0)");
#undef NEXOR_PEDIDOS_OUTRO_OBJETO_CUSTO

const char* const SQL_UtilizaOrdemEntrega =
    " select /*PRG# 0231*/ utiliza_ordem_entrega from nexor_ven.parametros where codigo_empresa = :codigo_empresa";

// expedido = 1 takes the manifest out of SQL_HabilitaBotaoRomaneio and the user's choice list,
// which both keep to expedido = 0.
const char* const SQL_EnviaRomaneio =
    " update /*PRG# 0231*/ nexor_ven.romaneio set expedido = 1, \n"
    "   observacoes = :observacoes \n"
    " where sequencial_romaneio = :romaneio";
// Same update as the plain send; only the tag differs.
const char* const SQL_EnviaRomaneioCarregamento =
    "update /*PRG# 6544*/ nexor_ven.romaneio set expedido = 1, \n"
    "  observacoes = :observacoes \n"
    "where sequencial_romaneio = :romaneio";

// The block commits on its own, so anything the session had pending is committed together with the
// move.
const char* const SQL_AdiantaOrdem =
    "BEGIN\nNEXOR_VEN.PKG_PEDIDO.ADIANTA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;";
// The same as the forward move, through the package's delaying procedure, and it also commits.
const char* const SQL_RetardaOrdem =
    "BEGIN\nNEXOR_VEN.PKG_PEDIDO.RETARDA_ORDEM_CARREGAMENTO(:SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO);\nCOMMIT;\nEND;";
