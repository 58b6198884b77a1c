// Oracle text in, SQLite text out: the printed SQL holds the rewritten constructs and SQLite
// prepares it on the same schema.
#include <gtest/gtest.h>

#include "dialect_fixture.h"

namespace nexor::db::dialect::testing {
namespace {

struct Case {
  const char* oracle;
  std::vector<BindSpec> binds;
  std::vector<const char*> fragments;  // each must appear in the printed SQL
  std::vector<const char*> absent = {};
};

const BindSpec numberBind(const char* name) { return BindSpec{name, FieldType::Float}; }
const BindSpec textBind(const char* name) { return BindSpec{name, FieldType::Text}; }
const BindSpec dateBind(const char* name) { return BindSpec{name, FieldType::DateTime}; }

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // Names: folding, mapping, the bare table name as alias, every identifier quoted.
      {"SELECT /*PRG#270*/ ENTIDADE.ID_ENTIDADE FROM NEXOR_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE",
       {numberBind("CODIGO_ENTIDADE")},
       {"/*PRG#270*/", "\"ENTIDADE\".\"ID_ENTIDADE\" AS \"ID_ENTIDADE\"",
        "FROM \"NEXOR_VEN__ENTIDADE\" AS \"ENTIDADE\"", "(\"ENTIDADE\".\"CODIGO_ENTIDADE\" = ?1)"}},
      {"select e.nome from Nexor_Ven.Entidade e where nexor_ven.entidade.cep is null",
       {},
       {"\"E\".\"NOME\" AS \"NOME\"", "AS \"E\""},
       {"ENTIDADE\".\"CEP"}},
      {"select nexor_ven.entidade.nome from nexor_ven.entidade", {}, {"\"ENTIDADE\".\"NOME\" AS \"NOME\""}},
      {"SELECT C.RAZAO_SOCIAL \"Razão Social\" FROM NEXOR_FIN.CLIENTE C", {}, {"AS \"Razão Social\""}},
      // Routines with and without parentheses, sequences, pseudo-columns.
      {"select nexor.so_numero(c.razao_social) x, NEXOR.PKG_NEXOR.Get_Empresa EMPRESA, "
       "NVL(nexor.pkg_nexor.get_empresa,0) E2 from nexor_fin.cliente c",
       {},
       {"ora_call('NEXOR.SO_NUMERO', \"C\".\"RAZAO_SOCIAL\")", "ora_call('NEXOR.PKG_NEXOR.GET_EMPRESA') AS \"EMPRESA\"",
        "ora_nvl(ora_call('NEXOR.PKG_NEXOR.GET_EMPRESA'), 0)"}},
      {"select empresa.codigo_cliente from nexor_fin.cliente empresa where "
       "nexor.permissao_empresa(empresa.codigo_cliente) = 1",
       {},
       {"(ora_call('NEXOR.PERMISSAO_EMPRESA', \"EMPRESA\".\"CODIGO_CLIENTE\") = 1)"}},
      {"SELECT Nexor_Ven.SQ_Romaneio.NEXTVAL SEQUENCIAL FROM DUAL",
       {},
       {"ora_nextval('NEXOR_VEN.SQ_ROMANEIO') AS \"SEQUENCIAL\"", "FROM \"DUAL\" AS \"DUAL\""}},
      {"SELECT SYSDATE Data, USER, UID CODIGO_USER, SYS_CONTEXT('USERENV', 'SERVER_HOST') H FROM DUAL",
       {},
       {"ora_sysdate() AS \"DATA\"", "ora_user() AS \"USER\"", "ora_uid() AS \"CODIGO_USER\"",
        "ora_sys_context('USERENV', 'SERVER_HOST') AS \"H\""}},
      {"SELECT ROWID, E.ROWID RID FROM NEXOR_VEN.ENTIDADE E",
       {},
       {"\"E\".rowid AS \"ROWID\"", "\"E\".rowid AS \"RID\""}},
      {"SELECT 1 FROM DBA_JOBS WHERE UPPER(WHAT) LIKE '%X%'",
       {},
       {"FROM \"DBA_JOBS\" AS \"DBA_JOBS\"", "ora_like_upper(\"DBA_JOBS\".\"WHAT\", '%X%')"}},
      {"SELECT 1 FROM DBA_JOBS WHERE TRANSLATE(UPPER(WHAT), 'Á', 'A') LIKE '%X%' "
       "AND TRANSLATE(LOWER(WHAT), 'á', 'a') LIKE 'x!%' ESCAPE '!' AND TRANSLATE(WHAT, 'á', 'a') LIKE 'x'",
       {},
       {"ora_like_folded(\"DBA_JOBS\".\"WHAT\", '%X%', 'U', 'Á', 'A')",
        "ora_like_folded(\"DBA_JOBS\".\"WHAT\", 'x!%', 'L', 'á', 'a', '!')",
        "ora_like(ora_translate(\"DBA_JOBS\".\"WHAT\", 'á', 'a'), 'x')"}},
      // Implicit conversions by static type, on the converting side only.
      {"SELECT 1 FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
       {textBind("SEQUENCIAL_PEDIDO")},
       {"(\"PEDIDO\".\"SEQUENCIAL_PEDIDO\" = ora_num(?1))"}},
      {"SELECT 1 FROM NEXOR_VEN.ROMANEIO R WHERE R.CODIGO_OBJETO_CUSTO = :N",
       {numberBind("N")},
       {"(ora_num(\"R\".\"CODIGO_OBJETO_CUSTO\") = ?1)"}},
      {"SELECT 1 FROM NEXOR_VEN.PEDIDO P WHERE trunc(P.FECHADO) IN ('1501','2501', '1,5')",
       {},
       {"IN (1501, 2501, 1.5)"}},
      {"SELECT 1 FROM NEXOR_VEN.PEDIDO P WHERE P.DATA_EMISSAO BETWEEN :D1 AND :D2 + 1",
       {textBind("D1"), dateBind("D2")},
       {"(\"P\".\"DATA_EMISSAO\" BETWEEN ora_date(?1) AND ora_date_seconds((?2 + 1)))"}},
      {"SELECT 1 FROM NEXOR_VEN.PEDIDO WHERE DATA_EMISSAO >= (sysdate - 1) AND trunc(DATA_EMISSAO) >= "
       "trunc(sysdate)-90",
       {},
       {"ora_date_seconds((ora_sysdate() - 1))",
        "(ora_trunc_date(\"PEDIDO\".\"DATA_EMISSAO\") >= ora_date_seconds((ora_trunc_date(ora_sysdate()) - 90)))"}},
      {"SELECT NVL(SUM(QUANTIDADE),0) - :QTDE totalExportado FROM NEXOR_VEN.ITEM_PEDIDO",
       {textBind("QTDE")},
       {"ora_add(ora_nvl(ora_dec(sum(\"ITEM_PEDIDO\".\"QUANTIDADE\")), 0), (- ora_num(?1))) AS \"TOTALEXPORTADO\""}},
      {"SELECT NVL(CODIGO_OBJETO_CUSTO,0) C FROM NEXOR_VEN.ROMANEIO",
       {},
       {"ifnull(\"ROMANEIO\".\"CODIGO_OBJETO_CUSTO\", '0')"}},
      // NULL rules: '' is NULL, || skips NULL, DECODE as CASE, NVL eager.
      {"SELECT c.nome_fantazia||' '||c.razao_social endereco, 'Nota: ' || to_char(c.codigo_cliente) n FROM "
       "nexor_fin.cliente c",
       {},
       {"ora_concat(\"C\".\"NOME_FANTAZIA\", ' ', \"C\".\"RAZAO_SOCIAL\") AS \"ENDERECO\"",
        "ora_concat('Nota: ', ora_to_char(\"C\".\"CODIGO_CLIENTE\"))"}},
      {"SELECT decode(p.situacao, 'E', 'Aguardando', 'A', 'Aprovado', '') S FROM NEXOR_VEN.PEDIDO P",
       {},
       {"CASE \"P\".\"SITUACAO\" WHEN 'E' THEN 'Aguardando' WHEN 'A' THEN 'Aprovado' ELSE NULL END AS \"S\""}},
      {"SELECT DECODE(:A, NULL, 0, :A) X, DECODE(P.FECHADO, 1, 'Pendente', '5', 'Cancelado') Y FROM NEXOR_VEN.PEDIDO P",
       {numberBind("A")},
       {"CASE WHEN ?1 IS NULL THEN 0 ELSE ?1 END AS \"X\"",
        "CASE \"P\".\"FECHADO\" WHEN 1 THEN 'Pendente' WHEN 5 THEN 'Cancelado' END"}},
      {"SELECT sum(decode(i.tipo_unidade_medida, 'U', i.quantidade)) q, decode(nvl(p.peso_total,0), 0, 0, "
       "nvl(p.valor_total / p.peso_total,0)) m FROM NEXOR_VEN.ITEM_PEDIDO I, NEXOR_VEN.PEDIDO P "
       "WHERE P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO GROUP BY decode(nvl(p.peso_total,0), 0, 0, "
       "nvl(p.valor_total / p.peso_total,0))",
       {},
       {"sum(CASE \"I\".\"TIPO_UNIDADE_MEDIDA\" WHEN 'U' THEN \"I\".\"QUANTIDADE\" END)",
        "ora_nvl(ora_div(\"P\".\"VALOR_TOTAL\", \"P\".\"PESO_TOTAL\"), 0)"}},
      {"UPDATE NEXOR_VEN.PEDIDO SET ORDER_NUMBER_LINK = DECODE(NVL(:ORDER_NUMBER_LINK,'') ,'',ORDER_NUMBER_LINK "
       ",:ORDER_NUMBER_LINK) WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO",
       {numberBind("ORDER_NUMBER_LINK"), numberBind("SEQUENCIAL_PEDIDO")},
       {"CASE WHEN ifnull(?1, NULL) IS NULL THEN \"PEDIDO\".\"ORDER_NUMBER_LINK\" ELSE ?1 END"}},
      // NVL keeps both arguments evaluated unless the default is a literal, column, bind, SYSDATE
      // or TRUNC(SYSDATE), which cannot fail; a default that needs converting stays evaluated too.
      {"SELECT NVL(DATA_DESCARTE, SYSDATE) A, NVL(DATA_DESCARTE, TRUNC(SYSDATE)) B, "
       "NVL(DATA_DESCARTE, TRUNC(SYSDATE, 'MM')) C FROM NEXOR_VEN.ITEM_PEDIDO",
       {},
       {"ifnull(\"ITEM_PEDIDO\".\"DATA_DESCARTE\", ora_sysdate())",
        "ifnull(\"ITEM_PEDIDO\".\"DATA_DESCARTE\", ora_trunc_date(ora_sysdate()))",
        "ora_nvl(\"ITEM_PEDIDO\".\"DATA_DESCARTE\", ora_trunc_date(ora_sysdate(), 'MM'))"}},
      {"SELECT NVL(QUANTIDADE, 1 / 0) A, NVL(QUANTIDADE, TO_NUMBER('x')) B, NVL(:Q, 0) C, NVL(QUANTIDADE, 2.5) D, "
       "NVL(QUANTIDADE, SEQUENCIAL_PEDIDO) E, NVL(QUANTIDADE, :Q) F, NVL(QUANTIDADE, TIPO_UNIDADE_MEDIDA) G "
       "FROM NEXOR_VEN.ITEM_PEDIDO",
       {numberBind("Q")},
       {"ora_nvl(\"ITEM_PEDIDO\".\"QUANTIDADE\", ora_div(1, 0))",
        "ora_nvl(\"ITEM_PEDIDO\".\"QUANTIDADE\", ora_to_number('x'))", "ifnull(?1, 0)",
        "ifnull(\"ITEM_PEDIDO\".\"QUANTIDADE\", 2.5)",
        "ifnull(\"ITEM_PEDIDO\".\"QUANTIDADE\", \"ITEM_PEDIDO\".\"SEQUENCIAL_PEDIDO\")",
        "ifnull(\"ITEM_PEDIDO\".\"QUANTIDADE\", ?1)", "ora_nvl(\"ITEM_PEDIDO\".\"QUANTIDADE\", ora_num("}},
      // Decimal arithmetic: each sum, difference and product rounded, a SUM's rows only once, in total
      // (also through DECODE and CASE results, never in their conditions).
      {"SELECT SUM(QUANTIDADE * 1.1) A, SUM(DISTINCT QUANTIDADE - 1) B, QUANTIDADE + 0.1 - 0.2 C, "
       "SUM(DECODE(SEQUENCIAL_PEDIDO, 1, QUANTIDADE * 2)) D, "
       "SUM(CASE WHEN QUANTIDADE * 3 = 0.9 THEN QUANTIDADE + 1 ELSE 0 END) E FROM NEXOR_VEN.ITEM_PEDIDO GROUP BY "
       "QUANTIDADE",
       {},
       {"ora_dec(sum((\"ITEM_PEDIDO\".\"QUANTIDADE\" * 1.1))) AS \"A\"",
        "ora_dec(sum(DISTINCT ora_add(\"ITEM_PEDIDO\".\"QUANTIDADE\", (- 1)))) AS \"B\"",
        "ora_add(\"ITEM_PEDIDO\".\"QUANTIDADE\", 0.1, (- 0.2)) AS \"C\"",
        "ora_dec(sum(CASE \"ITEM_PEDIDO\".\"SEQUENCIAL_PEDIDO\" WHEN 1 THEN (\"ITEM_PEDIDO\".\"QUANTIDADE\" * 2) END))",
        "ora_dec(sum(CASE WHEN (ora_mul(\"ITEM_PEDIDO\".\"QUANTIDADE\", 3) = 0.9) THEN "
        "(\"ITEM_PEDIDO\".\"QUANTIDADE\" + 1) ELSE 0 END))"}},
      // Operators: real division, fully parenthesised comparisons, LIKE with typed operands.
      {"SELECT QUANTIDADE / NVL(QUANTIDADE, 0) Q FROM NEXOR_VEN.ITEM_PEDIDO WHERE NOT QUANTIDADE != 1 OR "
       "SEQUENCIAL_PEDIDO LIKE '%12%'",
       {},
       {"ora_div(\"ITEM_PEDIDO\".\"QUANTIDADE\", ifnull(\"ITEM_PEDIDO\".\"QUANTIDADE\", 0))",
        "(NOT (\"ITEM_PEDIDO\".\"QUANTIDADE\" <> 1))",
        "ora_like(ora_text(\"ITEM_PEDIDO\".\"SEQUENCIAL_PEDIDO\"), '%12%')"}},
      // Functions by argument type.
      {"SELECT substr(nome, 0, 70) a, RPAD(nvl(NOME, ' '), 22, ' ') b, round(ID_ENTIDADE / 2, 3) c, "
       "to_char(CODIGO_ENTIDADE,'09') d, length(ID_ENTIDADE) e, trunc(:valor,4) f FROM NEXOR_VEN.ENTIDADE",
       {textBind("VALOR")},
       {"ora_substr(\"ENTIDADE\".\"NOME\", 0, 70)", "ora_rpad(ifnull(\"ENTIDADE\".\"NOME\", ' '), 22, ' ')",
        "ora_round(ora_div(\"ENTIDADE\".\"ID_ENTIDADE\", 2), 3)", "ora_to_char(\"ENTIDADE\".\"CODIGO_ENTIDADE\", '09')",
        "ora_length(ora_text(\"ENTIDADE\".\"ID_ENTIDADE\"))", "ora_trunc(ora_num(?1), 4)"}},
      {"SELECT TO_CHAR(DATA_EMISSAO, 'DD/MM/YYYY HH24:mi:ss') d, TO_NUMBER(SITUACAO) n FROM NEXOR_VEN.PEDIDO "
       "ORDER BY TO_NUMBER(SITUACAO) ASC",
       {},
       {"ora_to_char_date(\"PEDIDO\".\"DATA_EMISSAO\", 'DD/MM/YYYY HH24:mi:ss')",
        "ORDER BY ora_to_number(\"PEDIDO\".\"SITUACAO\") NULLS LAST"}},
      // NULL ordering on every term, windows and inline views included.
      {"SELECT * FROM (SELECT NAME, N_VALUE FROM NEXOR.NEXOR_SESSION ORDER BY N_VALUE DESC) "
       "ORDER BY NAME, 2 DESC, N_VALUE NULLS FIRST",
       {},
       {"ORDER BY \"N_VALUE\" DESC NULLS FIRST)",
        "ORDER BY \"NAME\" NULLS LAST, 2 DESC NULLS FIRST, "
        "\"N_VALUE\" NULLS FIRST"}},
      {"SELECT COUNT(1) OVER() TOTAL, ROW_NUMBER() OVER (PARTITION BY SEQUENCIAL_PEDIDO ORDER BY QUANTIDADE DESC) R "
       "FROM NEXOR_VEN.ITEM_PEDIDO",
       {},
       {"count(1) OVER () AS \"TOTAL\"",
        "row_number() OVER (PARTITION BY \"ITEM_PEDIDO\".\"SEQUENCIAL_PEDIDO\" ORDER BY \"ITEM_PEDIDO\".\"QUANTIDADE\" "
        "DESC NULLS FIRST)"}},
      // Set operators and MINUS.
      {"SELECT 0 C, '< Todas >' D FROM DUAL UNION SELECT CODIGO_CLIENTE, RAZAO_SOCIAL FROM NEXOR_FIN.CLIENTE "
       "MINUS SELECT 1, 'x' FROM DUAL ORDER BY 2",
       {},
       {" UNION SELECT", " EXCEPT SELECT", "ORDER BY 2 NULLS LAST"}},
      // ROWNUM: LIMIT, in an inline view, in union members, in the select list.
      {"select r.nome from nexor.cidade r where r.id_cidade = :id and rownum <= 1",
       {numberBind("ID")},
       {"WHERE (\"R\".\"ID_CIDADE\" = ?1) LIMIT 1"},
       {"ROWNUM"}},
      {"SELECT S.N FROM (SELECT NUMERO N FROM NEXOR.CLAUSULA_IN WHERE ROWNUM = 1) S", {}, {"LIMIT 1) AS \"S\""}},
      {"SELECT CODIGO_CLIENTE_1 C, 1 COLUNA FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE ROWNUM = 1 UNION ALL "
       "SELECT CODIGO_CLIENTE_2, 2 FROM NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE WHERE ROWNUM = 1",
       {},
       {"SELECT * FROM (SELECT", "LIMIT 1) UNION ALL SELECT * FROM (SELECT"}},
      {"SELECT (rownum-1) num_linha, X.SEQUENCIAL_ITEM_PEDIDO FROM (SELECT SEQUENCIAL_ITEM_PEDIDO FROM "
       "NEXOR_VEN.ITEM_PEDIDO ORDER BY SEQUENCIAL_ITEM_PEDIDO) X",
       {},
       {"ora_add(ROW_NUMBER() OVER (), (- 1)) AS \"NUM_LINHA\""}},
      {"SELECT NAME FROM NEXOR.NEXOR_SESSION WHERE ROWNUM < :N",
       {numberBind("N")},
       {"LIMIT (CAST(?1 AS INTEGER) - 1)"}},
      // Scalar subqueries raise ORA-01427 on several rows; aggregates give one row and stay as they are.
      {"SELECT (SELECT f.nome FROM nexor.cidade f WHERE f.id_cidade = c.codigo_cliente) n, "
       "(SELECT COUNT(*) FROM NEXOR.CIDADE) k FROM NEXOR_FIN.CLIENTE C",
       {},
       {"(SELECT ora_single(\"NOME\") FROM (SELECT \"F\".\"NOME\" AS \"NOME\" FROM \"NEXOR__CIDADE\" AS \"F\" WHERE "
        "(\"F\".\"ID_CIDADE\" = \"C\".\"CODIGO_CLIENTE\")))",
        "(SELECT count(*) AS \"COUNT(*)\" FROM \"NEXOR__CIDADE\" AS \"CIDADE\") AS \"K\""}},
      {"SELECT COUNT(DISTINCT C.ID_ENTIDADE) OVER (PARTITION BY C.NOME_FANTAZIA) N FROM NEXOR_FIN.CLIENTE C",
       {},
       {"dense_rank() OVER (PARTITION BY \"C\".\"NOME_FANTAZIA\" ORDER BY \"C\".\"ID_ENTIDADE\")",
        "max(CASE WHEN \"C\".\"ID_ENTIDADE\" IS NULL THEN 1 ELSE 0 END) OVER (PARTITION BY \"C\".\"NOME_FANTAZIA\")"}},
      {"WITH T AS (SELECT ID_CIDADE FROM NEXOR.CIDADE) SELECT T.ID_CIDADE FROM T",
       {},
       {"WITH \"T\" AS (SELECT", "FROM \"T\" AS \"T\""}},
      {"SELECT 1 FROM NEXOR_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO IN (SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE "
       "CHAVE = 2) AND EXISTS (select 1 from nexor.clausula_in where clausula_in.chave = 99)",
       {},
       {"IN (SELECT \"CLAUSULA_IN\".\"NUMERO\" AS \"NUMERO\"", "(EXISTS (SELECT 1 AS \"1\""}},
      // DML forms.
      {"delete nexor.nexor_session where name like '*BDE*%'",
       {},
       {"DELETE FROM \"NEXOR__NEXOR_SESSION\" AS \"NEXOR_SESSION\" WHERE ora_like(\"NEXOR_SESSION\".\"NAME\", "
        "'*BDE*%')"}},
      {"delete /*PRG# 0231*/ from nexor_ven.romaneio r where not exists (select 1 from nexor_ven.pedido where "
       "sequencial_romaneio = r.sequencial_romaneio) and usuario_visto = user",
       {},
       {"DELETE FROM /*PRG# 0231*/ \"NEXOR_VEN__ROMANEIO\" AS \"R\"",
        "(\"PEDIDO\".\"SEQUENCIAL_ROMANEIO\" = \"R\".\"SEQUENCIAL_ROMANEIO\")",
        "(\"R\".\"USUARIO_VISTO\" = ora_user())"}},
      {" UPDATE NEXOR_VEN.PEDIDO PE SET PE.SITUACAO = 'A', FECHADO = 0, NEXOR_VEN.PEDIDO.DATA_EMISSAO = NULL "
       "WHERE PE.SEQUENCIAL_PEDIDO = :S",
       {numberBind("S")},
       {"UPDATE \"NEXOR_VEN__PEDIDO\" AS \"PE\" SET \"SITUACAO\" = ora_store_text('A', 1, "
        "'NEXOR_VEN.PEDIDO.SITUACAO'), "
        "\"FECHADO\" = ora_store_number(0, 1, 0, 'NEXOR_VEN.PEDIDO.FECHADO'), \"DATA_EMISSAO\" = NULL"}},
      {"Insert /*PRG# 0231*/ Into Nexor.Clausula_In (CHAVE, NUMERO, DATA, CARACTER)values(:CHAVE, :DADOS, :D, 12.5)",
       {numberBind("CHAVE"), textBind("DADOS"), textBind("D")},
       {"INSERT INTO /*PRG# 0231*/ \"NEXOR__CLAUSULA_IN\" (\"CHAVE\", \"NUMERO\", \"DATA\", \"CARACTER\") VALUES (",
        "ora_store_number(ora_num(?2), NULL, NULL, 'NEXOR.CLAUSULA_IN.NUMERO')", "ora_store_date(ora_date(?3))",
        "ora_store_text(ora_text(12.5), 4000, 'NEXOR.CLAUSULA_IN.CARACTER')"}},
      {"INSERT INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE (ID_PEDIDO_DISTRIBUICAO_REDE,SEQUENCIAL_ITEM_PEDIDO) SELECT "
       "NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL ID_PEDIDO_DISTRIBUICAO_REDE, TMP.SEQUENCIAL_ITEM_PEDIDO FROM "
       "(SELECT P.SEQUENCIAL_ITEM_PEDIDO FROM NEXOR_VEN.ITEM_PEDIDO P WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) "
       "TMP",
       {numberBind("SEQUENCIAL_PEDIDO")},
       {"SELECT ora_store_number(\"ID_PEDIDO_DISTRIBUICAO_REDE\", 10, 0,", "FROM (SELECT ora_nextval("}},
      {"MERGE INTO NEXOR_VEN.PEDIDO_DISTRIBUICAO_REDE PDR USING (SELECT IP.SEQUENCIAL_ITEM_PEDIDO FROM "
       "NEXOR_VEN.ITEM_PEDIDO IP WHERE IP.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) IT ON (PDR.SEQUENCIAL_ITEM_PEDIDO = "
       "IT.SEQUENCIAL_ITEM_PEDIDO) WHEN NOT MATCHED THEN INSERT (ID_PEDIDO_DISTRIBUICAO_REDE, SEQUENCIAL_ITEM_PEDIDO) "
       "VALUES (NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE.NEXTVAL, IT.SEQUENCIAL_ITEM_PEDIDO)",
       {numberBind("SEQUENCIAL_PEDIDO")},
       {"INSERT INTO \"NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE\" (\"ID_PEDIDO_DISTRIBUICAO_REDE\", "
        "\"SEQUENCIAL_ITEM_PEDIDO\") "
        "SELECT ora_store_number(ora_nextval('NEXOR_VEN.SQ_PEDIDO_DISTRIBUICAO_REDE')",
        ") AS \"IT\" WHERE NOT EXISTS (SELECT 1 FROM \"NEXOR_VEN__PEDIDO_DISTRIBUICAO_REDE\" AS \"PDR\" WHERE "
        "(\"PDR\".\"SEQUENCIAL_ITEM_PEDIDO\" = \"IT\".\"SEQUENCIAL_ITEM_PEDIDO\"))"}},
      {"INSERT INTO NEXOR.LOG_NEXOR (ACTION, USUARIO, DATA) VALUES ('x', USER, SYSDATE)",
       {},
       {"\"ACTION\"", "ora_store_date(ora_sysdate())"}},
  };
  return all;
}

TEST_F(DialectTest, RewritesPrintTheSqliteFormsAndPrepare) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.oracle);
    Rewrite rw;
    try {
      rw = rewrite(c.oracle, c.binds);
    } catch (const Error& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    for (const char* fragment : c.fragments)
      EXPECT_NE(rw.sql.find(fragment), std::string::npos) << fragment << "\nin: " << rw.sql;
    for (const char* fragment : c.absent)
      EXPECT_EQ(rw.sql.find(fragment), std::string::npos) << fragment << "\nin: " << rw.sql;
    EXPECT_EQ(prepareError(rw.sql), "") << rw.sql;
  }
}

TEST_F(DialectTest, TableFunctionBecomesTheRoutinesVirtualTableJoinedAfterItsArguments) {
  Rewrite rw = rewrite(
      "SELECT T.SALDO FROM NEXOR_FIN.CLIENTE PR , TABLE(NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL(:E, "
      "PR.CODIGO_CLIENTE, TRUNC(SYSDATE))) T",
      {BindSpec{"E", FieldType::Text}});
  EXPECT_NE(rw.sql.find("FROM \"NEXOR_FIN__CLIENTE\" AS \"PR\", \"NEXOR_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_DISPONIVEL\"("
                        "ora_num(?1), \"PR\".\"CODIGO_CLIENTE\", ora_trunc_date(ora_sysdate())) AS \"T\""),
            std::string::npos)
      << rw.sql;
  ASSERT_EQ(rw.columns.size(), 1u);
  EXPECT_EQ(rw.columns[0], (ColumnInfo{"SALDO", FieldType::Float, 0}));
}

TEST_F(DialectTest, CommentsAndMarkerLinesStayInPlace) {
  Rewrite rw = rewrite(
      "SELECT /*PRG #271 */ NAME\n  FROM NEXOR.NEXOR_SESSION\n/* Clausula WHERE */\n WHERE N_VALUE = 1 /*FILTRO*/\n"
      "/* Clausula ORDER BY */\nORDER BY \"NAME\" ASC -- last\n");
  EXPECT_NE(rw.sql.find("SELECT /*PRG #271 */ \"NEXOR_SESSION\".\"NAME\""), std::string::npos) << rw.sql;
  EXPECT_NE(rw.sql.find("\n/* Clausula WHERE */\n"), std::string::npos) << rw.sql;
  EXPECT_NE(rw.sql.find("/*FILTRO*/"), std::string::npos) << rw.sql;
  EXPECT_NE(rw.sql.find("\n/* Clausula ORDER BY */\n"), std::string::npos) << rw.sql;
  EXPECT_NE(rw.sql.find("-- last"), std::string::npos) << rw.sql;
  EXPECT_LT(rw.sql.find("Clausula WHERE"), rw.sql.find("WHERE ("));
  EXPECT_EQ(prepareError(rw.sql), "") << rw.sql;
}

}  // namespace
}  // namespace nexor::db::dialect::testing
