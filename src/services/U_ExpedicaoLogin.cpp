#include "services/U_ExpedicaoLogin.h"

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_ConexaoLogin.h"
#include "framework/U_Login_Confirmacao.h"
#include "platform/db/query.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/messages.h"
#include "services/U_ExpedicaoLoginSQL.h"

TF_ExpedicaoLogin* F_ExpedicaoLogin = nullptr;

namespace {

bool possuiDireitoLiberacao(const std::string& usuario) {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_DireitoLiberacao);
  q.paramByName("USUARIO").setAsString(usuario);
  q.open();
  return !q.isEmpty() && !q.field(0).isNull() && q.field(0).asFloat() == 1;
}

}  // namespace

TF_ExpedicaoLogin::TF_ExpedicaoLogin(QWidget* parent)
    : TFilter(parent, "F_ExpedicaoLogin"), Database_Login("Database_Login") {
  setWindowTitle("Login");
  Database_Login.setSessionName("Default");
  QWidget* corpo = nexor::ui::panel(this, "Panel1");
  const TCamposLogin campos = MontaCamposLogin(corpo, "&Usuário", "&Senha");
  Label3 = campos.Label3;
  Label1 = campos.Label1;
  Usuario = campos.Usuario;
  Label2 = campos.Label2;
  Senha = campos.Senha;
  Label1->setBuddy(Usuario);
  Label2->setBuddy(Senha);

  nexor::ui::events(Usuario).setOnExit([this](QObject* s) { UsuarioExit(s); });
  nexor::ui::events(Senha).setOnExit([this](QObject* s) { SenhaExit(s); });
  onShow = [this](QObject* s) { FormShow(s); };
}

TF_ExpedicaoLogin::~TF_ExpedicaoLogin() { Database_Login.close(); }

void TF_ExpedicaoLogin::FormShow(QObject*) {
  Conectou = false;
  Usuario->setText(QString::fromStdString(RetornaUsuario()));
  setActiveControl(Senha);
}

void TF_ExpedicaoLogin::UsuarioExit(QObject*) { Usuario->setText(Usuario->text().toUpper()); }

void TF_ExpedicaoLogin::SenhaExit(QObject*) {
  if (!Senha->text().isEmpty()) B_OK->click();
}

void TF_ExpedicaoLogin::FormKeyPress(QObject* Sender, QChar& Key) {
  if (Key == QChar(27)) {
    Key = QChar();
    B_CancelaClick(Sender);
    return;
  }
  TFilter::FormKeyPress(Sender, Key);
}

bool TF_ExpedicaoLogin::confirma() {
  const std::string usuario = Usuario->text().trimmed().toUpper().toStdString();
  std::string senha = Senha->text().toStdString();
  Senha->clear();

  const TResultadoLogin login = ConectaLogin(Database_Login, usuario, senha);
  if (!login.conectou) {
    nexor::ui::messageDlg(login.senhaErrada ? std::string(MSG_SenhaUsuario) : MSG_FalhaConexaoLogin + login.falha,
                          nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    return false;
  }
  const int codigo = static_cast<int>(Database_Login.connection().session().uid);
  Database_Login.close();
  // The password proves who typed it; that person must hold the right, not the session's user.
  if (!possuiDireitoLiberacao(usuario)) {
    nexor::ui::messageDlg(MSG_SemDireitoConfirmacao, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    return false;
  }
  Current_User = usuario;
  Codigo_User = codigo;
  return true;
}

void TF_ExpedicaoLogin::B_OKClick(QObject*) {
  Conectou = false;
  Current_User.clear();
  Codigo_User = 0;
  Conectou = confirma();
  setModalResult(Conectou ? nexor::ui::ModalResult::Ok : nexor::ui::ModalResult::Cancel);
  if (!isModal()) close();
}

void TF_ExpedicaoLogin::B_CancelaClick(QObject*) {
  Conectou = false;
  setModalResult(nexor::ui::ModalResult::Cancel);
  if (!isModal()) close();
}
