#include "framework/C_PermissoesSQL.h"

const char* const SQL_Permissoes =
    "SELECT NVL(nexor.pkg_nexor.get_NO_INSERT,0) NO_INSERT, NVL(nexor.pkg_nexor.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(nexor.pkg_nexor.get_NO_DELETE,0) NO_DELETE from DUAL";
