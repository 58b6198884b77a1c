#pragma once
// The supervisor's approval: a database user name and password, proved by opening a second
// connection with them, and the confirming right that user must hold (a permission column of the
// user's employee row). The password is sent as typed, never shown, logged or kept.

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <string>

#include "framework/C_Filter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"

// The rights that confirm, as columns of NEXOR_RH.FUNCIONARIO.
inline constexpr const char* DireitoClienteDevRomaneio = "PERMITE_CLIENTE_DEV_ROMANEIO";
inline constexpr const char* DireitoPedidoSemSintegra = "LIBERA_PEDIDO_SEM_SINTEGRA";

inline constexpr const char* MSG_MotivoClienteDevRomaneio =
    "Um usuário autorizado deve confirmar a inclusão de cliente inadimplente no romaneio.";
inline constexpr const char* MSG_MotivoPedidoSemSintegra =
    "Um usuário autorizado deve confirmar a habilitação do pedido que a consulta do Sintegra barrou.";
// What a login for `Direito` confirms, as the dialog tells it.
const char* MotivoConfirmacao(const std::string& Direito);

inline constexpr const char* MSG_SenhaUsuario = "Senha e usuário não combinam !";
inline constexpr const char* MSG_SemDireitoConfirmacao = "O usuário informado não tem permissão para esta confirmação!";
inline constexpr const char* MSG_FalhaConexaoLogin = "Não foi possível conectar para confirmar o usuário: ";

class TF_Login_Confirmacao : public TFilter {
  Q_OBJECT
 public:
  // `Direito` is one of the rights above; the typed user must hold it (the column is 1).
  TF_Login_Confirmacao(QWidget* parent, const std::string& Direito);
  ~TF_Login_Confirmacao() override;

  QLabel* lblMotivo;
  QLabel* Image1;
  QLabel* Label3;
  QLabel* Label1;
  QLineEdit* Usuario;
  QLabel* Label2;
  QLineEdit* Senha;
  QMenu* PopupMenu1;
  nexor::ui::MenuItem* Ok1;
  nexor::ui::MenuItem* Cancel1;
  // A probe of the main connection.
  nexor::db::Query Query1;
  // The confirming connection; it lives only while the dialog is open.
  nexor::db::Database Database_Login;

  bool conectou = false;
  std::string current_user;
  int codigo_user = 0;

  const std::string& Direito() const { return direito_; }
  // Whether the typed user may release an overdue customer's order for a load manifest.
  bool permiteClienteDevRomaneio();

  virtual void FormShow(QObject* Sender);
  virtual void FormActivate(QObject* Sender);
  virtual void FormClose(QObject* Sender, nexor::ui::CloseAction& Action);
  void FormKeyPress(QObject* Sender, QChar& Key) override;
  virtual void UsuarioExit(QObject* Sender);
  virtual void UsuarioKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  virtual void SenhaKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  void B_OKClick(QObject* Sender) override;
  void B_CancelaClick(QObject* Sender) override;
  virtual void BitBtn2Click(QObject* Sender);

 private:
  // The value of the right's column for `usuario`; false without an employee row.
  bool possuiDireito(const std::string& coluna, const std::string& usuario);
  std::string usuarioDigitado() const;

  std::string direito_;
  bool preenchido_ = false;
};

extern TF_Login_Confirmacao* F_Login_Confirmacao;
