#include "framework/U_ConexaoLogin.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/U_DataModule_Library.h"
#include "framework/U_Maiusculas.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"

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

TCamposLogin MontaCamposLogin(QWidget* corpo, const QString& RotuloUsuario, const QString& RotuloSenha) {
  TCamposLogin c;
  c.Label3 = nexor::ui::label(corpo, "Label3", "Digite o nome do usuário e a senha");
  c.Label1 = nexor::ui::label(corpo, "Label1", RotuloUsuario);
  c.Usuario = nexor::ui::edit(corpo, "Usuario", 30);
  c.Usuario->setValidator(new TMaiusculas(c.Usuario));
  c.Label2 = nexor::ui::label(corpo, "Label2", RotuloSenha);
  c.Senha = nexor::ui::edit(corpo, "Senha");
  c.Senha->setEchoMode(QLineEdit::Password);
  c.Senha->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
  return c;
}
