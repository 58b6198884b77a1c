#include "framework/U_PesquisaCadastrosSQL.h"

// :REPRESENTANTE (NULL: any agent link), :REGIAO (NULL: any region), :REGIOES_REPRESENTANTE (1: only
// customers of the agent's regions).
const char* const SQL_PesquisaClienteVendas =
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", E.CPF_CNPJ "
    "\"CNPJ\"\n"
    "FROM NEXOR_FIN.CLIENTE C, NEXOR_FIN.CLIENTE_REPRESENTANTE CR, NEXOR_VEN.V_ENTIDADE E\n"
    "WHERE CR.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND C.ID_ENTIDADE = E.ID_ENTIDADE\n"
    " AND (:REPRESENTANTE IS NULL OR (CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL\n"
    "   AND CR.CODIGO_REPRESENTANTE = :REPRESENTANTE))\n"
    " AND (:REGIAO IS NULL OR C.SEQUENCIAL_REGIAO_VENDA = :REGIAO)\n"
    " AND (:REGIOES_REPRESENTANTE = 0 OR C.SEQUENCIAL_REGIAO_VENDA IN (SELECT RR.SEQUENCIAL_REGIAO_VENDA\n"
    "   FROM NEXOR_FIN.REGIAO_REPRESENTANTE RR WHERE RR.CODIGO_REPRESENTANTE = :REPRESENTANTE))\n"
    "ORDER BY E.FANTASIA";

// :CODIGO_EQUIPE_VENDA (NULL or '0': any of the user's teams).
const char* const SQL_PesquisaAgenteEquipe =
    "SELECT DISTINCT e.codigo_entidade \"Código\", r.nome_fantasia \"Nome Fantasia\", r.razao_social \"Razão Social\"\n"
    "FROM nexor_ven.v_entidade e, nexor_fin.representante r, nexor_ven.equipe_venda_membro eqp_membro,\n"
    " nexor_ven.equipe_venda_usuario eqp_usuario, nexor_ven.equipe_venda eqp\n"
    "WHERE e.id_entidade = r.id_entidade AND r.codigo_representante = eqp_membro.codigo_representante\n"
    " AND eqp_membro.id_equipe_venda = eqp.id_equipe_venda AND eqp_usuario.id_equipe_venda = eqp.id_equipe_venda\n"
    " AND eqp_usuario.username = USER\n"
    " AND (NVL(:CODIGO_EQUIPE_VENDA, '0') = '0' OR eqp.codigo_equipe_venda = :CODIGO_EQUIPE_VENDA)";

// :VISUALIZA_TODAS, :REGIAO (0: any), :ENTIDADE_CLIENTE (NULL: any customer).
const char* const SQL_PesquisaAgenteRegiao =
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", R.NOME_FANTASIA \"Nome Fantasia\"\n"
    "FROM NEXOR_FIN.REPRESENTANTE R, NEXOR_VEN.V_ENTIDADE E, NEXOR_FIN.REGIAO_REPRESENTANTE RR,\n"
    " NEXOR_FIN.REGIAO_USUARIO RU, NEXOR_FIN.REGIAO_VENDA RV\n"
    "WHERE R.ID_ENTIDADE = E.ID_ENTIDADE AND RR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
    " AND RU.SEQUENCIAL_REGIAO_VENDA = RR.SEQUENCIAL_REGIAO_VENDA AND RV.SEQUENCIAL_REGIAO_VENDA = "
    "RR.SEQUENCIAL_REGIAO_VENDA\n"
    " AND (:VISUALIZA_TODAS = 1 OR RU.USUARIO = USER)\n"
    " AND (:REGIAO = 0 OR RV.SEQUENCIAL_REGIAO_VENDA = :REGIAO)\n"
    " AND (:ENTIDADE_CLIENTE IS NULL OR EXISTS (SELECT 1 FROM NEXOR_FIN.CLIENTE_REPRESENTANTE CR,\n"
    "   NEXOR_FIN.CLIENTE C, NEXOR_VEN.ENTIDADE EC WHERE CR.CODIGO_REPRESENTANTE = R.CODIGO_REPRESENTANTE\n"
    "   AND CR.USUARIO_EXCLUSAO IS NULL AND CR.DATA_EXCLUSAO IS NULL AND C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE\n"
    "   AND EC.ID_ENTIDADE = C.ID_ENTIDADE AND EC.CODIGO_ENTIDADE = :ENTIDADE_CLIENTE))";
