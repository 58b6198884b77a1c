#pragma once
// The statements of the postal-code lookup: its city and postal-code tables.

// The city of a state by its name.
// Parameters: :uf, :descricao.
extern const char* const SQL_Cidade;
// A postal code already stored.
// Parameters: :cep.
extern const char* const SQL_CEP;
// A new city; its id is also its code.
// Parameters: :id_cidade, :codigo, :descricao, :uf, :codigo_municipio_ibge.
extern const char* const SQL_InsereCidade;
// A new postal code of a city.
// Parameters: :cep, :logradouro, :codigo_cidade, :bairro.
extern const char* const SQL_InsereCEP;
