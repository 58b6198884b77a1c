#include "framework/U_Login_ConfirmacaoSQL.h"

const char* const SQL_Probe = "SELECT /*PRG #4760*/ * FROM DUAL";

std::string SQL_DireitoFuncionario(const std::string& Coluna) {
  return "SELECT " + Coluna +
         "\n"
         "  FROM NEXOR_RH.FUNCIONARIO\n"
         " WHERE USERNAME = :USUARIO";
}
