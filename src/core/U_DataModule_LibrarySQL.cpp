#include "core/U_DataModule_LibrarySQL.h"

const char* const SQL_LeSessaoBDE = "select * from nexor.nexor_session where name like '*BDE*%' order by n_value";
const char* const SQL_ApagaSessaoBDE = "delete nexor.nexor_session where name like '*BDE*%'";
