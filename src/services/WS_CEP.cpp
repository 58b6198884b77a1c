#include "services/WS_CEP.h"

#include <pugixml.hpp>
#include <sstream>

#include "core/U_ConfiguracaoInstalacao.h"
#include "platform/net/http_client.h"
#include "platform/net/soap_envelope.h"
#include "services/U_ConfiguracaoHttp.h"

namespace {

std::string envelope(const std::string& operacao, const std::vector<ITVRCep::Parte>& partes) {
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  auto env = doc.append_child("SOAP-ENV:Envelope");
  env.append_attribute("xmlns:SOAP-ENV") = "http://schemas.xmlsoap.org/soap/envelope/";
  env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  env.append_attribute("xmlns:SOAP-ENC") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto body = env.append_child("SOAP-ENV:Body");
  body.append_attribute("SOAP-ENV:encodingStyle") = "http://schemas.xmlsoap.org/soap/encoding/";
  auto op = body.append_child(("NS1:" + operacao).c_str());
  op.append_attribute("xmlns:NS1") = NamespaceITVRCep;
  for (const ITVRCep::Parte& p : partes) {
    auto parte = op.append_child(p.nome.c_str());
    parte.append_attribute("xsi:type") = p.tipo.c_str();
    parte.text().set(p.valor.c_str());
  }
  std::ostringstream out;
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

}  // namespace

CepStructArray LeCepStructArray(const std::string& XML) {
  nexor::net::SoapReply resposta;
  if (!resposta.parse(XML)) throw ESOAPFalha("Retorno do WebService CEP não é XML");
  if (auto falha = resposta.fault()) throw ESOAPFalha(*falha);
  CepStructArray saida;
  for (const auto& registro : resposta.records("cep")) {
    auto texto = [&registro](const char* nome) {
      const auto campo = registro.find(nome);
      return campo == registro.end() ? std::string() : campo->second;
    };
    saida.push_back(
        {texto("cod_munic"), texto("cep"), texto("endereco"), texto("uf"), texto("nome_munic"), texto("bairro")});
  }
  return saida;
}

CepStructArray ITVRCep::chama(const std::string& operacao, const std::vector<Parte>& partes) {
  nexor::net::HttpRequest pedido;
  pedido.method = "POST";
  pedido.url = endereco_;
  pedido.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                    {"SOAPAction", "\"" + std::string(NamespaceITVRCep) + "#" + operacao + "\""}};
  pedido.body = envelope(operacao, partes);
  nexor::net::HttpResponse resposta = nexor::net::send(pedido, OpcoesHttp());
  if (!resposta.replied()) throw ESOAPFalha(resposta.errorText);
  if (resposta.status < 200 || resposta.status > 299) {
    // A SOAP fault comes with status 500; its text says more than the status.
    nexor::net::SoapReply falha;
    if (falha.parse(resposta.body))
      if (auto texto = falha.fault()) throw ESOAPFalha(*texto);
    throw ESOAPFalha("HTTP " + std::to_string(resposta.status));
  }
  return LeCepStructArray(resposta.body);
}

CepStructArray ITVRCep::ConsultaCep(const std::string& pHashAut, const std::string& cep, const std::string& pInfo) {
  return chama("ConsultaCep",
               {{"pHashAut", "xsd:string", pHashAut}, {"cep", "xsd:string", cep}, {"pInfo", "xsd:string", pInfo}});
}

CepStructArray ITVRCep::ConsultaEndereco(const std::string& pHashAut, const std::string& endereco,
                                         const std::string& bairro, const std::string& nome_munic,
                                         const std::string& uf, int limit, const std::string& pInfo) {
  return chama("ConsultaEndereco", {{"pHashAut", "xsd:string", pHashAut},
                                    {"endereco", "xsd:string", endereco},
                                    {"bairro", "xsd:string", bairro},
                                    {"nome_munic", "xsd:string", nome_munic},
                                    {"uf", "xsd:string", uf},
                                    {"limit", "xsd:int", std::to_string(limit)},
                                    {"pInfo", "xsd:string", pInfo}});
}

std::unique_ptr<ITVRCep> GetITVRCep() {
  std::string endereco = LeConfiguracao("CEP URL", "");
  if (endereco.empty()) throw ESOAPFalha("Endereço do WebService CEP não configurado (CEP URL)");
  return std::make_unique<ITVRCep>(std::move(endereco));
}

std::string ChaveAcessoCEP() {
  std::string chave = LeConfiguracao("CEP CHAVE ACESSO", "");
  if (chave.empty()) throw ESOAPFalha("Chave de acesso do WebService CEP não configurada (CEP CHAVE ACESSO)");
  return chave;
}
