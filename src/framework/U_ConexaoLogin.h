#pragma once
// Proving a typed user name and password by opening a second connection with them, on the server
// of the main connection. The password stays in the connection's parameters only for the opening.

#include <string>

#include "platform/db/database.h"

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
