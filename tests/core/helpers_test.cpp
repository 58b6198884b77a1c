// The global helpers: database look-ups on a small fixture, and the helpers without database.

#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "core/U_FuncoesGlobais.h"
#include "core_fixture.h"
#include "platform/db/error.h"
#include "platform/db/mem_dataset.h"
#include "platform/db/sqlite/sequences.h"

namespace core_testing {
namespace {

using nexor::db::Bind;
using nexor::db::DateTime;
using nexor::db::FieldType;
using nexor::db::Value;

// Fixture for the database look-ups: two companies (only company 1 has a line of business) and two
// entities. Entity 10 has every column filled, and entity 11 has NULL name, limit and date.
class HelpersTest : public nexor::test::EmCadaMotor<CoreTest> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    sincroniza();
    sql("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(:empresa); END;", {Bind{"EMPRESA", Value(1.0), FieldType::Float}});
    nativo(
        "INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, RAMO_ATIVIDADE) VALUES "
        "(1, 'Frigorífico São João Ltda', 'FRIG'), (2, 'Comercial', NULL)");
    // The helpers read any table: a fractional number and a date column beside the entity's own,
    // added where the helpers read.
    semeia();
    // noServidor picks the column types: NUMERIC and TIMESTAMP on the server engine, NUMBER and
    // DATE otherwise.
    nativo(std::string("ALTER TABLE NEXOR_VEN__ENTIDADE ADD COLUMN LIMITE ") +
           (noServidor() ? "NUMERIC(15,2)" : "NUMBER(15,2)"));
    nativo(std::string("ALTER TABLE NEXOR_VEN__ENTIDADE ADD COLUMN CADASTRO ") + (noServidor() ? "TIMESTAMP" : "DATE"));
    // Statements passed to sql() use the dotted NEXOR_VEN.ENTIDADE name, while nativo() ones use
    // the underscore table name, as throughout these tests.
    const char* entidade =
        "INSERT INTO NEXOR_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, ATIVA, LIMITE, CADASTRO) VALUES "
        "(:ID, :CODIGO, :NOME, :ATIVA, :LIMITE, :CADASTRO)";
    sql(entidade, {Bind{"ID", Value(10)}, Bind{"CODIGO", Value(100)}, Bind{"NOME", Value("Mercado Bom Preço")},
                   Bind{"ATIVA", Value(1)}, Bind{"LIMITE", Value(1500.5)},
                   Bind{"CADASTRO", Value(DateTime{45000}), FieldType::DateTime}});
    // Every NULL is bound with an explicit FieldType next to its empty Value.
    sql(entidade, {Bind{"ID", Value(11)}, Bind{"CODIGO", Value(101)}, Bind{"NOME", Value(), FieldType::Text},
                   Bind{"ATIVA", Value(0)}, Bind{"LIMITE", Value(), FieldType::Float},
                   Bind{"CADASTRO", Value(), FieldType::DateTime}});
  }
};

// Arguments in order: table, column read, key column, extra condition, key value. A row filtered
// out by the condition gives NULL, the same as a key with no row.
TEST_P(HelpersTest, BuscaValorFindsByKeyAndOptionalCondition) {
  EXPECT_EQ(BuscaValor("NEXOR_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "", 10), Value("Mercado Bom Preço"));
  EXPECT_EQ(BuscaValor("NEXOR_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "ATIVA = 1", 10), Value("Mercado Bom Preço"));
  EXPECT_TRUE(BuscaValor("NEXOR_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "ATIVA = 0", 10).isNull());
  EXPECT_TRUE(BuscaValor("NEXOR_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "", 99).isNull());
  // The value is bound: a quote in it is data, not SQL.
  EXPECT_TRUE(BuscaValor("NEXOR_VEN.ENTIDADE", "NOME", "NOME", "", "x' or '1'='1").isNull());
  // A date compares with a date column whatever its text form.
  EXPECT_EQ(BuscaValor("NEXOR_VEN.ENTIDADE", "ID_ENTIDADE", "CADASTRO", "", DateTime{45000}).toInteger(), 10);
}

// Column names are matched without regard to case ("nome" finds NOME). A number is held as text
// with a comma decimal ("1500,5") but typed Float, so asFloat gives 1500.5.
TEST_P(HelpersTest, BuscaRegistroGivesTextsTypedLikeTheColumns) {
  auto registro = BuscaRegistro("NEXOR_VEN.ENTIDADE", "NOME, LIMITE, CADASTRO", "ID_ENTIDADE", "", 10);
  ASSERT_TRUE(registro);
  EXPECT_EQ(registro->Count(), 3);
  EXPECT_EQ(registro->ParamByName("nome").asString(), "Mercado Bom Preço");
  EXPECT_EQ(registro->ParamByName("LIMITE").dataType(), FieldType::Float);
  EXPECT_EQ(registro->ParamByName("LIMITE").value(), Value("1500,5"));
  EXPECT_DOUBLE_EQ(registro->ParamByName("LIMITE").asFloat(), 1500.5);
  EXPECT_EQ(registro->ParamByName("CADASTRO").asDateTime(), DateTime{45000});

  // Entity 11 exists but its columns are NULL. The record is still returned and the NULL name
  // reads as "". A missing key gives nullptr, and an unknown parameter name throws.
  auto vazio = BuscaRegistro("NEXOR_VEN.ENTIDADE", "NOME, LIMITE", "ID_ENTIDADE", "", 11);
  ASSERT_TRUE(vazio);
  EXPECT_EQ(vazio->ParamByName("NOME").asString(), "");
  EXPECT_EQ(BuscaRegistro("NEXOR_VEN.ENTIDADE", "NOME", "ID_ENTIDADE", "", 99), nullptr);
  EXPECT_THROW(vazio->ParamByName("OUTRO"), nexor::db::Error);
}

// Codes 0 and -1 both mean every company. Names come back upper-cased with their accents kept. An
// unknown code, or a NULL line of business, gives an empty string.
TEST_P(HelpersTest, CompanyNameAndLineOfBusiness) {
  EXPECT_EQ(RetornaNomeEmpresa(0), "<Todas>");
  EXPECT_EQ(RetornaNomeEmpresa(-1), "<Todas>");
  EXPECT_EQ(RetornaNomeEmpresa(1), "FRIGORÍFICO SÃO JOÃO LTDA");
  EXPECT_EQ(RetornaNomeEmpresa(9), "");
  EXPECT_EQ(RetornaRamoAtividade(1), "FRIG");
  EXPECT_EQ(RetornaRamoAtividade(2), "");
  EXPECT_EQ(RetornaRamoAtividade(9), "");
}

TEST_P(HelpersTest, SessionCompanyUserAndServerDate) {
  EXPECT_EQ(RetornaEmpresa(), Value(1));
  EXPECT_EQ(RetornaUsuario(), "VENDAS");
  EXPECT_EQ(RetornaCodigoUsuario(), 42);
  // agora is the fixture's clock, which the server date must equal exactly.
  EXPECT_EQ(DataServidor(), agora);
  // Clearing the session company makes RetornaEmpresa return NULL rather than a stale value.
  conexao->session().company = Value();
  EXPECT_TRUE(RetornaEmpresa().isNull());
}

TEST_P(HelpersTest, ConfigurationColumnIsNullWhileTheTableIsEmpty) {
  // An empty configuration table gives NULL, not an error.
  EXPECT_TRUE(RetornaConfiguracao("CALCULO_FATURAMENTO").isNull());
  nativo("INSERT INTO NEXOR__CONFIG_NEXOR (GERAR_ROMANEIO_PEDIDO, CALCULO_FATURAMENTO) VALUES (1, 'PESO')");
  EXPECT_EQ(RetornaConfiguracao("CALCULO_FATURAMENTO"), Value("PESO"));
  EXPECT_EQ(RetornaConfiguracao("GERAR_ROMANEIO_PEDIDO").toInteger(), 1);
}

TEST_P(HelpersTest, ProximoSequencialDrawsNumbersAndNamesAMissingSequence) {
  // The server engine creates the sequence natively. On SQLite, which has no CREATE SEQUENCE, a
  // helper creates it.
  if (noServidor())
    nativo("CREATE SEQUENCE NEXOR_VEN.SQ_AVULSA START WITH 500");
  else
    nexor::db::sqlite::createSequence(*conexao, "NEXOR_VEN.SQ_AVULSA", 500);
  // Surrounding spaces in the name are ignored. The first draw gives the start value 500 and the
  // next gives 501.
  EXPECT_EQ(ProximoSequencial(" NEXOR_VEN.SQ_AVULSA "), 500);
  EXPECT_EQ(ProximoSequencial("NEXOR_VEN.SQ_AVULSA"), 501);
  try {
    ProximoSequencial(" NEXOR_VEN.SQ_NADA ");
    FAIL() << "no error";
  } catch (const nexor::db::Error& e) {
    // The error names the sequence without the spaces it was given.
    EXPECT_STREQ(e.what(), "Sequence NEXOR_VEN.SQ_NADA não existe!");
  }
}

TEST_P(HelpersTest, CategoryAndEntityStates) {
  nativo("INSERT INTO NEXOR_VEN__CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, ATIVA) VALUES (1, 1), (2, 0)");
  // Category 0 has no row yet counts as active.
  EXPECT_TRUE(CategoriaPedidoAtiva(0));
  EXPECT_TRUE(CategoriaPedidoAtiva(1));
  // An inactive category brings up an error box, and a missing one a warning. Both return false.
  respostas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Error, "Esta categoria está desativada!");
  EXPECT_FALSE(CategoriaPedidoAtiva(2));
  respostas.answer(nexor::ui::ModalResult::Ok, nexor::ui::MessageKind::Warning, "Categoria não cadastrada!");
  EXPECT_FALSE(CategoriaPedidoAtiva(3));
  EXPECT_EQ(respostas.messages().at(0).caption, "Atenção");
  // The recorded box carries the caption "Atenção" and the text prefixed with "Atenção! ".
  EXPECT_EQ(respostas.messages().at(0).text, "Atenção! Esta categoria está desativada!");

  // Returns the ATIVA column, and 0 for an entity with no row.
  EXPECT_EQ(EntidadeAtiva(10), 1);
  EXPECT_EQ(EntidadeAtiva(11), 0);
  EXPECT_EQ(EntidadeAtiva(99), 0);
}

TEST_P(HelpersTest, CompanyLogoOfTheSessionCompany) {
  // Before any logo is stored, the session company gives no image.
  EXPECT_EQ(RetornaLogotipoEmpresa(), nullptr);
  QImage logo(4, 3, QImage::Format_RGB32);
  logo.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // A 4x3 image is encoded to PNG in memory, stored as the blob, and read back with the same size.
  logo.save(&buffer, "PNG");
  sql("update nexor_fis.empresa set logotipo = :logo where codigo_empresa = 1",
      {Bind{"LOGO", Value(nexor::db::Blob(png.begin(), png.end())), FieldType::Blob}});
  auto lido = RetornaLogotipoEmpresa();
  ASSERT_TRUE(lido);
  EXPECT_EQ(lido->size(), QSize(4, 3));
  // No company, or no session at all: nothing, and no message.
  conexao->session().company = Value(2);
  EXPECT_EQ(RetornaLogotipoEmpresa(), nullptr);
  // With the database detached, the result is also nullptr, with no message box.
  DataModule_Library->Database1.detach();
  EXPECT_EQ(RetornaLogotipoEmpresa(), nullptr);
}

// Worked case: in "aaa", "aa" matches at index 0 and is replaced by "b". Scanning resumes at index
// 2, leaving "a", which gives "ba". Replacing "a" with "aa" gives "aaaa" without reprocessing the
// inserted text. Matching is case sensitive, and an empty pattern leaves the text unchanged.
TEST(SubstituiTexto, ReplacesLeftToRightWithoutRescanning) {
  struct Caso {
    const char *texto, *antigo, *novo, *resultado;
  };
  for (const Caso& c : {Caso{"aaa", "aa", "b", "ba"},
                        Caso{"/*FILTRO*/ x /*FILTRO*/", "/*FILTRO*/", " AND A = 1", " AND A = 1 x  AND A = 1"},
                        Caso{"abc", "B", "x", "abc"}, Caso{"aa", "a", "aa", "aaaa"}, Caso{"abc", "", "x", "abc"}})
    EXPECT_EQ(SubstituiTexto(c.texto, c.antigo, c.novo), c.resultado) << c.texto;
}

TEST(Arredondamento, CurrencyAndDecimalRounding) {
  struct Moeda {
    double valor;
    long long resultado;
  };
  // Boundary values for currency rounding, including negatives and values just under one half,
  // each with its expected whole result.
  for (const Moeda& c :
       {Moeda{2.4999, 2}, Moeda{2.5, 3}, Moeda{-2.7, -2}, Moeda{-2.5, -2}, Moeda{2.49995, 3}, Moeda{0, 0}})
    EXPECT_EQ(ArredondaMoeda(c.valor), c.resultado) << c.valor;
  struct Decimal {
    double valor;
    int casas;
    double resultado;
  };
  // Ties go to the even digit: 0.125 becomes 0.12 and 0.135 becomes 0.14, 2.5 becomes 2 and 3.5
  // becomes 4. Although 2.675 has no exact binary form, it still gives 2.68.
  for (const Decimal& c : {Decimal{0.125, 2, 0.12}, Decimal{0.135, 2, 0.14}, Decimal{2.5, 0, 2}, Decimal{3.5, 0, 4},
                           Decimal{2.675, 2, 2.68}, Decimal{1.23456, 4, 1.2346}})
    EXPECT_DOUBLE_EQ(Arredonda(c.valor, c.casas), c.resultado) << c.valor;
}

TEST(FuncoesSemBanco, DigitsFirstDayOfMonthAndIIf) {
  EXPECT_EQ(SomenteNumeros("12.345.678/0001-90"), "12345678000190");
  EXPECT_EQ(SomenteNumeros("sem"), "");
  // A leap-day timestamp with a time of day maps to day 1 of the same month at midnight.
  EXPECT_EQ(PrimeiroDiaMes(nexor::db::encodeDateTime({2024, 2, 29, 15, 45, 10, 0})), nexor::db::encodeDate(2024, 2, 1));
  EXPECT_EQ(IIf(1, "s", "n"), Value("s"));
  EXPECT_EQ(IIf(0, "s", "n"), Value("n"));
  // The condition may be a number or the text "True". A NULL condition throws.
  EXPECT_EQ(IIf("True", "s", "n"), Value("s"));
  EXPECT_THROW(IIf(Value(), "s", "n"), nexor::db::Error);
}

// Changes are found by comparing the text of each field's new and old values, so setting a field
// to its current value is not a change.
TEST(RegistroAlterado, ComparesTheTextsOfNewAndOldValues) {
  nexor::db::MemDataset d({{"NOME", FieldType::Text, 20}, {"VALOR", FieldType::Float}, {"FOTO", FieldType::Blob}});
  EXPECT_FALSE(RegistroAlterado(nullptr));
  EXPECT_FALSE(RegistroAlterado(&d));  // closed
  d.open();
  EXPECT_FALSE(RegistroAlterado(&d));  // no current record
  d.append();
  // A freshly appended record whose fields are all NULL does not count as changed.
  EXPECT_FALSE(RegistroAlterado(&d));  // inserting, every field NULL
  d.fieldByName("VALOR").setAsFloat(1.5);
  EXPECT_TRUE(RegistroAlterado(&d));
  d.post();
  EXPECT_FALSE(RegistroAlterado(&d));

  d.edit();
  d.fieldByName("VALOR").setAsFloat(1.5);
  EXPECT_FALSE(RegistroAlterado(&d)) << "set to the same value";
  d.fieldByName("NOME").setAsString("x");
  EXPECT_TRUE(RegistroAlterado(&d));
  d.cancel();
  d.edit();
  // A blob field is also compared, after cancel and a fresh edit.
  d.fieldByName("FOTO").setAsBlob({1, 2});
  EXPECT_TRUE(RegistroAlterado(&d));
}

TEST(HabilitaControles, LocksEditsAndButtonsInsideNestedContainers) {
  aplicacao();
  QWidget painel;
  auto* layout = new QVBoxLayout(&painel);
  auto* grupo = new QGroupBox("Grupo");
  auto* dentro = new QVBoxLayout(grupo);
  auto* edit = new QLineEdit;
  dentro->addWidget(edit);
  auto* botao = new QPushButton("OK");
  auto* combo = new QComboBox;
  combo->setEditable(true);
  layout->addWidget(grupo);
  layout->addWidget(botao);
  layout->addWidget(combo);

  // Disabling walks into nested containers. Line edits become read-only but stay enabled, so their
  // text can still be selected and copied. Buttons and combos are disabled, and the group box
  // itself is not.
  HabilitaControles(&painel, false);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(edit->isEnabled());
  EXPECT_FALSE(botao->isEnabled());
  EXPECT_TRUE(grupo->isEnabled()) << "the group box itself is left alone";
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_FALSE(combo->lineEdit()->isReadOnly()) << "a combo's own edit box is part of the combo";

  HabilitaControles(&painel, true);
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_TRUE(botao->isEnabled());
}

TEST(MarcadoresSQL, SearchStatementCriteriaAndSortEdits) {
  nexor::db::StringList sql;
  // The base query is wrapped in SELECT * FROM ( … ), followed by a WHERE marker line and an ORDER
  // BY marker line that carries the given ordering.
  MontaSQLPesquisa(sql, "select CODIGO, NOME from NEXOR_VEN.ENTIDADE", "ORDER BY NOME");
  EXPECT_EQ(sql.text(),
            "SELECT * FROM (\nselect CODIGO, NOME from NEXOR_VEN.ENTIDADE\n)\n/* Clausula WHERE */\n"
            "/* Clausula ORDER BY */\nORDER BY NOME\n");

  // Each call replaces whatever lies between the WHERE marker and the ORDER BY marker, so only the
  // last criterion remains.
  DefineCriterioSQL(sql, "WHERE NOME LIKE :NOME");
  DefineCriterioSQL(sql, "WHERE CODIGO = :CODIGO");  // replaces the earlier criterion
  EXPECT_EQ(sql.text(),
            "SELECT * FROM (\nselect CODIGO, NOME from NEXOR_VEN.ENTIDADE\n)\n/* Clausula WHERE */\n"
            "WHERE CODIGO = :CODIGO\n/* Clausula ORDER BY */\nORDER BY NOME\n");

  DefineOrdemSQL(sql, "ORDER BY CODIGO DESC");
  EXPECT_EQ(sql.text(),
            "SELECT * FROM (\nselect CODIGO, NOME from NEXOR_VEN.ENTIDADE\n)\n/* Clausula WHERE */\n"
            "WHERE CODIGO = :CODIGO\n/* Clausula ORDER BY */\nORDER BY CODIGO DESC\n");

  // A statement without markers gets both, the WHERE marker first.
  nexor::db::StringList simples;
  simples.add("select * from dual");
  // Neither marker is present, so DefineOrdemSQL appends the WHERE marker and then the ORDER BY
  // marker before adding the ordering.
  DefineOrdemSQL(simples, "ORDER BY 1");
  EXPECT_EQ(simples.text(), "select * from dual\n/* Clausula WHERE */\n/* Clausula ORDER BY */\nORDER BY 1\n");
  EXPECT_EQ(LinhaMarcador(simples, ClausulaOrderBy), 2);

  // The last line holding a marker counts.
  nexor::db::StringList dois;
  for (const char* l : {"x /* Clausula WHERE */", "y", "/* Clausula WHERE */ z"}) dois.add(l);
  EXPECT_EQ(LinhaMarcador(dois, ClausulaWhere), 2);
  EXPECT_EQ(LinhaMarcador(dois, "/* clausula where */"), -1);
}

TEST(SubstituiTextoSQL, FillsPlaceholdersInEveryLineAndClosesTheQuery) {
  nexor::db::Query q;
  q.sql().add("select * from nexor_ven.pedido where 1 = 1 /*FILTRO*/");
  q.sql().add("/*FILTRO_DATA*/ /*FILTRO*/");
  SubstituiTextoSQL(q, "/*FILTRO*/", " AND SITUACAO = :S");
  EXPECT_EQ(q.sql().text(),
            "select * from nexor_ven.pedido where 1 = 1  AND SITUACAO = :S\n/*FILTRO_DATA*/  AND SITUACAO = :S\n");
  // After the replacement, the new :S placeholder is registered as a parameter of the query.
  EXPECT_NE(q.findParam("S"), nullptr);
}

// Instantiates the database-backed helper tests once per engine.
NEXOR_ON_EACH_ENGINE(HelpersTest);

}  // namespace
}  // namespace core_testing
