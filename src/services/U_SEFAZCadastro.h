#pragma once
// The taxpayer-registry request through the electronic-invoice manager (eDoc): the settings of the
// session's company, the one-day reply cache NEXOR.CACHE_CADASTRO, the HTTP GET and the reading of
// the registry's XML reply into TXMLCadastro.
//
// The reply is read with plain substring searches (GetValueTag), not an XML parser: first
// occurrences, no namespaces, exactly as the registry's tags are written.
//
// Settings of the installation:
//   "SEFAZ TIMEOUT"  seconds the manager has to answer (12)

#include <string>

struct TXMLCadastro {
  std::string XML;
  std::string SituacaoRetorno;
  std::string MotivoRetorno;
  std::string SituacaoCadastro;
  std::string Nome;
  std::string Fantasia;
  std::string CNPJ;
  std::string IE;
  std::string Endereco;
  std::string Numero;
  std::string Bairro;
  std::string Cidade;
  std::string CEP;
  std::string UF;
  std::string RegimeApuracao;
  std::string CNAE;
};

inline constexpr const char* MSG_ParametrosNFE = "Parametros NFE não configurado para a empresa";

// The text between the first "<sTag>" and the first "</sTag>" of sXML; empty when either is missing.
std::string GetValueTag(const std::string& sTag, const std::string& sXML);
// Case-sensitive.
bool FindString(const std::string& sSubString, const std::string& sString);
// The HTML character references &amp; &lt; &gt; &quot; &apos; and &#N; / &#xH; decoded, in one pass.
std::string DecodificaHTML(const std::string& Texto);
// "-" inserted before the sixth character (appended to a shorter text): 01001000 -> 01001-000.
std::string InsereHifenCEP(const std::string& CEP);

// The registration fields of one infCad block: cSit, xNome, xFant, CNPJ, IE, xRegApur, CNAE, UF.
void LeInscricao(const std::string& Bloco, TXMLCadastro& Destino);
// The address of one infCad block. The city is xMun, or, when that is missing or "-", the city
// table's name for the IBGE code cMun in the block's state. `SomenteNumerosCEP` keeps only the
// postal code's digits; otherwise it is taken as written, with the hyphen inserted.
void LeEndereco(const std::string& Bloco, TXMLCadastro& Destino, bool SomenteNumerosCEP);

struct TRetornoConsultaCadastro {
  TXMLCadastro Dados;
  // No registry answer came: no settings, the manager unreachable, an HTTP error, a time-out, an
  // exception text, a reply without cStat or a database error. MotivoRetorno says which.
  bool Falhou = false;
};

// One registry request for CNPJ in state UF, answered from the cache when a reply of the last 24
// hours (by the database clock) holds a cStat. Never raises.
TRetornoConsultaCadastro ConsultaCadastro(const std::string& CNPJ, const std::string& UF);
