#include "core/U_ProcessarContabilizacaoInconsistenciaSQL.h"

const char* const SQL_Inconsistencia =
    "select i.*,\n"
    "       substr(i.descricao_erro, 1, 250) descricao\n"
    "  from nexor_fis.inconsistencia_contabilizacao i\n"
    " order by i.data,\n"
    "          i.especie";
