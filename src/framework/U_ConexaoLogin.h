#pragma once
// Proving a typed user name and password by opening a second connection with them, on the server
// of the main connection. The password stays in the connection's parameters only for the opening.

#include <QString>
#include <string>

#include "platform/db/database.h"

class QLabel;
class QLineEdit;
class QWidget;

struct TResultadoLogin {
  bool conectou = false;
  // The server refused the pair, as opposed to not being reachable at all.
  bool senhaErrada = false;
  // The server's text when the opening failed.
  std::string falha;
};

// Opens `Banco` as `Usuario` with `Senha`. `Senha` is wiped before the opening and the PASSWORD
// parameter emptied after it, whatever the outcome.
TResultadoLogin ConectaLogin(nexor::db::Database& Banco, const std::string& Usuario, std::string& Senha);

// The prompt, the user name (30 characters, upper case) and the hidden password of a login dialog.
struct TCamposLogin {
  QLabel* Label3;
  QLabel* Label1;
  QLineEdit* Usuario;
  QLabel* Label2;
  QLineEdit* Senha;
};
TCamposLogin MontaCamposLogin(QWidget* corpo, const QString& RotuloUsuario, const QString& RotuloSenha);
