#pragma once
// "Login" of the shipping release: the user confirms with a database password, proved by opening
// a second connection with the typed credentials (the credential store checks them), and the
// typed user must hold the release right LIBERA_PEDIDO_SEM_SINTEGRA. One attempt: OK closes the
// dialog whatever the outcome. The password is used as typed (no case change) and kept nowhere.

#include <QLabel>
#include <QLineEdit>
#include <string>

#include "framework/C_Filter.h"
#include "platform/db/database.h"

class TF_ExpedicaoLogin : public TFilter {
  Q_OBJECT
 public:
  explicit TF_ExpedicaoLogin(QWidget* parent = nullptr);
  ~TF_ExpedicaoLogin() override;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLineEdit* Usuario;
  QLineEdit* Senha;
  nexor::db::Database Database_Login;

  // True when the typed password is right and the typed user holds the release right.
  bool Conectou = false;
  // The typed user and its account number, once confirmed.
  std::string Current_User;
  int Codigo_User = 0;

  virtual void FormShow(QObject* Sender);
  virtual void UsuarioExit(QObject* Sender);
  virtual void SenhaExit(QObject* Sender);
  void B_OKClick(QObject* Sender) override;
  void B_CancelaClick(QObject* Sender) override;
  void FormKeyPress(QObject* Sender, QChar& Key) override;

 private:
  bool confirma();
};

extern TF_ExpedicaoLogin* F_ExpedicaoLogin;
