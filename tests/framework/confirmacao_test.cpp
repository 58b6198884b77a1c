// The confirmation dialogs: the supervisor's login proved against the credential store and the
// confirming right, the password kept nowhere; the reason dialog that wants a reason.

#include <QApplication>
#include <random>

#include "base_forms_fixture.h"
#include "database/postgres/server_accounts.h"
#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"
#include "platform/db/error.h"

namespace framework_testing {
namespace {

using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Lower-cases through QString, used to type a user name in lower case.
std::string minusculas(const std::string& s) { return QString::fromStdString(s).toLower().toStdString(); }

class LoginConfirmacaoTest : public nexor::test::EmCadaMotor<BibliotecaTest> {
 protected:
  // Passing true gives BibliotecaTest a file database, so the dialog's own login connection
  // reaches the same data.
  LoginConfirmacaoTest() : EmCadaMotor(true) {}
  void SetUp() override {
    BibliotecaTest::SetUp();
    if (IsSkipped()) return;
    // On the server the accounts are roles, which belong to the whole server: named per test, so
    // that cases running at once never share one.
    if (noServidor()) {
      // The suffix is a random number from 0 to 999999, appended to all three account names.
      const std::string sufixo = "_" + std::to_string(std::random_device()() % 1000000);
      super += sufixo;
      chefe += sufixo;
      vendas += sufixo;
    }
    // SUPER gets an employee row allowing PERMITE_CLIENTE_DEV_ROMANEIO, CHEFE one allowing
    // LIBERA_PEDIDO_SEM_SINTEGRA, and VENDAS gets no employee row.
    criaConta(super, "Senha#Forte9", 7);
    criaConta(chefe, "chefe123", 8);
    criaConta(vendas, "vendas", 42);
    nativo(
        "INSERT INTO NEXOR_RH__FUNCIONARIO (USERNAME, PERMITE_CLIENTE_DEV_ROMANEIO, LIBERA_PEDIDO_SEM_SINTEGRA) "
        "VALUES ('" +
        super + "', 1, 0), ('" + chefe + "', 0, 1)");
  }
  void TearDown() override {
    // The base teardown runs first. Then each recorded role is dropped through a new admin
    // connection.
    BibliotecaTest::TearDown();
    if (funcoes_.empty()) return;
    auto admin = nexor::db::postgres::PostgresConnection::open(server_test::serverAddress());
    for (const std::string& f : funcoes_) admin->executeNative("DROP ROLE IF EXISTS " + f);
  }

  // An account that logs in with `senha`: the credential store's on a file, a role on the server.
  void criaConta(const std::string& usuario, const std::string& senha, int uid) {
    if (!noServidor()) {
      // Lowers the hashing cost the credential store uses before the account's password is stored.
      nexor::db::sqlite::setPasswordHashCost(nexor::db::sqlite::PasswordHashCost::Minimal);
      nexor::db::sqlite::createUser(*semente, usuario, senha, uid);
      return;
    }
    // The owner connection is opened and given the application rights once, before the first role
    // is created. Later accounts reuse it.
    if (!dono_) {
      dono_ = std::dynamic_pointer_cast<nexor::db::postgres::PostgresConnection>(outraConexao());
      nexor::database::postgres::grantApplicationRights(*dono_);
    }
    nexor::database::postgres::createServerUser(*dono_, usuario, senha);
    // Recorded in lower case, as the DROP ROLE in TearDown uses it.
    funcoes_.push_back(QString::fromStdString(usuario).toLower().toStdString());
  }

  std::string super = "SUPER", chefe = "CHEFE", vendas = "VENDAS";

  // Shows the dialog, types and presses OK for each attempt, expecting the error `mensagens` in
  // order, and returns it closed.
  struct Tentativa {
    std::string usuario, senha;
  };
  // The modal script types each attempt, clicks OK, and checks that the password field was emptied
  // and the login parameters hold no PASSWORD. It then cancels if asked. One expected error
  // message is queued per entry of mensagens, in order, and the dialog is returned after
  // showModal.
  std::unique_ptr<TF_Login_Confirmacao> confirma(const std::string& direito, const std::vector<Tentativa>& tentativas,
                                                 const std::vector<const char*>& mensagens = {}, bool cancela = false) {
    auto dialogo = std::make_unique<TF_Login_Confirmacao>(nullptr, direito);
    respostas.modal("F_Login_Confirmacao", [&](QWidget&) {
      for (const Tentativa& t : tentativas) {
        dialogo->Usuario->setText(QString::fromStdString(t.usuario));
        dialogo->Senha->setText(QString::fromStdString(t.senha));
        dialogo->B_OK->click();
        EXPECT_TRUE(dialogo->Senha->text().isEmpty());
        EXPECT_FALSE(dialogo->Database_Login.params().hasName("PASSWORD"));
      }
      if (cancela) dialogo->B_Cancela->click();
      return ModalResult::Cancel;
    });
    for (const char* m : mensagens) respostas.answer(ModalResult::Ok, MessageKind::Error, m);
    dialogo->showModal();
    return dialogo;
  }

 private:
  std::shared_ptr<nexor::db::postgres::PostgresConnection> dono_;
  std::vector<std::string> funcoes_;
};

TEST_P(LoginConfirmacaoTest, OpensWithTheSessionUserAndAMaskedPassword) {
  TF_Login_Confirmacao dialogo(nullptr, DireitoClienteDevRomaneio);
  respostas.modal("F_Login_Confirmacao", [&](QWidget&) {
    EXPECT_EQ(dialogo.Usuario->text().toStdString(), "VENDAS");
    EXPECT_EQ(dialogo.Senha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialogo.windowTitle().toStdString(), "Login");
    // The box says what the login confirms.
    EXPECT_TRUE(dialogo.lblMotivo->isVisible());
    EXPECT_EQ(dialogo.lblMotivo->text().toStdString(), MSG_MotivoClienteDevRomaneio);
    return ModalResult::Cancel;
  });
  dialogo.showModal();
  EXPECT_FALSE(dialogo.conectou);
  EXPECT_EQ(TF_Login_Confirmacao(nullptr, DireitoPedidoSemSintegra).lblMotivo->text().toStdString(),
            MSG_MotivoPedidoSemSintegra);
}

// The password is compared case-sensitively, but the user name is not. A wrong password and an
// unknown user get the same MSG_SenhaUsuario. SUPER has no PedidoSemSintegra right and VENDAS no
// employee row, so both get MSG_SemDireitoConfirmacao.
TEST_P(LoginConfirmacaoTest, AcceptsOnlyRightCredentialsOfAUserWithTheRight) {
  struct Caso {
    const char* nome;
    const char* direito;
    Tentativa tentativa;
    const char* mensagem;  // nullptr: accepted
  };
  const Caso casos[] = {
      {"supervisor with the right", DireitoClienteDevRomaneio, {super, "Senha#Forte9"}, nullptr},
      {"user typed in lower case", DireitoClienteDevRomaneio, {minusculas(super), "Senha#Forte9"}, nullptr},
      {"other right, other supervisor", DireitoPedidoSemSintegra, {chefe, "chefe123"}, nullptr},
      {"wrong password", DireitoClienteDevRomaneio, {super, "senha#forte9"}, MSG_SenhaUsuario},
      {"unknown user", DireitoClienteDevRomaneio, {"NINGUEM", "x"}, MSG_SenhaUsuario},
      {"valid account without the right", DireitoPedidoSemSintegra, {super, "Senha#Forte9"}, MSG_SemDireitoConfirmacao},
      {"valid account without an employee row",
       DireitoClienteDevRomaneio,
       {vendas, "vendas"},
       MSG_SemDireitoConfirmacao},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<const char*> mensagens;
    if (c.mensagem) mensagens.push_back(c.mensagem);
    auto dialogo = confirma(c.direito, {c.tentativa}, mensagens);
    // On success current_user is the typed name in upper case. On failure it is empty and conectou
    // is false.
    EXPECT_EQ(dialogo->conectou, c.mensagem == nullptr);
    EXPECT_EQ(dialogo->current_user,
              c.mensagem ? "" : QString::fromStdString(c.tentativa.usuario).toUpper().toStdString());
    EXPECT_FALSE(dialogo->Database_Login.connected()) << "the confirming connection closes with the dialog";
    // done() checks that every queued answer was used.
    EXPECT_TRUE(respostas.done());
  }
}

// The first, wrong attempt leaves the dialog open, and the second, right one is accepted. SUPER's
// flag then reads as allowed.
TEST_P(LoginConfirmacaoTest, AWrongPasswordLeavesTheDialogOpenForAnotherTry) {
  auto dialogo = confirma(DireitoClienteDevRomaneio, {{super, "errada"}, {super, "Senha#Forte9"}}, {MSG_SenhaUsuario});
  EXPECT_TRUE(dialogo->conectou);
  EXPECT_EQ(dialogo->current_user, super);
  EXPECT_TRUE(dialogo->permiteClienteDevRomaneio());
}

// The connection factory throws before any credential check. The dialog reports the database
// error's own text instead of MSG_SenhaUsuario, and no message shown contains the typed password.
TEST_P(LoginConfirmacaoTest, ConnectionFailureIsNotReportedAsAWrongPassword) {
  TF_Login_Confirmacao dialogo(nullptr, DireitoClienteDevRomaneio);
  dialogo.Database_Login.setConnectionFactory(
      [](const nexor::db::ConnectParams&) -> std::shared_ptr<nexor::db::Connection> {
        throw nexor::db::Error(12541, "ORA-12541: TNS:no listener");
      });
  respostas.modal("F_Login_Confirmacao", [&](QWidget&) {
    dialogo.Senha->setText("Senha#Forte9");
    dialogo.B_OK->click();
    return ModalResult::Cancel;
  });
  respostas.answer(ModalResult::Ok, MessageKind::Error, "ORA-12541: TNS:no listener");
  dialogo.showModal();
  EXPECT_FALSE(dialogo.conectou);
  ASSERT_FALSE(respostas.asked().empty());
  for (const auto& q : respostas.messages()) EXPECT_EQ(q.text.find("Senha#Forte9"), std::string::npos);
}

// With no attempts and a click on Cancel, nothing is confirmed and the dialog closes.
TEST_P(LoginConfirmacaoTest, CancelConfirmsNothing) {
  auto dialogo = confirma(DireitoClienteDevRomaneio, {}, {}, true);
  EXPECT_FALSE(dialogo->conectou);
  EXPECT_FALSE(dialogo->isVisible());
}

// permiteClienteDevRomaneio reads the flag of whatever name is in Usuario: CHEFE in lower case
// gives 0, SUPER gives 1, and an unknown user gives false. A right named USERNAME is refused with
// invalid_argument at construction.
TEST_P(LoginConfirmacaoTest, RightOfManifestReleaseIsReadForTheTypedUser) {
  TF_Login_Confirmacao dialogo(nullptr, DireitoPedidoSemSintegra);
  dialogo.Usuario->setText(QString::fromStdString(minusculas(chefe)));
  EXPECT_FALSE(dialogo.permiteClienteDevRomaneio());
  dialogo.Usuario->setText(QString::fromStdString(super));
  EXPECT_TRUE(dialogo.permiteClienteDevRomaneio());
  dialogo.Usuario->setText("NINGUEM");
  EXPECT_FALSE(dialogo.permiteClienteDevRomaneio());
  EXPECT_THROW(TF_Login_Confirmacao(nullptr, "USERNAME"), std::invalid_argument);
}

NEXOR_ON_EACH_ENGINE(LoginConfirmacaoTest);

class MotivoSintegraTest : public AplicacaoTest {
 protected:
  // Any unexpected or unanswered dialog becomes a test failure.
  nexor::ui::ScriptedAnswerer respostas{[](const std::string& falha) { ADD_FAILURE() << falha; }};
};

TEST_F(MotivoSintegraTest, OkWantsAReason) {
  struct Caso {
    const char* motivo;
    bool cancela;
    bool ok;
  };
  // An empty or whitespace-only reason makes OK warn with MSG_InformeMotivo and keep the dialog
  // open. A real reason with OK sets ok, while SpeedButton1 leaves ok false even with a reason.
  for (Caso c : {Caso{"", false, false}, Caso{"   \n ", false, false}, Caso{"Cliente com cadastro em dia", false, true},
                 Caso{"Cliente com cadastro em dia", true, false}}) {
    SCOPED_TRACE(c.motivo);
    TF_MotivoSintegra dialogo;
    // Trimming makes a reason of only spaces and newlines count as empty.
    const bool vazio = QString(c.motivo).trimmed().isEmpty();
    respostas.modal("F_MotivoSintegra", [&](QWidget&) {
      dialogo.Memo1->setPlainText(c.motivo);
      if (c.cancela) {
        dialogo.SpeedButton1->click();
      } else {
        dialogo.B_Sair->click();
        EXPECT_EQ(dialogo.isVisible(), vazio) << "an empty reason keeps the dialog open";
      }
      return ModalResult::Cancel;
    });
    // The warning is queued only for empty reasons, so done() fails if it is missing or extra.
    if (vazio) respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_InformeMotivo);
    dialogo.showModal();
    EXPECT_EQ(dialogo.ok, c.ok);
    EXPECT_TRUE(respostas.done());
  }
}

}  // namespace
}  // namespace framework_testing
