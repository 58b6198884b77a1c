#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "platform/db/sql_params.h"
#include "platform/db/sqlite/catalog.h"
#include "platform/db/sqlite/object_names.h"

using namespace nexor::db;
using namespace nexor::db::sqlite;
using namespace engine_test;

class EngineCatalog : public EngineTest {};
class EngineNames : public EngineTest {};

TEST_F(EngineNames, OracleNamesMapToOneTablePerObject) {
  struct Case {
    const char* oracle;
    const char* mapped;
    const char* schema;
  };
  const Case cases[] = {
      {"Nexor_Ven.Pedido", "NEXOR_VEN__PEDIDO", "NEXOR_VEN"},
      {"NEXOR_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL", "NEXOR_MAT__PKG_SALDO_ESTOQUE__PPL_SALDO_DISPONIVEL",
       "NEXOR_MAT"},
      {"dual", "DUAL", "SYS"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(mappedName(k.oracle), k.mapped);
    EXPECT_EQ(schemaOfMapped(k.mapped), k.schema);
    EXPECT_TRUE(sameName(oracleName(k.mapped), k.oracle));
  }
  EXPECT_TRUE(isPublicSynonym("Dba_Jobs"));
  EXPECT_FALSE(isPublicSynonym("PEDIDO"));
}

TEST_F(EngineCatalog, DescribesColumnsConstraintsAndViews) {
  auto c = openTrusted(":memory:", "tester");
  c->execute(
      "CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10) NOT NULL, VALOR NUMBER(15,2) DEFAULT 0, "
      "OBS VARCHAR2(40), EMISSAO DATE DEFAULT (ora_sysdate()), "
      "CODIGO_CLIENTE NUMBER(10) CONSTRAINT FK_PEDIDO_CLIENTE REFERENCES NEXOR_FIN__CLIENTE (CODIGO), "
      "CONSTRAINT PK_PEDIDO PRIMARY KEY (SEQUENCIAL_PEDIDO), CONSTRAINT UK_PEDIDO UNIQUE (OBS, EMISSAO))");
  c->execute("CREATE VIEW NEXOR_VEN__V_PEDIDO AS SELECT SEQUENCIAL_PEDIDO, OBS FROM NEXOR_VEN__PEDIDO");
  const Catalog& catalog = sqliteOf(c)->catalog();

  const CatalogObject* pedido = catalog.find("nexor_ven.pedido");
  ASSERT_NE(pedido, nullptr);
  EXPECT_EQ(pedido, catalog.find("NEXOR_VEN__PEDIDO"));
  EXPECT_EQ(pedido->name, "NEXOR_VEN.PEDIDO");
  EXPECT_EQ(pedido->kind, ObjectKind::Table);
  ASSERT_EQ(pedido->columns.size(), 5u);
  const CatalogColumn* valor = pedido->column("valor");
  ASSERT_NE(valor, nullptr);
  EXPECT_EQ(valor->declaredType, "NUMBER(15,2)");
  EXPECT_EQ(valor->type, FieldType::Float);
  EXPECT_EQ(valor->precision, 15);
  EXPECT_EQ(valor->scale, 2);
  EXPECT_EQ(valor->defaultSql, "0");
  EXPECT_EQ(pedido->column("OBS")->size, 40);
  EXPECT_EQ(pedido->column("EMISSAO")->type, FieldType::DateTime);
  EXPECT_TRUE(pedido->columns[0].notNull);
  EXPECT_EQ(pedido->columns[0].primaryKeyPosition, 1);

  ASSERT_EQ(pedido->constraints.size(), 3u);
  EXPECT_EQ(pedido->constraints[0].name, "FK_PEDIDO_CLIENTE");
  EXPECT_EQ(pedido->constraints[0].kind, ConstraintKind::ForeignKey);
  EXPECT_EQ(pedido->constraints[0].referencedTable, "NEXOR_FIN__CLIENTE");
  EXPECT_EQ(pedido->constraints[1].name, "PK_PEDIDO");
  EXPECT_EQ(pedido->constraints[2].columns, (std::vector<std::string>{"OBS", "EMISSAO"}));

  const CatalogObject* view = catalog.find("NEXOR_VEN.V_PEDIDO");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->kind, ObjectKind::View);
  EXPECT_EQ(view->column("OBS")->type, FieldType::Text);
  EXPECT_EQ(catalog.find("NEXOR_VEN.NADA"), nullptr);
  EXPECT_NE(catalog.find("DUAL"), nullptr);
}

TEST_F(EngineCatalog, SeesSchemaChangesAndSequences) {
  auto c = openTrusted(":memory:", "tester");
  auto sqlite = sqliteOf(c);
  EXPECT_EQ(sqlite->catalog().find("NEXOR.T"), nullptr);
  c->execute("CREATE TABLE NEXOR__T (A NUMBER)");
  ASSERT_NE(sqlite->catalog().find("NEXOR.T"), nullptr);
  c->execute("ALTER TABLE NEXOR__T ADD COLUMN B VARCHAR2(3)");
  EXPECT_EQ(sqlite->catalog().find("NEXOR.T")->columns.size(), 2u);

  EXPECT_FALSE(sqlite->catalog().hasSequence("NEXOR.SQ_T"));
  c->execute("INSERT INTO SYS__SEQUENCES (NAME, LAST_NUMBER) VALUES ('NEXOR.SQ_T', 1)");
  EXPECT_TRUE(sqlite->catalog().hasSequence("nexor.sq_t"));
}
