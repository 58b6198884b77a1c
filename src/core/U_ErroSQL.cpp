#include "core/U_ErroSQL.h"

const char* const SQL_MensagemErro = "select nexor.pkg_erro.mensagem_erro(:1) mensagem from dual";
const char* const SQL_GravaInconsistencia =
    "BEGIN"
    "  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
    "END;";
const char* const SQL_ZeraInconsistencia =
    "BEGIN"
    "  NEXOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
    "  DELETE NEXOR_FIS.INCONSISTENCIA_CONTABILIZACAO;"
    "END;";
