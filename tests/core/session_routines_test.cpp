// The session and framework routines as the screens call them: through SQL and blocks.

#include "database/routines/session_routines.h"

#include "core_fixture.h"

namespace core_testing {
namespace {

using nexor::db::Value;

class SessionRoutinesTest : public nexor::test::EmCadaMotor<CoreTest> {
 protected:
  // The statements under test are the fixture's own: they go to the session under test at once.
  void SetUp() override {
    CoreTest::SetUp();
    semeia();
  }
  Value um(const std::string& select) { return sql(select).rows.at(0).at(0); }
};

TEST_P(SessionRoutinesTest, CompanyAndProhibitionsAreSessionStateUntilSet) {
  EXPECT_TRUE(um("select NEXOR.PKG_NEXOR.Get_Empresa EMPRESA from dual").isNull());
  // The base forms' permission statement: NULL prohibitions read as allowed.
  auto proibicoes =
      sql("SELECT NVL(nexor.pkg_nexor.get_NO_INSERT,0) NO_INSERT, NVL(nexor.pkg_nexor.get_NO_UPDATE,0) NO_UPDATE, "
          "NVL(nexor.pkg_nexor.get_NO_DELETE,0) NO_DELETE FROM DUAL");
  for (const Value& v : proibicoes.rows.at(0)) EXPECT_EQ(v.toInteger(), 0);

  sql("BEGIN NEXOR.PKG_NEXOR.SET_EMPRESA(3); NEXOR.PKG_NEXOR.SET_PERMISSOES(1, 0, 1); END;");
  EXPECT_EQ(um("select nexor.pkg_nexor.get_empresa from dual").toInteger(), 3);
  EXPECT_EQ(um("select nexor.pkg_nexor.get_no_insert from dual").toInteger(), 1);
  EXPECT_EQ(um("select nexor.pkg_nexor.get_no_update from dual").toInteger(), 0);
  EXPECT_EQ(um("select nexor.pkg_nexor.get_no_delete from dual").toInteger(), 1);
  // Package state is the session's: another connection has none of it.
  std::shared_ptr<nexor::db::Connection> outra =
      noServidor() ? outraConexao() : nexor::db::sqlite::openTrusted(":memory:", "VENDAS");
  EXPECT_TRUE(outra->execute("select nexor.pkg_nexor.get_empresa from dual").rows[0][0].isNull());
}

TEST_P(SessionRoutinesTest, NlsParametersAreTheInstallationsOnes) {
  conexao->session().nls["NLS_NUMERIC_CHARACTERS"] = ".,";
  sql(" BEGIN NEXOR.SET_NLS_PARAMETERS; END;");
  EXPECT_EQ(conexao->session().nls.at("NLS_NUMERIC_CHARACTERS"), ",.");
  EXPECT_EQ(conexao->session().nls.at("NLS_DATE_FORMAT"), "DD/MM/YYYY HH24:MI:SS");
}

TEST_P(SessionRoutinesTest, ErrorWordingComesFromTheTableOrTheApplicationErrorText) {
  struct Caso {
    std::string mensagem, wording;
  };
  for (const Caso& c : {
           Caso{"ORA-20001: Pedido sem itens\nORA-06512: at line 1", "Pedido sem itens"},
           Caso{"ORA-00001: unique constraint (NEXOR_VEN.PK_PEDIDO) violated", "Registro já cadastrado"},
           Caso{"ORA-02291: integrity constraint (X) violated - parent key not found\nORA-06512: at line 2",
                "ORA-02291: integrity constraint (X) violated - parent key not found"},
           Caso{"Erro sem código", "Erro sem código"},
       }) {
    auto r =
        sql("select nexor.pkg_erro.mensagem_erro(:1) mensagem from dual", {nexor::db::Bind{"1", Value(c.mensagem)}});
    EXPECT_EQ(r.rows.at(0).at(0), Value(c.wording)) << c.mensagem;
  }
}

NEXOR_ON_EACH_ENGINE(SessionRoutinesTest);

}  // namespace
}  // namespace core_testing
