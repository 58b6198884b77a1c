/*
 * Asks for a second user's login and checks that this user holds one confirming right. The
 * constructor accepts only the two known rights, builds the widgets and wires keys and menu items
 * to the handlers. B_OKClick normalises the user name and clears the password field. It then
 * connects Database_Login with the typed credentials and looks up the right on the main
 * connection. conectou and current_user are set only when both steps pass; every cancel path
 * leaves conectou false.
 */
#include "framework/U_Login_Confirmacao.h"

#include <stdexcept>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/U_ConexaoLogin.h"
#include "framework/U_Login_ConfirmacaoSQL.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/messages.h"

// Global dialog pointer; it starts null.
TF_Login_Confirmacao* F_Login_Confirmacao = nullptr;

TF_Login_Confirmacao::TF_Login_Confirmacao(QWidget* parent, const std::string& Direito)
    : TFilter(parent, "F_Login_Confirmacao"), Query1(Data_Base()), Database_Login("Database_Senha"), direito_(Direito) {
  // Any other right throws before a widget is built, so MotivoConfirmacao never returns empty for
  // a constructed dialog.
  if (direito_ != DireitoClienteDevRomaneio && direito_ != DireitoPedidoSemSintegra)
    throw std::invalid_argument("TF_Login_Confirmacao: unknown confirming right " + direito_);
  setWindowTitle("Login");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Database_Login.setSessionName("Default");
  Query1.setName("Query1");
  // Query1 is reopened on each show and each OK press.
  Query1.sql().add(SQL_Probe);

  QWidget* corpo = nexor::ui::panel(this, "Panel1");
  // A login popping up after a question must say what it confirms.
  lblMotivo = nexor::ui::label(corpo, "lblMotivo", QString::fromUtf8(MotivoConfirmacao(direito_)));
  lblMotivo->setStyleSheet("font-weight: bold");
  lblMotivo->setWordWrap(true);
  Image1 = nexor::ui::label(corpo, "Image1", {});
  const TCamposLogin campos = MontaCamposLogin(corpo, "Usuário", "Senha");
  Label3 = campos.Label3;
  Label1 = campos.Label1;
  Usuario = campos.Usuario;
  Label2 = campos.Label2;
  Senha = campos.Senha;

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Ok1 = nexor::ui::menuItem(PopupMenu1, "Ok1", "Ok", "Return");
  Cancel1 = nexor::ui::menuItem(PopupMenu1, "Cancel1", "Cancel", "Esc");
  AssociaMenu(this, PopupMenu1);
  // The Return item goes through the OK button's click, the same path as the button; Esc goes
  // through BitBtn2Click to B_CancelaClick.
  Ok1->onClick = [this](QObject*) { B_OK->click(); };
  Cancel1->onClick = [this](QObject* s) { BitBtn2Click(s); };

  nexor::ui::events(Usuario).setOnExit([this](QObject* s) { UsuarioExit(s); });
  nexor::ui::events(Usuario).onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) {
    UsuarioKeyDown(s, k, m);
  };
  nexor::ui::events(Senha).onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { SenhaKeyDown(s, k, m); };
  onShow = [this](QObject* s) { FormShow(s); };
  onActivate = [this](QObject* s) { FormActivate(s); };
  onClose = [this](QObject* s, nexor::ui::CloseAction& a) { FormClose(s, a); };
}

const char* MotivoConfirmacao(const std::string& Direito) {
  if (Direito == DireitoClienteDevRomaneio) return MSG_MotivoClienteDevRomaneio;
  if (Direito == DireitoPedidoSemSintegra) return MSG_MotivoPedidoSemSintegra;
  return "";
}

// The login connection is closed here as well as in FormClose.
TF_Login_Confirmacao::~TF_Login_Confirmacao() { Database_Login.close(); }

// Trimmed and upper-cased, the form used both for the login and for the rights lookup.
std::string TF_Login_Confirmacao::usuarioDigitado() const { return Usuario->text().trimmed().toUpper().toStdString(); }

void TF_Login_Confirmacao::FormShow(QObject* Sender) {
  Query1.close();
  Query1.open();
  // The dialog is activated as it shows; later activations (after a message box) keep what the
  // user typed.
  preenchido_ = false;
  FormActivate(Sender);
}

void TF_Login_Confirmacao::FormActivate(QObject*) {
  // Fills the user name from RetornaUsuario only on the first activation after FormShow resets the
  // flag.
  if (preenchido_) return;
  preenchido_ = true;
  Usuario->setText(QString::fromStdString(RetornaUsuario()));
}

void TF_Login_Confirmacao::FormClose(QObject*, nexor::ui::CloseAction&) { Database_Login.close(); }

void TF_Login_Confirmacao::FormKeyPress(QObject*, QChar&) {}

void TF_Login_Confirmacao::UsuarioExit(QObject*) { Usuario->setText(QString::fromStdString(usuarioDigitado())); }

void TF_Login_Confirmacao::UsuarioKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_Escape) {
    // Setting Key to 0 consumes the key so the edit does not handle it further.
    Key = 0;
    B_CancelaClick(Sender);
  }
}

void TF_Login_Confirmacao::SenhaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers) {
  if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
    Key = 0;
    B_OK->click();
  } else if (Key == Qt::Key_Escape) {
    Key = 0;
    B_CancelaClick(Sender);
  }
}

void TF_Login_Confirmacao::B_OKClick(QObject*) {
  // Reset first so every early return leaves the dialog unconfirmed.
  conectou = false;
  Query1.close();
  Query1.open();
  const std::string usuario = usuarioDigitado();
  Usuario->setText(QString::fromStdString(usuario));
  std::string senha = Senha->text().toStdString();
  // The field is emptied before connecting, whatever the outcome; only the local copy reaches
  // ConectaLogin.
  Senha->clear();

  const TResultadoLogin login = ConectaLogin(Database_Login, usuario, senha);
  if (!login.conectou) {
    // A wrong password and any other connection failure get different messages; the failure text
    // is appended to the latter. Focus returns to the emptied password field.
    if (login.senhaErrada) {
      nexor::ui::messageDlg(MSG_SenhaUsuario, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    } else {
      nexor::ui::messageDlg(MSG_FalhaConexaoLogin + login.falha, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    }
    setActiveControl(Senha);
    return;
  }
  if (!possuiDireito(direito_, usuario)) {
    // The credentials were valid but the right is missing, so the confirming connection is dropped
    // and focus goes back to the user name.
    Database_Login.close();
    nexor::ui::messageDlg(MSG_SemDireitoConfirmacao, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    setActiveControl(Usuario);
    return;
  }
  current_user = usuario;
  conectou = true;
  close();
}

void TF_Login_Confirmacao::B_CancelaClick(QObject*) {
  conectou = false;
  close();
}

void TF_Login_Confirmacao::BitBtn2Click(QObject* Sender) { B_CancelaClick(Sender); }

// Runs on the main connection, not Database_Login, using the text SQL_DireitoFuncionario builds
// for the column, with the user bound as USUARIO. The result is true only when a row exists and
// its first field is non-null and equals 1; no row, null or 0 gives false.
bool TF_Login_Confirmacao::possuiDireito(const std::string& coluna, const std::string& usuario) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_DireitoFuncionario(coluna));
  q.paramByName("USUARIO").setAsString(usuario);
  q.open();
  return !q.isEmpty() && !q.field(0).isNull() && q.field(0).asFloat() == 1;
}

// Checks this right for the typed name, whatever direito_ is and whether or not OK succeeded.
bool TF_Login_Confirmacao::permiteClienteDevRomaneio() {
  return possuiDireito(DireitoClienteDevRomaneio, usuarioDigitado());
}
