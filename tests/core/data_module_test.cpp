// The session handover, DBSync's takeover of the host's session, and a connect of the data
// module's own.

#include <QFile>
#include <QLabel>

#include "core/U_FuncoesGlobais.h"
#include "core_fixture.h"
#include "platform/db/error.h"

namespace core_testing {
namespace {

using nexor::db::Bind;
using nexor::db::Value;

class DataModuleTest : public nexor::test::EmCadaMotor<CoreTest> {
 protected:
  // On the server the handover rows are the session's own: written in the session under test.
  void linha(const std::string& nome, const Value& valor, const Value& ordem) {
    semeia();
    sql("insert into nexor.nexor_session (name, c_value, n_value) values (:n, :v, :o)",
        {Bind{"N", Value(nome)}, Bind{"V", valor}, Bind{"O", ordem}});
  }
};

TEST_P(DataModuleTest, HandoverLinesFollowTheOrderColumnAndTheRowsAreDeleted) {
  linha("*BDE*USER NAME", "VENDAS", 3);
  linha("*BDE*PASSWORD", "segredo", 1);
  linha("*BDE*LANGUAGE", "2", 2);
  linha("*BDE*A*BDE*B", "x", 4);  // the prefix twice: both go
  linha("FIM*BDE*", "nao", 0);    // ends with the prefix only: not a handover row
  linha("OUTRO", "nao", 0);
  DataModule_Library->Database1.attach(conexao);

  EXPECT_EQ(LeParametrosSessaoBDE(), "PASSWORD=segredo\nLANGUAGE=2\nUSER NAME=VENDAS\nAB=x");
  EXPECT_EQ(sql("SELECT NAME FROM NEXOR.NEXOR_SESSION ORDER BY NAME").rows,
            (std::vector<std::vector<Value>>{{Value("FIM*BDE*")}, {Value("OUTRO")}}));
  EXPECT_EQ(LeParametrosSessaoBDE(), "");
}

TEST_P(DataModuleTest, DBSyncReplacesTheParametersAndSetsTheLanguage) {
  linha("*BDE*SERVER NAME", "nexor.db", 1);
  linha("*BDE*LANGUAGE", "2", 2);
  sincroniza();

  auto& banco = DataModule_Library->Database1;
  EXPECT_EQ(banco.params().text(), "SERVER NAME=nexor.db\nLANGUAGE=2\n");
  EXPECT_EQ(idioma(), 2);
  // Every query of "Data_Base" runs on the host's connection now.
  EXPECT_EQ(banco.handle().get(), conexao.get());
  EXPECT_EQ(RetornaUsuario(), "VENDAS");
}

TEST_P(DataModuleTest, HandoverLanguageSwitchesTheTranslatedForms) {
  QWidget form;
  auto* rotulo = new QLabel(&form);
  rotulo->setObjectName("L_Cliente");
  nexor::ui::Translation traducao(&form, "siLang_Teste");
  traducao.addText("L_Cliente", "Caption", {"Cliente", "Cliente (es)", "Customer"});
  EXPECT_EQ(rotulo->text(), "Cliente");

  linha("*BDE*LANGUAGE", "3", 1);
  sincroniza();
  EXPECT_EQ(rotulo->text(), "Customer");
}

TEST_P(DataModuleTest, LocaliserFileBesideTheProgramIsLoadedAtCreation) {
  LibExit();
  nexor::ui::Localizer::instance().reset();
  const QString arquivo = QString::fromStdString(TDataModule_Library::ArquivoLocalizador());
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Portuguese]\nsFilter=Filtro\n");
  }
  IniciaBiblioteca();
  EXPECT_TRUE(DataModule_Library->cxLocalizer.active());
  EXPECT_EQ(DataModule_Library->cxLocalizer.text("sFilter", "Filter"), "Filtro");
  QFile::remove(arquivo);
  nexor::ui::Localizer::instance().reset();

  LibExit();
  IniciaBiblioteca();
  EXPECT_FALSE(DataModule_Library->cxLocalizer.active());
}

TEST_P(DataModuleTest, LanguageIsOneUnlessTheParameterIsAnInteger) {
  struct Caso {
    std::optional<std::string> valor;
    int idioma;
  };
  for (const Caso& c : {Caso{"3", 3}, Caso{" 2 ", 2}, Caso{"02", 2}, Caso{"dois", 1}, Caso{"2.5", 1}, Caso{"", 1},
                        Caso{std::nullopt, 1}}) {
    nexor::db::StringList p;
    p.add("USER NAME=X");
    if (c.valor) p.add("LANGUAGE=" + *c.valor);
    EXPECT_EQ(IdiomaParametros(p), c.idioma) << c.valor.value_or("(missing)");
  }
}

TEST_P(DataModuleTest, DBSyncWithoutRowsEmptiesTheDesignTimeParametersOnlyTheFirstTime) {
  sincroniza();
  EXPECT_EQ(DataModule_Library->Database1.params().count(), 0);
  EXPECT_EQ(idioma(), 1);

  linha("*BDE*USER NAME", "VENDAS", 1);
  linha("*BDE*LANGUAGE", "3", 2);
  sincroniza();
  // A repeated DBSync without fresh rows keeps what the host handed over before.
  sincroniza();
  EXPECT_EQ(DataModule_Library->Database1.params().value("USER NAME"), "VENDAS");
  EXPECT_EQ(idioma(), 3);
}

TEST_P(DataModuleTest, FailingHandoverReadLeavesTheSessionOnTheHostWithItsParameters) {
  semeia();
  nativo("DROP TABLE NEXOR__NEXOR_SESSION");
  const std::string antes = DataModule_Library->Database1.params().text();
  EXPECT_THROW(sincroniza(), nexor::db::Error);
  EXPECT_EQ(DataModule_Library->Database1.handle().get(), conexao.get());
  EXPECT_EQ(DataModule_Library->Database1.params().text(), antes);
}

TEST_P(DataModuleTest, DesignTimeParametersHoldTheDriverSettingsAndCompanyOne) {
  const auto& p = DataModule_Library->Database1.params();
  EXPECT_EQ(p.value("DEFAULT COMPANY"), "1");
  EXPECT_EQ(p.value("SQLPASSTHRU MODE"), "SHARED AUTOCOMMIT");
  EXPECT_TRUE(p.hasName("SERVER NAME"));
  EXPECT_TRUE(p.hasName("PASSWORD"));
  EXPECT_EQ(DataModule_Library->Database1.databaseName(), "Data_Base");
}

// A connect of the data module's own runs the role, NLS and company statements.
class OwnConnectTest : public CoreTest {
 protected:
  void conecta(const std::string& empresa) {
    auto& banco = DataModule_Library->Database1;
    banco.setConnectionFactory(
        [](const nexor::db::ConnectParams& p) { return nexor::db::sqlite::openTrusted(":memory:", p.user); });
    banco.params().setText("USER NAME=VENDAS\n" + empresa);
    banco.open();
  }
};

TEST_F(OwnConnectTest, CompanyIsOneWithoutTheParameter) {
  conecta("");
  EXPECT_EQ(RetornaEmpresa(), Value(1));
  EXPECT_EQ(DataModule_Library->Database1.connection().session().nls.at("NLS_NUMERIC_CHARACTERS"), ",.");
}

TEST_F(OwnConnectTest, CompanyComesFromTheParameter) {
  struct Caso {
    std::string linha;
    Value empresa;
  };
  for (const Caso& c : {Caso{"DEFAULT COMPANY=7", 7}, Caso{"DEFAULT COMPANY=7,0", 7}, Caso{"DEFAULT COMPANY=x", 1}}) {
    DataModule_Library->Database1.close();
    conecta(c.linha);
    EXPECT_EQ(RetornaEmpresa(), c.empresa) << c.linha;
  }
}

TEST_F(OwnConnectTest, SetEmpresaChangesTheSessionCompany) {
  conecta("");
  DataModule_Library->SetEmpresa(12);
  EXPECT_EQ(RetornaEmpresa(), Value(12));
}

NEXOR_ON_EACH_ENGINE(DataModuleTest);

}  // namespace
}  // namespace core_testing
