#include "framework/U_PreferenciasUsuarioSQL.h"

const char* const SQL_GravaPreferencias =
    "BEGIN\n"
    "  UPDATE NEXOR.PREFERENCIA_USUARIO \n"
    "     SET PREFERENCIA = :PREFERENCIA \n"
    "   WHERE USERNAME = USER \n"
    "     AND FORM = :FORM; \n"
    " IF SQL%NOTFOUND THEN \n"
    "  INSERT INTO NEXOR.PREFERENCIA_USUARIO \n"
    "    (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA) \n"
    "  VALUES ( \n"
    "     NEXOR.SQ_PREFERENCIA_USUARIO.NEXTVAL, \n"
    "     USER, :FORM, :PREFERENCIA); \n"
    " END IF; \n"
    "END;";
const char* const SQL_Preferencias =
    "SELECT P.PREFERENCIA \n"
    "  FROM NEXOR.PREFERENCIA_USUARIO P \n"
    " WHERE P.USERNAME = USER \n"
    "   AND P.FORM = :FORM ";
