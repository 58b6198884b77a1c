/*
 * Holds the statement texts that the header rules open through AbreConsulta or run through
 * ExecutaComando, each with the parameters it expects named in the comment above it. Values are
 * bound by name, and switches such as :VISUALIZA_TODAS, :DESCENTRALIZADA and :MODO, or a 0 or NULL
 * key, turn filters on and off inside the SQL, so one text serves every mode.
 * CONDICAO_VALIDA_TABELA is joined into several statements by literal concatenation and refers to
 * alias P, so a statement that uses it must name the payment condition table P. Only
 * SQL_CategoriasAmbos is built at run time. Statements that test USER depend on the session's
 * login, and the lookup statements label their columns with the captions the lookup shows.
 */
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCabecalhoSQL.h"

// --- customer ---------------------------------------------------------------------------------

// :CODIGO_EMPRESA, :CODIGO_ENTIDADE.
const char* const SQL_Q_Cliente =
    "SELECT /*PRG#270*/ ENTIDADE.ID_ENTIDADE, CLIENTE.CGC_MATRIZ, CLIENTE.TIPO_LIMITE_PEDIDO, CLIENTE.CODIGO_CLIENTE, "
    "CLIENTE.UF, NEXOR_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(CLIENTE.CODIGO_CLIENTE, :CODIGO_EMPRESA) NOME, "
    "CLIENTE.EXIGE_INF_PEDIDO_COMPRA_XML, (SELECT COUNT(1) FROM NEXOR_VEN.SECAO_COMERCIAL_CLIENTE SC WHERE "
    "SC.CODIGO_CLIENTE = CLIENTE.CODIGO_CLIENTE) TEM_SECAO, NVL(CLIENTE.IGNORAR_LIMITE_CREDITO_MATRIZ, 0) "
    "IGNORAR_LIMITE_CREDITO_MATRIZ FROM NEXOR_VEN.ENTIDADE, NEXOR_FIN.CLIENTE WHERE CODIGO_ENTIDADE = "
    ":CODIGO_ENTIDADE AND ENTIDADE.ID_ENTIDADE = CLIENTE.ID_ENTIDADE(+)";

// :CODIGO_ENTIDADE.
const char* const SQL_Entidade =
    "SELECT /*PRG#270*/ ENTIDADE.ID_ENTIDADE FROM NEXOR_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE";

// :CODIGO_CLIENTE. Completed: the region and its name in one statement.
const char* const SQL_RegiaoCliente =
    "SELECT /*PRG#270*/ C.SEQUENCIAL_REGIAO_VENDA, RV.NOME FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.REGIAO_VENDA RV\n"
    "WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE AND RV.SEQUENCIAL_REGIAO_VENDA(+) = C.SEQUENCIAL_REGIAO_VENDA";

// :regiao_venda, :codigo_entidade, :VISUALIZA_TODAS. Completed around the tables and joins named;
// the user's regions limit the agents only for a user who may not see every region.
const char* const SQL_AgentesCliente =
    "SELECT /*PRG#270*/ V.CODIGO_ENTIDADE, V.ENTIDADE_REPRESENTANTE,\n"
    " COUNT(V.CODIGO_ENTIDADE) OVER (PARTITION BY V.CODIGO_ENTIDADE) QTDE_AGENTE\n"
    "FROM (SELECT DISTINCT E.CODIGO_ENTIDADE, ER.CODIGO_ENTIDADE ENTIDADE_REPRESENTANTE\n"
    " FROM NEXOR_VEN.ENTIDADE E, NEXOR_FIN.CLIENTE C, NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_VEN.ENTIDADE ER,\n"
    "  NEXOR_FIN.REPRESENTANTE R, NEXOR_FIN.REGIAO_REPRESENTANTE RR, NEXOR_FIN.REGIAO_VENDA RV\n"
    " WHERE C.ID_ENTIDADE = E.ID_ENTIDADE AND CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE\n"
    "  AND R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE AND ER.ID_ENTIDADE = R.ID_ENTIDADE\n"
    "  AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE AND RV.SEQUENCIAL_REGIAO_VENDA = "
    "RR.SEQUENCIAL_REGIAO_VENDA\n"
    "  AND RV.SEQUENCIAL_REGIAO_VENDA = :regiao_venda\n"
    "  AND (:VISUALIZA_TODAS = 1 OR EXISTS (SELECT 1 FROM NEXOR_FIN.REGIAO_USUARIO RU\n"
    "       WHERE RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA AND RU.USUARIO = USER))\n"
    "  AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
    "  AND E.CODIGO_ENTIDADE = :codigo_entidade) V";

// :REPRESENTANTE, :ENTIDADE_CLIENTE.
const char* const SQL_VinculoClienteRepresentante =
    " SELECT /*PRG#270*/ CR.* FROM NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_FIN.CLIENTE C, NEXOR_VEN.ENTIDADE E "
    "WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND C.ID_ENTIDADE = "
    "E.ID_ENTIDADE AND E.CODIGO_ENTIDADE = :ENTIDADE_CLIENTE AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS "
    "NULL ";
// The same within the header's region (:SEQUENCIAL_REGIAO_VENDA).
const char* const SQL_VinculoClienteRepresentanteRegiao =
    " SELECT /*PRG#270*/ CR.* FROM NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_FIN.CLIENTE C, NEXOR_VEN.ENTIDADE E "
    "WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND C.ID_ENTIDADE = "
    "E.ID_ENTIDADE AND E.CODIGO_ENTIDADE = :ENTIDADE_CLIENTE AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS "
    "NULL AND C.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA";
// The same within any region of the agent: read from the agent's regions here, not through a
// shared IN list that the order list keeps for its own orders.
const char* const SQL_VinculoClienteRepresentanteRegioes =
    " SELECT /*PRG#270*/ CR.* FROM NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_FIN.CLIENTE C, NEXOR_VEN.ENTIDADE E "
    "WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE AND C.ID_ENTIDADE = "
    "E.ID_ENTIDADE AND E.CODIGO_ENTIDADE = :ENTIDADE_CLIENTE AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS "
    "NULL AND C.SEQUENCIAL_REGIAO_VENDA IN (SELECT DISTINCT RR.SEQUENCIAL_REGIAO_VENDA FROM "
    "NEXOR_FIN.REGIAO_REPRESENTANTE RR WHERE RR.CODIGO_REPRESENTANTE = :REPRESENTANTE)";

// :REPRESENTANTE. Completed around the tables and order named.
const char* const SQL_CategoriasRepresentante =
    "SELECT /*PRG#270*/ CP.SEQUENCIAL_CATEGORIA_PEDIDO CODIGO, CP.DESCRICAO, NVL(CR.\"DEFAULT\", 0) PADRAO\n"
    "FROM NEXOR_VEN.CATEGORIA_PEDIDO CP, NEXOR_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR\n"
    "WHERE CR.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CR.CODIGO_REPRESENTANTE = "
    ":REPRESENTANTE\n"
    "ORDER BY NVL(CR.\"DEFAULT\", 0) DESC, NVL(CP.CATEGORIA_DEFAULT, 0) DESC, CP.SEQUENCIAL_CATEGORIA_PEDIDO";
// :CLIENTE.
const char* const SQL_CategoriasCliente =
    "SELECT /*PRG#270*/ CP.SEQUENCIAL_CATEGORIA_PEDIDO CODIGO, CP.DESCRICAO, NVL(CC.\"DEFAULT\", 0) PADRAO\n"
    "FROM NEXOR_VEN.CATEGORIA_PEDIDO CP, NEXOR_VEN.CATEGORIA_PEDIDO_CLIENTE CC\n"
    "WHERE CC.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CC.CODIGO_CLIENTE = :CLIENTE\n"
    " AND CP.ATIVA = 1\n"
    "ORDER BY NVL(CC.\"DEFAULT\", 0) DESC, NVL(CP.CATEGORIA_DEFAULT, 0) DESC, CP.SEQUENCIAL_CATEGORIA_PEDIDO";
// :REPRESENTANTE, :CLIENTE.
std::string SQL_CategoriasAmbos(bool ClientePrimeiro) {
  // The two halves tag their rows 'R' and 'C', and an ascending sort on TIPO puts 'C' first, so
  // ClientePrimeiro true lists the customer's categories before the agent's; false gives "ORDER BY
  // TIPO DESC, ..." and the agent's come first. Within each kind, the linked default comes first,
  // then the category's own default, then the code. A category linked to both appears twice, once
  // per tag. Only one of two fixed words is spliced in, so no caller text enters the SQL.
  return std::string(
             "SELECT /*PRG#270*/ * FROM (\n"
             "SELECT 'R' TIPO, CP.SEQUENCIAL_CATEGORIA_PEDIDO CODIGO, CP.DESCRICAO, NVL(CR.\"DEFAULT\", 0) PADRAO,\n"
             " NVL(CP.CATEGORIA_DEFAULT, 0) CATEGORIA_DEFAULT\n"
             "FROM NEXOR_VEN.CATEGORIA_PEDIDO CP, NEXOR_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR\n"
             "WHERE CR.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CR.CODIGO_REPRESENTANTE = "
             ":REPRESENTANTE\n"
             " AND CP.ATIVA = 1\n"
             "UNION ALL\n"
             "SELECT 'C' TIPO, CP.SEQUENCIAL_CATEGORIA_PEDIDO CODIGO, CP.DESCRICAO, NVL(CC.\"DEFAULT\", 0) PADRAO,\n"
             " NVL(CP.CATEGORIA_DEFAULT, 0) CATEGORIA_DEFAULT\n"
             "FROM NEXOR_VEN.CATEGORIA_PEDIDO CP, NEXOR_VEN.CATEGORIA_PEDIDO_CLIENTE CC\n"
             "WHERE CC.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CC.CODIGO_CLIENTE = :CLIENTE\n"
             " AND CP.ATIVA = 1)\n"
             "ORDER BY TIPO ") +
         (ClientePrimeiro ? "ASC" : "DESC") + ", PADRAO DESC, CATEGORIA_DEFAULT DESC, CODIGO";
}

// :CLIENTE, :DESCENTRALIZADA, :CODIGO_EMPRESA. The company filter is bound, not pasted.
const char* const SQL_TabelasCliente =
    "SELECT /*PRG#270*/ T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA\n"
    "FROM NEXOR_FIN.CLIENTE_TABELA_PRECO C, NEXOR_VEN.TABELA_PRECO T\n"
    "WHERE T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO AND C.CODIGO_CLIENTE = :CLIENTE\n"
    "AND T.CANCELADO <> 1\n"
    " AND (:DESCENTRALIZADA = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
    " ORDER BY NVL(C.PADRAO,0) DESC , T.NUMERO_TABELA";
// :REPRESENTANTE, :DESCENTRALIZADA, :CODIGO_EMPRESA.
const char* const SQL_TabelasRepresentante =
    "SELECT /*PRG#270*/ T.Numero_Tabela, T.Descricao, T.TIPO_QTDE_NEGOCIADA, T.VARIACAO_UNIDADE_VENDIDA,\n"
    " COUNT(*) OVER () QTDE_TABELA\n"
    "FROM NEXOR_VEN.TABELA_PRECO_REPRESENTANTE TP, NEXOR_VEN.TABELA_PRECO T\n"
    "WHERE T.SEQUENCIAL_TABELA_PRECO = TP.SEQUENCIAL_TABELA_PRECO AND TP.CODIGO_REPRESENTANTE = :REPRESENTANTE\n"
    "AND T.CANCELADO <> 1\n"
    " AND (:DESCENTRALIZADA = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
    " ORDER BY T.NUMERO_TABELA";

// The conditions valid for a price table (:NUMERO_TABELA): a 'CA' table lists them, a 'CO' table
// prices its items per condition, a 'UN' table takes any.
#define CONDICAO_VALIDA_TABELA                                                                       \
  " AND EXISTS (SELECT 1 FROM NEXOR_VEN.TABELA_PRECO T WHERE T.NUMERO_TABELA = :NUMERO_TABELA AND\n" \
  "  ((T.TIPO_PRECO = 'CA' AND EXISTS (SELECT 1 FROM NEXOR_VEN.TABELA_PRECO_CONDICAO TC\n"           \
  "     WHERE TC.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"                              \
  "       AND TC.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO))\n"                \
  "   OR (T.TIPO_PRECO = 'CO' AND EXISTS (SELECT 1 FROM NEXOR_VEN.ITEM_PRECO IP\n"                   \
  "     WHERE IP.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO\n"                              \
  "       AND IP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO))\n"                \
  "   OR T.TIPO_PRECO = 'UN'))\n"

// :CLIENTE, :NUMERO_TABELA. Completed around the tables, joins and rule named; distinct, since a
// condition may be linked to the situation more than once.
const char* const SQL_CondicoesCliente =
    "SELECT /*PRG#270*/ DISTINCT P.CODIGO_CONDICAO_PAGAMENTO, P.DESCRICAO, P.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
    "FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CONDICAO_SITUACAO S, NEXOR_VEN.CONDICAO_PAGAMENTO P\n"
    "WHERE C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE\n"
    " AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
    " AND C.CODIGO_CLIENTE = :CLIENTE\n" CONDICAO_VALIDA_TABELA "ORDER BY P.CODIGO_CONDICAO_PAGAMENTO";
// The same statement as SQL_CondicoesCliente, narrowed to the situation's principal conditions.
// The macro's text ends in a newline, so the extra condition joins the same WHERE. The table is
// looked up by number alone, so when several companies keep a table with that number, a condition
// valid for any one of them passes. When no table has that number, the EXISTS fails and the list
// comes back empty.
const char* const SQL_CondicoesClientePrincipal =
    "SELECT /*PRG#270*/ DISTINCT P.CODIGO_CONDICAO_PAGAMENTO, P.DESCRICAO, P.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
    "FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CONDICAO_SITUACAO S, NEXOR_VEN.CONDICAO_PAGAMENTO P\n"
    "WHERE C.SEQUENCIAL_SITUACAO_CLIENTE = S.SEQUENCIAL_SITUACAO_CLIENTE\n"
    " AND S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
    " AND C.CODIGO_CLIENTE = :CLIENTE\n" CONDICAO_VALIDA_TABELA
    " AND S.PRINCIPAL = 1\n"
    "ORDER BY P.CODIGO_CONDICAO_PAGAMENTO";

// :CLIENTE.
const char* const SQL_EspeciesProprias =
    "SELECT ID_ESPECIE_COBRANCA FROM NEXOR_FIN.ESPECIE_COBRANCA_CLIENTE WHERE CODIGO_CLIENTE = :CLIENTE";
// :CODIGO_REPRESENTANTE.
const char* const SQL_EspeciesRepresentante =
    "SELECT ID_ESPECIE_COBRANCA FROM NEXOR_FIN.ESPECIE_COBRANCA_REPRES WHERE CODIGO_REPRESENTANTE = "
    ":CODIGO_REPRESENTANTE";
// :CLIENTE, :SEQUENCIAL_CONDICAO_PAGAMENTO. Default species first.
const char* const SQL_EspeciesClientePermitidas =
    "SELECT /*PRG#270*/ E.ID_ESPECIE_COBRANCA, E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS, "
    "E.VALOR_MINIMO_PARCELA,\n"
    " NVL(EC.PADRAO, 0) PADRAO\n"
    "FROM NEXOR_FIN.ESPECIE_COBRANCA E, NEXOR_FIN.ESPECIE_COBRANCA_CLIENTE EC\n"
    "WHERE EC.ID_ESPECIE_COBRANCA = E.ID_ESPECIE_COBRANCA AND EC.CODIGO_CLIENTE = :CLIENTE\n"
    " AND NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(E.ID_ESPECIE_COBRANCA, "
    ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1\n"
    "ORDER BY NVL(EC.PADRAO, 0) DESC, E.ID_ESPECIE_COBRANCA";
// :REPRESENTANTE.
const char* const SQL_EspeciesRepresentanteDetalhe =
    "SELECT /*PRG#270*/ E.ID_ESPECIE_COBRANCA, E.DESCRICAO, E.TIPO, E.VALIDA_MINIMO_PARCELAS, "
    "E.VALOR_MINIMO_PARCELA\n"
    "FROM NEXOR_FIN.ESPECIE_COBRANCA_REPRES R, NEXOR_FIN.ESPECIE_COBRANCA E\n"
    "WHERE E.ID_ESPECIE_COBRANCA = R.ID_ESPECIE_COBRANCA AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE";

// :CODIGO_CLIENTE. The customer's entity reached through the customer, so a customer whose entity
// code differs from its own code is checked on its own entity.
const char* const SQL_CepEntidadeCliente =
    "SELECT /*PRG#270*/ E.CEP, CE.CEP CEP_CADASTRO, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE\n"
    "FROM NEXOR_VEN.ENTIDADE E, NEXOR_FIN.CLIENTE CL, NEXOR_FIN.CEP CE, NEXOR_FIN.CIDADE CI\n"
    "WHERE CL.ID_ENTIDADE = E.ID_ENTIDADE AND E.CEP = CE.CEP(+) AND CE.CODIGO_CIDADE = CI.ID_CIDADE(+)\n"
    " AND CL.CODIGO_CLIENTE = :CODIGO_CLIENTE";
// The CEP kept on the customer row, not on its entity, with the same column names as
// SQL_CepEntidadeCliente, so one reader can take either. The outer joins keep the row when the CEP
// is not registered: CEP_CADASTRO and the city columns then come back NULL, which tells an
// unregistered CEP from a registered one. No row comes back only when the customer code does not
// exist.
const char* const SQL_CepCliente =
    "SELECT /*PRG#270*/ CL.CEP, CE.CEP CEP_CADASTRO, CI.ID_CIDADE, CI.DESCRICAO, CI.CODIGO_MUNICIPIO_IBGE\n"
    "FROM NEXOR_FIN.CLIENTE CL, NEXOR_FIN.CEP CE, NEXOR_FIN.CIDADE CI\n"
    "WHERE CL.CEP = CE.CEP(+) AND CE.CODIGO_CIDADE = CI.ID_CIDADE(+)\n"
    " AND CL.CODIGO_CLIENTE = :CODIGO_CLIENTE";
// :codigo_cliente.
const char* const SQL_EntidadeCliente =
    "select id_entidade from nexor_fin.cliente where codigo_cliente = :codigo_cliente";

// :CODIGO_CLIENTE, :SEQUENCIAL_LOCAL_ENTREGA, :LOCAL_ENTREGA. The address condition stays in the
// WHERE: a customer without addresses yields its one row only while every address is asked for.
const char* const SQL_LocaisEntrega =
    "SELECT /*PRG#270*/ CL.CODIGO_CLIENTE,\n"
    " DECODE(CL.ENDERECO, NULL, NULL, 'Endereço: ' || CL.ENDERECO || ' ' || CL.NUMERO) ENDERECO_CLIENTE,\n"
    " DECODE(CL.BAIRRO, NULL, NULL, 'Bairro: ' || CL.BAIRRO) BAIRRO_CLIENTE,\n"
    " DECODE(CL.CIDADE, NULL, NULL, 'Cidade: ' || CL.CIDADE) CIDADE_CLIENTE,\n"
    " DECODE(CL.CEP, NULL, NULL, 'Cep: ' || CL.CEP) CEP_CLIENTE,\n"
    " DECODE(CL.UF, NULL, NULL, 'UF: ' || CL.UF) UF_CLIENTE,\n"
    " L.SEQUENCIAL_LOCAL_ENTREGA,\n"
    " DECODE(:LOCAL_ENTREGA, 0, NULL, DECODE(L.ENDERECO, NULL, NULL, 'Endereço: ' || L.ENDERECO || ' ' || "
    "L.NUMERO))\n"
    "   ENDERECO_LOCAL_ENTREGA,\n"
    " DECODE(:LOCAL_ENTREGA, 0, NULL, DECODE(L.BAIRRO, NULL, NULL, 'Bairro: ' || L.BAIRRO)) BAIRRO_LOCAL_ENTREGA,\n"
    " DECODE(:LOCAL_ENTREGA, 0, NULL, DECODE(L.CIDADE, NULL, NULL, 'Cidade: ' || L.CIDADE)) CIDADE_LOCAL_ENTREGA,\n"
    " DECODE(:LOCAL_ENTREGA, 0, NULL, DECODE(L.CEP, NULL, NULL, 'Cep: ' || L.CEP)) CEP_LOCAL_ENTREGA,\n"
    " DECODE(:LOCAL_ENTREGA, 0, NULL, DECODE(L.UF, NULL, NULL, 'UF: ' || L.UF)) UF_LOCAL_ENTREGA,\n"
    " NEXOR_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(:CODIGO_CLIENTE, :SEQUENCIAL_LOCAL_ENTREGA) "
    "DESCRICAO_LOCAL_ENTREGA\n"
    "FROM NEXOR_FIN.CLIENTE CL, NEXOR_FIN.LOCAL_ENTREGA L\n"
    "WHERE CL.CODIGO_CLIENTE = L.CODIGO_CLIENTE (+)\n"
    " AND CL.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    " AND NVL(L.SEQUENCIAL_LOCAL_ENTREGA,0) = "
    "DECODE(:SEQUENCIAL_LOCAL_ENTREGA,0,NVL(L.SEQUENCIAL_LOCAL_ENTREGA,0),:SEQUENCIAL_LOCAL_ENTREGA)\n"
    "ORDER BY L.SEQUENCIAL_LOCAL_ENTREGA";

// --- agent, team, category, price table, payment condition, charging species -------------------

// :SEQUENCIAL_REGIAO_VENDA (0: any region), :CODIGO_ENTIDADE_REPRESENTANTE, :VISUALIZA_TODAS.
const char* const SQL_RepresentanteRegiao =
    " SELECT /*PRG#270*/ R.CODIGO_REPRESENTANTE FROM NEXOR_FIN.REPRESENTANTE R, NEXOR_VEN.ENTIDADE E, "
    "NEXOR_FIN.REGIAO_REPRESENTANTE RR, NEXOR_FIN.REGIAO_USUARIO RU WHERE R.CODIGO_REPRESENTANTE = "
    "RR.CODIGO_REPRESENTANTE AND RR.SEQUENCIAL_REGIAO_VENDA = RU.SEQUENCIAL_REGIAO_VENDA\n"
    "    AND (:VISUALIZA_TODAS = 1 OR RU.USUARIO = USER)\n"
    " AND (:SEQUENCIAL_REGIAO_VENDA = 0 OR RU.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA) AND R.ID_ENTIDADE = "
    "E.ID_ENTIDADE AND E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE_REPRESENTANTE ";

// :codigo_entidade_representante, :CODIGO_EQUIPE_VENDA (NULL or '0': any of the user's teams).
const char* const SQL_RepresentanteEquipe =
    "SELECT r.codigo_representante, r.razao_social, r.nome_fantasia FROM nexor_ven.entidade e ,nexor_fin.representante "
    "r ,nexor_ven.equipe_venda_membro eqp_membro ,nexor_ven.equipe_venda_usuario eqp_usuario ,nexor_ven.equipe_venda "
    "eqp WHERE e.id_entidade = r.id_entidade AND r.codigo_representante = eqp_membro.codigo_representante AND "
    "eqp_membro.id_equipe_venda = eqp.id_equipe_venda AND eqp_usuario.id_equipe_venda = eqp.id_equipe_venda AND "
    "eqp_usuario.username = USER AND e.codigo_entidade = :codigo_entidade_representante\n"
    " AND (NVL(:CODIGO_EQUIPE_VENDA, '0') = '0' OR eqp.codigo_equipe_venda = :CODIGO_EQUIPE_VENDA)";

// :CODIGO_ENTIDADE.
const char* const SQL_Representante =
    "SELECT /*PRG#270*/ E.ID_ENTIDADE, R.CODIGO_REPRESENTANTE, E.FANTASIA, R.VENDA_PADRAO\n"
    "FROM NEXOR_VEN.ENTIDADE E, NEXOR_FIN.REPRESENTANTE R\n"
    "WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE AND R.ID_ENTIDADE(+) = E.ID_ENTIDADE";

// :REPRESENTANTE. The user's teams that have the agent as member.
const char* const SQL_EquipeUnicaRepresentante =
    "SELECT /*PRG#270*/ DISTINCT EQP.CODIGO_EQUIPE_VENDA FROM NEXOR_VEN.EQUIPE_VENDA EQP,\n"
    " NEXOR_VEN.EQUIPE_VENDA_USUARIO U, NEXOR_VEN.EQUIPE_VENDA_MEMBRO M\n"
    "WHERE U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA AND M.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA\n"
    " AND U.USERNAME = USER AND M.CODIGO_REPRESENTANTE = :REPRESENTANTE";

// :CODIGO_EQUIPE_VENDA.
const char* const SQL_EquipeVendaUsuario =
    "SELECT /*PRG#270*/ EQP.ID_EQUIPE_VENDA, EQP.DESCRICAO FROM NEXOR_VEN.EQUIPE_VENDA EQP, "
    "NEXOR_VEN.EQUIPE_VENDA_USUARIO U\n"
    "WHERE U.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA AND U.USERNAME = USER AND EQP.CODIGO_EQUIPE_VENDA = "
    ":CODIGO_EQUIPE_VENDA";

// :SEQUENCIAL_CATEGORIA_PEDIDO.
const char* const SQL_DescricaoCategoria =
    "SELECT DESCRICAO FROM NEXOR_VEN.CATEGORIA_PEDIDO WHERE SEQUENCIAL_CATEGORIA_PEDIDO = "
    ":SEQUENCIAL_CATEGORIA_PEDIDO AND ativa = 1";

// :PEDIDO, :MODO, :REPRESENTANTE, :CLIENTE. The header's category among the active ones of the
// agent (mode 0), of the customer (1) or of either (2, 3).
const char* const SQL_ValidaCategoria =
    "SELECT /*PRG#270*/ CP.SEQUENCIAL_CATEGORIA_PEDIDO CODIGO, CP.DESCRICAO, NVL(CP.CATEGORIA_DEFAULT, 0) PADRAO,\n"
    " NVL(CP.FATURAMENTO_PRODUTO_FALTA, 0) FATURAMENTO_PRODUTO_FALTA\n"
    "FROM NEXOR_VEN.CATEGORIA_PEDIDO CP\n"
    "WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :PEDIDO AND cp.ativa = 1\n"
    " AND ((:MODO <> 1 AND EXISTS (SELECT 1 FROM NEXOR_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR\n"
    "       WHERE CR.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CR.CODIGO_REPRESENTANTE = "
    ":REPRESENTANTE))\n"
    "   OR (:MODO <> 0 AND EXISTS (SELECT 1 FROM NEXOR_VEN.CATEGORIA_PEDIDO_CLIENTE CC\n"
    "       WHERE CC.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CC.CODIGO_CLIENTE = :CLIENTE)))";

// :SEQUENCIAL_CATEGORIA_PEDIDO.
const char* const SQL_Categoria =
    "SELECT /*PRG#270*/ BLOQUEIO_POR_LIMITE, NECESSITA_APROVACAO, SUB_OPERACAO, GERAR_NOTA_REMESSA, "
    "INFORMAR_QTDE_AUX_MOV_ESTOQUE, UTILIZA_COTA_ESTOQUE FROM NEXOR_VEN.CATEGORIA_PEDIDO WHERE "
    "SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO";

// :numero_tabela, :DESCENTRALIZADA, :CODIGO_EMPRESA. The latest occurrence of the table itself:
// the occurrences are those of the table with that number (of the company, when each company keeps
// its own tables), never another table's of the same date.
const char* const SQL_TabelaBloqueada =
    " SELECT /*PRG#270*/ O.SITUACAO FROM NEXOR_VEN.OCORRENCIA_TABELA_PRECO O, NEXOR_VEN.Tabela_Preco TT\n"
    " WHERE O.sequencial_tabela_preco = TT.sequencial_tabela_preco AND TT.numero_tabela = :numero_tabela\n"
    "  AND (:DESCENTRALIZADA = 0 OR TT.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
    "  AND O.data = (SELECT MAX(T.data) FROM NEXOR_VEN.OCORRENCIA_TABELA_PRECO T\n"
    "   WHERE T.sequencial_tabela_preco = O.sequencial_tabela_preco)";

// :REPRESENTANTE, :CODIGO_CLIENTE, :NUMERO_TABELA, :DESCENTRALIZADA, :CODIGO_EMPRESA. The customer's
// own tables first.
const char* const SQL_TabelaPertence =
    "SELECT /*PRG#270*/ * FROM (\n"
    "SELECT 2 ORIGEM, T.NUMERO_TABELA, T.TIPO_PRECO, NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,\n"
    " NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA\n"
    "FROM NEXOR_VEN.TABELA_PRECO T, NEXOR_VEN.TABELA_PRECO_REPRESENTANTE TR\n"
    "WHERE TR.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND TR.CODIGO_REPRESENTANTE = :REPRESENTANTE\n"
    " AND NOT EXISTS (SELECT 1 FROM NEXOR_FIN.CLIENTE_TABELA_PRECO CT WHERE CT.CODIGO_CLIENTE = :CODIGO_CLIENTE)\n"
    " AND T.NUMERO_TABELA = :NUMERO_TABELA\n"
    " AND (:DESCENTRALIZADA = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n"
    "UNION ALL\n"
    "SELECT 1 ORIGEM, T.NUMERO_TABELA, T.TIPO_PRECO, NVL(T.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA,\n"
    " NVL(T.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA\n"
    "FROM NEXOR_VEN.TABELA_PRECO T, NEXOR_FIN.CLIENTE_TABELA_PRECO CT\n"
    "WHERE CT.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO AND CT.CODIGO_CLIENTE = :CODIGO_CLIENTE\n"
    " AND T.NUMERO_TABELA = :NUMERO_TABELA\n"
    " AND (:DESCENTRALIZADA = 0 OR T.CODIGO_EMPRESA = :CODIGO_EMPRESA))\n"
    "ORDER BY ORIGEM";

// :NUMERO_TABELA, :POR_EMPRESA, :CODIGO_EMPRESA.
const char* const SQL_DescricaoTabela =
    "SELECT DESCRICAO FROM NEXOR_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO_TABELA\n"
    " AND (:POR_EMPRESA = 0 OR CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// :NUMERO_TABELA, :CODIGO_EMPRESA. The two parts stand on their own lines.
const char* const SQL_IndiceTabela =
    " SELECT I.DESCRICAO, I.CODIGO_INDICE, NVL(P.TIPO_QTDE_NEGOCIADA, 'I') TIPO_QTDE_NEGOCIADA, "
    "NVL(P.VARIACAO_UNIDADE_VENDIDA, 0) VARIACAO_UNIDADE_VENDIDA FROM NEXOR_VEN.TABELA_PRECO P, NEXOR_FIN.INDICE I\n"
    "WHERE P.NUMERO_TABELA = :NUMERO_TABELA AND p.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.CODIGO_INDICE = "
    "I.CODIGO_INDICE";

// :CODIGO_CONDICAO_PAGAMENTO.
const char* const SQL_CondicaoPagamento =
    "SELECT DESCRICAO, SEQUENCIAL_CONDICAO_PAGAMENTO FROM NEXOR_VEN.CONDICAO_PAGAMENTO WHERE "
    "CODIGO_CONDICAO_PAGAMENTO = :CODIGO_CONDICAO_PAGAMENTO";

// :SEQUENCIAL_CONDICAO_PAGAMENTO, :CLIENTE, :CODIGO_EMPRESA.
const char* const SQL_CondicaoAutorizada =
    "SELECT /*PRG# 270*/ 1 FROM NEXOR_FIN.CONDICAO_SITUACAO S, NEXOR_FIN.CLIENTE C WHERE "
    "S.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO AND S.SEQUENCIAL_SITUACAO_CLIENTE = "
    "C.SEQUENCIAL_SITUACAO_CLIENTE AND C.CODIGO_CLIENTE = :CLIENTE AND EXISTS (SELECT 1 FROM "
    "NEXOR_VEN.Parcela_Condicao "
    "A WHERE A.Sequencial_Condicao_Pagamento = S.Sequencial_Condicao_Pagamento ) AND (S.CODIGO_EMPRESA IS NULL OR "
    "S.CODIGO_EMPRESA = :CODIGO_EMPRESA)";

// :CODIGO_CONDICAO_PAGAMENTO.
const char* const SQL_CondicaoParcelas =
    "SELECT /*PRG#270*/ C.Sequencial_Condicao_Pagamento FROM Nexor_Ven.Parcela_Condicao P, "
    "Nexor_Ven.Condicao_Pagamento "
    "C WHERE P.Sequencial_Condicao_Pagamento = C.Sequencial_Condicao_Pagamento AND C.Codigo_Condicao_Pagamento = "
    ":CODIGO_CONDICAO_PAGAMENTO";

// :SEQUENCIAL_CONDICAO_PAGAMENTO, :NUMERO_TABELA.
const char* const SQL_CondicaoTabela =
    "SELECT /*PRG#270*/ P.SEQUENCIAL_CONDICAO_PAGAMENTO FROM NEXOR_VEN.CONDICAO_PAGAMENTO P\n"
    "WHERE P.SEQUENCIAL_CONDICAO_PAGAMENTO = :SEQUENCIAL_CONDICAO_PAGAMENTO\n" CONDICAO_VALIDA_TABELA;

// :ID_ESPECIE_COBRANCA, :SEQUENCIAL_CONDICAO_PAGAMENTO.
const char* const SQL_EspecieCondicao =
    "SELECT DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA FROM NEXOR_FIN.ESPECIE_COBRANCA WHERE "
    "ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA AND NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA("
    "ID_ESPECIE_COBRANCA, :SEQUENCIAL_CONDICAO_PAGAMENTO) = 1";
// :ID_ESPECIE_COBRANCA, :CLIENTE.
const char* const SQL_EspecieDoCliente =
    "SELECT 1 FROM NEXOR_FIN.ESPECIE_COBRANCA_CLIENTE WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA AND "
    "CODIGO_CLIENTE = :CLIENTE";
// :ID_ESPECIE_COBRANCA, :REPRESENTANTE.
const char* const SQL_EspecieDoRepresentante =
    "SELECT 1 FROM NEXOR_FIN.ESPECIE_COBRANCA_REPRES WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA AND "
    "CODIGO_REPRESENTANTE = :REPRESENTANTE";

// :CODIGO_EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, :CONDICAO, :CATEGORIA. Completed around the
// columns named: the agent's switches, the customer's, the package's values and limits and the
// Suframa rate of the category for the customer's state.
const char* const SQL_Descontos =
    " SELECT /*PRG#270*/ r.desconto_promocional, r.desconto_concedido, r.desconto_especial,\n"
    " c.cliente_permite_especial, c.suframa, c.Data_Validade_Suframa,\n"
    " nexor_ven.pkg_condicao_desconto.desconto_promocional(:CODIGO_EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, "
    ":CONDICAO) valor_desconto_promocional,\n"
    " nexor_ven.pkg_condicao_desconto.desconto_promocional_ate(:CODIGO_EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, "
    ":CONDICAO) desconto_promocional_ate,\n"
    " nexor_ven.pkg_condicao_desconto.desconto_especial(:CODIGO_EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, "
    ":CONDICAO) valor_desconto_especial,\n"
    " nexor_ven.pkg_condicao_desconto.desconto_especial_ate(:CODIGO_EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, "
    ":CONDICAO) desconto_especial_ate,\n"
    " nexor_ven.pkg_condicao_desconto.desconto_financeiro(:CODIGO_EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, "
    ":CONDICAO) desconto_financeiro,\n"
    " nexor_ven.pkg_condicao_desconto.desconto_financeiro_ate(:CODIGO_EMPRESA, :REPRESENTANTE, :CLIENTE, :ESPECIE, "
    ":CONDICAO) desconto_financeiro_ate,\n"
    " (SELECT MAX(G.DESCONTO_SUFRAMA) FROM NEXOR_VEN.ITEM_GRUPO_ICMS G\n"
    "   WHERE G.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA AND G.CODIGO_REGIAO_UF = es.codigo_regiao_uf) "
    "aliquota_suframa\n"
    "FROM nexor_fin.representante r, nexor_fin.cliente c, nexor_mat.estado es\n"
    "WHERE r.codigo_representante = :REPRESENTANTE AND c.codigo_cliente = :CLIENTE AND es.uf(+) = c.uf";

// :PEDIDO. An aggregate without GROUP BY, so it always yields exactly one row; an order without
// items, or an unknown order, gives QTD_ITENS 0.
const char* const SQL_QuantidadeItensPedido =
    "select /*PRG#4189*/ count(1) QTD_ITENS\n"
    "from   NEXOR_VEN.ITEM_PEDIDO\n"
    "where  SEQUENCIAL_PEDIDO = :PEDIDO";

// :codigo_cliente.
const char* const SQL_VerificaTabelaPrecoCliente =
    "SELECT T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\", T.descricao, T.sequencial_tabela_preco, "
    "T.numero_tabela, T.variacao_unidade_vendida, T.tipo_qtde_negociada FROM nexor_ven.tabela_preco t, "
    "nexor_fin.cliente_tabela_preco cl WHERE t.sequencial_tabela_preco = cl.sequencial_tabela_preco AND "
    "cl.codigo_cliente = :codigo_cliente ORDER BY t.numero_tabela";
// :CODIGO_REPRESENTANTE, :DESCENTRALIZADA, :CODIGO_EMPRESA.
const char* const SQL_TabelasPrecoRepresentanteLista =
    "SELECT T.descricao \"Descrição\", T.Numero_Tabela \"Número\" FROM NEXOR_VEN.Tabela_Preco T, "
    "NEXOR_VEN.Tabela_Preco_Representante TR WHERE T.Sequencial_Tabela_Preco = TR.Sequencial_Tabela_Preco AND "
    "TR.Codigo_Representante = :CODIGO_REPRESENTANTE AND (:DESCENTRALIZADA = 0 OR T.Codigo_Empresa = :CODIGO_EMPRESA)";
// The same tables and filters as SQL_TabelasPrecoRepresentanteLista, returning the raw columns
// with the sequential, unit variation and negotiated quantity type instead of the captions.
// Neither of the two filters on CANCELADO, unlike SQL_TabelasRepresentante. With :DESCENTRALIZADA
// 0 every company's tables come back; with 1 and :CODIGO_EMPRESA 2, only company 2's. Without an
// ORDER BY, the row order is left to the database.
const char* const SQL_TabelasPrecoRepresentanteCompleta =
    "SELECT T.descricao, T.numero_tabela, T.sequencial_tabela_preco, T.variacao_unidade_vendida, "
    "T.tipo_qtde_negociada FROM NEXOR_VEN.Tabela_Preco T, NEXOR_VEN.Tabela_Preco_Representante TR WHERE "
    "T.Sequencial_Tabela_Preco = TR.Sequencial_Tabela_Preco AND TR.Codigo_Representante = :CODIGO_REPRESENTANTE AND "
    "(:DESCENTRALIZADA = 0 OR T.Codigo_Empresa = :CODIGO_EMPRESA)";

// --- commercial section, port, remittance customer, return invoice, customer order number ----------

// :codigo_cliente, :id_secao_comercial.
const char* const SQL_SecaoCliente =
    "SELECT /*PRG#270*/ SC.descricao descricao_secao, T.numero_tabela, T.descricao descricao_tabela\n"
    "FROM nexor_ven.secao_comercial SC, nexor_ven.secao_comercial_cliente SCC, nexor_ven.tabela_preco T\n"
    "WHERE SCC.id_secao_comercial = SC.id_secao_comercial AND SCC.codigo_cliente = :codigo_cliente\n"
    " AND T.sequencial_tabela_preco = SCC.sequencial_tabela_preco AND SC.id_secao_comercial = :id_secao_comercial";

// :SEQUENCIAL_PORTO.
const char* const SQL_DescricaoPorto =
    "SELECT DESCRICAO FROM NEXOR_VEN.PORTO WHERE SEQUENCIAL_PORTO = :SEQUENCIAL_PORTO";

// :CODIGO_REPRESENTANTE, :CODIGO_CLIENTE.
const char* const SQL_ClienteRemessa =
    "SELECT /*PRG#270*/ C.CODIGO_CLIENTE, E.NOME FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CLIENTE_REPRESENTANTE CR, "
    "NEXOR_VEN.ENTIDADE E\n"
    "WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND C.ID_ENTIDADE = E.ID_ENTIDADE\n"
    "   AND CR.DATA_EXCLUSAO IS NULL\n"
    "   AND CR.USUARIO_EXCLUSAO IS NULL\n"
    "   AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE\n"
    "   AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE";

// :sequencial_nota_entrada, :CODIGO_CLIENTE.
const char* const SQL_NotaDevolucao =
    "select /*PRG#270*/ t.nota_entrada, 'Nota: ' || to_char(t.nota_entrada) || ' Série: ' || t.serie "
    "desc_entrada_dev\n"
    "from nexor_mat.nota_entrada t, nexor_mat.categoria_nota_entrada c\n"
    "where t.situacao NOT IN ( 'F', 'C')\n"
    "  and t.codigo_categoria_nota_entrada = c.codigo_categoria_nota_entrada\n"
    "  and C.SOLICITAR_BOLETIM_OCORRENCIA    = 1\n"
    "  and T.sequencial_nota_entrada = :sequencial_nota_entrada\n"
    "  and t.codigo_cliente = :CODIGO_CLIENTE";

// :sequencial_pedido. 1 for an order derived from another whose output invoice has no authorised
// outbound document.
const char* const SQL_NotaPedidoOrigemNaoAutorizada =
    "SELECT /*PRG#270*/ CASE WHEN P.SEQUENCIAL_PEDIDO_ORIGEM IS NULL THEN 0\n"
    " WHEN EXISTS (SELECT 1 FROM NEXOR_MAT.NOTA_SAIDA N, NEXOR_NFE.NOTA_FISCAL NF\n"
    "   WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND NF.SEQUENCIAL_NOTA = N.SEQUENCIAL_NOTA\n"
    "     AND NF.TIPO_DOCUMENTO = 1 AND NF.SITUACAO = 'A') THEN 0 ELSE 1 END NAO_AUTORIZADA\n"
    "FROM NEXOR_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :sequencial_pedido";

// :PEDIDO_CLIENTE (text), :sequencial_pedido.
const char* const SQL_AtualizaPedidoCliente =
    "update nexor_ven.pedido\n"
    "   set PEDIDO_CLIENTE = :PEDIDO_CLIENTE \n"
    " where sequencial_pedido = :sequencial_pedido ";

// --- lookups ------------------------------------------------------------------------------------

const char* const SQL_PesquisaEquipeUsuario =
    "SELECT DISTINCT EQP.CODIGO_EQUIPE_VENDA \"Código\", EQP.DESCRICAO \"Descrição\" FROM NEXOR_VEN.EQUIPE_VENDA EQP, "
    "NEXOR_VEN.EQUIPE_VENDA_USUARIO EQP_USUARIO WHERE EQP_USUARIO.ID_EQUIPE_VENDA = EQP.ID_EQUIPE_VENDA AND "
    "EQP_USUARIO.USERNAME = USER ORDER BY 2";

// :MODO, :REPRESENTANTE, :CLIENTE, :CODIGO_EMPRESA. Categories the company may use, by mode.
const char* const SQL_PesquisaCategoria =
    "SELECT * FROM (\n"
    "SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO \"Código\", CP.DESCRICAO \"Descrição\", NVL(CR.\"DEFAULT\", 0) \"Padrão\",\n"
    " NVL(CP.CATEGORIA_DEFAULT, 0) \"Principal\", 'R' \"Tipo\"\n"
    "FROM NEXOR_VEN.CATEGORIA_PEDIDO CP, NEXOR_VEN.CATEGORIA_PEDIDO_REPRESENTANTE CR\n"
    "WHERE CR.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CR.CODIGO_REPRESENTANTE = "
    ":REPRESENTANTE\n"
    " AND :MODO <> 1 AND (:MODO = 0 OR CP.ATIVA = 1)\n"
    " AND (NVL(CP.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS (SELECT 1 FROM NEXOR_VEN.CATEGORIA_PEDIDO_EMPRESA CE\n"
    "      WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = "
    ":CODIGO_EMPRESA))\n"
    "UNION ALL\n"
    "SELECT CP.SEQUENCIAL_CATEGORIA_PEDIDO, CP.DESCRICAO, NVL(CC.\"DEFAULT\", 0), NVL(CP.CATEGORIA_DEFAULT, 0), 'C'\n"
    "FROM NEXOR_VEN.CATEGORIA_PEDIDO CP, NEXOR_VEN.CATEGORIA_PEDIDO_CLIENTE CC\n"
    "WHERE CC.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CC.CODIGO_CLIENTE = :CLIENTE\n"
    " AND :MODO <> 0 AND CP.ATIVA = 1\n"
    " AND (NVL(CP.PERMISSAO_EMPRESA, 0) = 0 OR EXISTS (SELECT 1 FROM NEXOR_VEN.CATEGORIA_PEDIDO_EMPRESA CE\n"
    "      WHERE CE.SEQUENCIAL_CATEGORIA_PEDIDO = CP.SEQUENCIAL_CATEGORIA_PEDIDO AND CE.CODIGO_EMPRESA = "
    ":CODIGO_EMPRESA)))\n"
    "ORDER BY CASE WHEN :MODO = 3 THEN \"Tipo\" END, \"Tipo\" DESC, \"Padrão\" DESC, \"Principal\" DESC";

// :CLIENTE, :CODIGO_EMPRESA, :NUMERO_TABELA.
const char* const SQL_PesquisaCondicao =
    "SELECT DISTINCT P.descricao \"Descrição\", P.Codigo_Condicao_Pagamento \"Código\"\n"
    "FROM NEXOR_VEN.Condicao_Pagamento P, NEXOR_FIN.Condicao_Situacao S, NEXOR_FIN.Cliente C\n"
    "WHERE S.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
    " AND S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE AND C.CODIGO_CLIENTE = :CLIENTE\n"
    " AND EXISTS (SELECT 1 FROM NEXOR_VEN.Parcela_Condicao A WHERE A.Sequencial_Condicao_Pagamento = "
    "P.Sequencial_Condicao_Pagamento)\n"
    " AND (S.CODIGO_EMPRESA IS NULL OR S.CODIGO_EMPRESA = :CODIGO_EMPRESA)\n" CONDICAO_VALIDA_TABELA;

// :CLIENTE, :SEQUENCIAL_CONDICAO_PAGAMENTO.
const char* const SQL_PesquisaEspecieCliente =
    "SELECT C.DESCRICAO \"Descrição\", C.ID_ESPECIE_COBRANCA \"Código\",\n"
    " DECODE(C.TIPO, 'CO', 'Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista', 'CT', 'Cartão de "
    "Crédito', C.TIPO) \"Tipo\"\n"
    "FROM NEXOR_FIN.ESPECIE_COBRANCA C, NEXOR_FIN.Especie_Cobranca_Cliente EC\n"
    "WHERE EC.ID_ESPECIE_COBRANCA = C.ID_ESPECIE_COBRANCA AND EC.CODIGO_CLIENTE = :CLIENTE\n"
    " AND NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(C.ID_ESPECIE_COBRANCA, "
    ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1";
// :REPRESENTANTE, :SEQUENCIAL_CONDICAO_PAGAMENTO.
const char* const SQL_PesquisaEspecieRepresentante =
    "SELECT C.DESCRICAO \"Descrição\", C.ID_ESPECIE_COBRANCA \"Código\",\n"
    " DECODE(C.TIPO, 'CO', 'Cobrança', 'CA', 'Carteira', 'CH', 'Cheque-Pré', 'AV', 'À Vista', 'CT', 'Cartão de "
    "Crédito', C.TIPO) \"Tipo\"\n"
    "FROM NEXOR_FIN.ESPECIE_COBRANCA C, NEXOR_FIN.Especie_Cobranca_Repres ER\n"
    "WHERE ER.ID_ESPECIE_COBRANCA = C.ID_ESPECIE_COBRANCA AND ER.CODIGO_REPRESENTANTE = :REPRESENTANTE\n"
    " AND NEXOR_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA(C.ID_ESPECIE_COBRANCA, "
    ":SEQUENCIAL_CONDICAO_PAGAMENTO) = 1";

// :CODIGO_CLIENTE.
const char* const SQL_PesquisaSecao =
    "SELECT S.descricao \"Descrição\", S.id_secao_comercial \"Código\" FROM nexor_ven.secao_comercial S WHERE EXISTS "
    "(SELECT 1 FROM nexor_ven.secao_comercial_cliente SC WHERE SC.id_secao_comercial = S.id_secao_comercial AND "
    "SC.codigo_cliente = :CODIGO_CLIENTE)";

// Takes no parameters: every port, ordered by description, with the code as the first column and
// the captions the lookup shows.
const char* const SQL_PesquisaPorto =
    "SELECT p.sequencial_porto \"Código\", p.descricao \"Descrição\", p.uf \"UF\" FROM nexor_ven.porto p ORDER BY "
    "p.descricao";

// :CODIGO_REPRESENTANTE (NULL: every customer with an agent link). The code chosen is the customer's
// own, the one the remittance column keeps and its exit looks for.
const char* const SQL_PesquisaClienteRemessa =
    "SELECT DISTINCT C.CODIGO_CLIENTE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", E.CPF_CNPJ "
    "\"CNPJ\"\n"
    "FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_VEN.ENTIDADE E\n"
    "WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND C.ID_ENTIDADE = E.ID_ENTIDADE\n"
    " AND (:CODIGO_REPRESENTANTE IS NULL OR (CR.DATA_EXCLUSAO IS NULL\n"
    "   AND CR.USUARIO_EXCLUSAO IS NULL\n"
    "   AND CR.CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE))\n"
    " ORDER BY E.FANTASIA ";

// :CODIGO_EMPRESA.
const char* const SQL_PesquisaNotaDevolucao =
    "select t.sequencial_nota_entrada \"Chave\", t.especie \"Espécie\", t.serie \"Série\", t.nota_entrada "
    "\"Documento\", t.data_emissao \"Data Emissão\", t.data_entrada \"Data Entrada\", t.codigo_cliente \"Código "
    "Cliente\", cl.razao_social \"Razão Social\", cl.cgc \"CNPJ\"\n"
    "from nexor_mat.nota_entrada t, nexor_mat.categoria_nota_entrada c, nexor_fin.cliente cl\n"
    "where t.situacao NOT IN ( 'F', 'C')\n"
    "  and t.codigo_categoria_nota_entrada = c.codigo_categoria_nota_entrada\n"
    "  and t.codigo_cliente = cl.codigo_cliente\n"
    "  and C.SOLICITAR_BOLETIM_OCORRENCIA    = 1\n"
    "  and t.codigo_empresa = :CODIGO_EMPRESA\n"
    "  ORDER BY t.data_entrada DESC ";

// :CODIGO_CLIENTE.
const char* const SQL_PesquisaLocalEntrega =
    "select sequencial_local_entrega \"Local\", endereco \"Endereço\", numero \"Número\", bairro \"Bairro\", cidade "
    "\"Cidade\" from nexor_fin.local_entrega where codigo_cliente = :CODIGO_CLIENTE";

// --- default charging species ---------------------------------------------------------------------

// :CODIGO_CLIENTE, :CATEGORIA, :CODIGO_EMPRESA. The species of the customer's latest invoiced order
// of that category and company; of two created at the same moment, the later order.
const char* const SQL_EspecieUltimoPedidoFaturado =
    "SELECT /*PRG#270*/ P.ID_ESPECIE_COBRANCA FROM NEXOR_VEN.PEDIDO P\n"
    "WHERE P.CODIGO_CLIENTE = :CODIGO_CLIENTE AND P.SEQUENCIAL_CATEGORIA_PEDIDO = :CATEGORIA\n"
    " AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.SITUACAO = 'F'\n"
    " AND P.DATA_CRIACAO = (SELECT MAX(X.DATA_CRIACAO) FROM NEXOR_VEN.PEDIDO X\n"
    "  WHERE X.CODIGO_CLIENTE = P.CODIGO_CLIENTE AND X.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO\n"
    "   AND X.CODIGO_EMPRESA = P.CODIGO_EMPRESA AND X.SITUACAO = 'F')\n"
    "ORDER BY P.SEQUENCIAL_PEDIDO DESC";

// :ID_ESPECIE_COBRANCA.
const char* const SQL_EspecieCobranca =
    "SELECT /*PRG#270*/ DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA FROM NEXOR_FIN.ESPECIE_COBRANCA\n"
    "WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA";
