#include "framework/U_ConexaoLogin.h"

#include <algorithm>

#include "core/U_DataModule_Library.h"
#include "platform/db/error.h"

namespace {

// The invalid-login code of the credential check.
constexpr int kLoginInvalido = 1017;

void apaga(std::string& segredo) {
  std::fill(segredo.begin(), segredo.end(), '\0');
  segredo.clear();
}

}  // namespace

TResultadoLogin ConectaLogin(nexor::db::Database& Banco, const std::string& Usuario, std::string& Senha) {
  Banco.close();
  Banco.params().clear();
  Banco.params().setValue("SERVER NAME", Data_Base()->connection().databaseName());
  Banco.params().setValue("USER NAME", Usuario);
  Banco.params().setValue("PASSWORD", Senha);
  apaga(Senha);
  TResultadoLogin resultado;
  try {
    Banco.open();
  } catch (const nexor::db::Error& e) {
    resultado.senhaErrada = e.code() == kLoginInvalido;
    resultado.falha = e.message();
  }
  // The password stays nowhere once the connection has used it.
  Banco.params().setValue("PASSWORD", "");
  resultado.conectou = Banco.connected();
  return resultado;
}
