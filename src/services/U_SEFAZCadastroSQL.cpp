#include "services/U_SEFAZCadastroSQL.h"

const char* const SQL_Parametros =
    "select e.cgc cnpj, p.edoc_host, p.edoc_porta, p.edoc_grupo, p.edoc_usuario, p.edoc_senha from nexor_fis.empresa "
    "e, nexor_nfe.parametros p where e.codigo_empresa = p.codigo_empresa and e.codigo_empresa = "
    "nexor.pkg_nexor.get_empresa";

const char* const SQL_Cache =
    "select xml from NEXOR.CACHE_CADASTRO where cnpj = :pCNPJ and uf = :pUF and data >= (sysdate - 1)";

const char* const SQL_GravaCache =
    "begin delete from NEXOR.CACHE_CADASTRO where data <= trunc(sysdate-2); delete from NEXOR.CACHE_CADASTRO where "
    "cnpj = :pCNPJ and uf= :pUF; insert into NEXOR.CACHE_CADASTRO(cnpj, uf, xml) values (:pCNPJ, :pUF, :pXML); end;";

const char* const SQL_CidadeIBGE =
    "select descricao from nexor_fin.cidade where codigo_municipio_ibge = :codigo_municipio_ibge and uf = :uf";
