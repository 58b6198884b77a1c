#pragma once
// The postal-code web service ITVRCep: SOAP 1.1, rpc/encoded, namespace "urn:U_TVR-ITVRCep",
// action "urn:U_TVR-ITVRCep#<operation>", utf-8. Only the two lookups the system uses are bound.
//
// Settings of the installation (never in code):
//   "CEP URL"           the service's SOAP address
//   "CEP CHAVE ACESSO"  the installation's access key at the service (pHashAut)

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/net/soap_envelope.h"

inline constexpr const char* NamespaceITVRCep = "urn:U_TVR-ITVRCep";
inline constexpr const char* NamespaceCepStruct = "urn:ActionWebService";

struct CepStruct {
  std::string cod_munic;
  std::string cep;  // 8 digits
  std::string endereco;
  std::string uf;
  std::string nome_munic;
  std::string bairro;
};
using CepStructArray = std::vector<CepStruct>;

// The service could not be asked or did not answer: transport failure, HTTP error, SOAP fault,
// a reply that is no envelope, or missing settings.
class ESOAPFalha : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ITVRCep {
 public:
  explicit ITVRCep(std::string Endereco) : endereco_(std::move(Endereco)) {}

  CepStructArray ConsultaCep(const std::string& pHashAut, const std::string& cep, const std::string& pInfo);
  CepStructArray ConsultaEndereco(const std::string& pHashAut, const std::string& endereco, const std::string& bairro,
                                  const std::string& nome_munic, const std::string& uf, int limit,
                                  const std::string& pInfo);

 private:
  CepStructArray chama(const std::string& operacao, const std::vector<nexor::net::SoapParam>& partes);

  std::string endereco_;
};

// The service at the configured address; raises ESOAPFalha when "CEP URL" is not set.
std::unique_ptr<ITVRCep> GetITVRCep();
// The configured access key; raises ESOAPFalha when "CEP CHAVE ACESSO" is not set.
std::string ChaveAcessoCEP();

// The reply's structs: every element with a child "cep", by local names whatever the prefixes
// and types. Raises ESOAPFalha for a fault or a text that is no XML.
CepStructArray LeCepStructArray(const std::string& XML);
