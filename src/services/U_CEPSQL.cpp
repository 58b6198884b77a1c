#include "services/U_CEPSQL.h"

const char* const SQL_Cidade = "select id_cidade from nexor_fin.cidade where uf = :uf and descricao = :descricao";

const char* const SQL_CEP = "select cep from nexor_fin.cep where cep = :cep";

const char* const SQL_InsereCidade =
    "insert into nexor_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) values (:id_cidade, "
    ":codigo, :descricao, :uf, :codigo_municipio_ibge)";

const char* const SQL_InsereCEP =
    "insert into nexor_fin.cep (cep, logradouro, codigo_cidade, bairro) values (:cep, :logradouro, :codigo_cidade, "
    ":bairro)";
