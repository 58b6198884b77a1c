#include "framework/U_ClausulaInSQL.h"

const char* const SQL_NumerosClausulaIn =
    "SELECT NUMERO FROM NEXOR.CLAUSULA_IN WHERE CHAVE = :Chave ORDER BY NUMERO NULLS FIRST";
const char* const SQL_LimpaClausulaIn = "DELETE NEXOR.CLAUSULA_IN WHERE CHAVE = :Chave";
const char* const SQL_InsereClausulaIn = "INSERT INTO NEXOR.CLAUSULA_IN ( CHAVE , ";
const char* const SQL_ColunaNumero = "NUMERO ) ";
const char* const SQL_ColunaData = "DATA )";
const char* const SQL_ColunaCaracter = "CARACTER ) ";
const char* const SQL_ValoresClausulaIn = "VALUES ( :CHAVE , :DADOS )";
const char* const SQL_LinhaNumeroClausulaIn = "SELECT :CHAVE , :N";
