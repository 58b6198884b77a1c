#include "services/U_ExpedicaoLoginSQL.h"

const char* const SQL_DireitoLiberacao =
    "SELECT f.libera_pedido_sem_sintegra FROM nexor_rh.funcionario f WHERE f.username = :USUARIO";
