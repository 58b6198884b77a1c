#include "services/WS_CEP.h"

#include "core/U_ConfiguracaoInstalacao.h"
#include "platform/net/http_client.h"
#include "platform/net/soap_envelope.h"
#include "services/U_ConfiguracaoHttp.h"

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

CepStructArray ITVRCep::chama(const std::string& operacao, const std::vector<nexor::net::SoapParam>& partes) {
  nexor::net::HttpRequest pedido;
  pedido.method = "POST";
  pedido.url = endereco_;
  pedido.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                    {"SOAPAction", "\"" + std::string(NamespaceITVRCep) + "#" + operacao + "\""}};
  pedido.body = nexor::net::buildRpcEncodedEnvelope(operacao, NamespaceITVRCep, partes);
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
               {{"pHashAut", pHashAut, "xsd:string"}, {"cep", cep, "xsd:string"}, {"pInfo", pInfo, "xsd:string"}});
}

CepStructArray ITVRCep::ConsultaEndereco(const std::string& pHashAut, const std::string& endereco,
                                         const std::string& bairro, const std::string& nome_munic,
                                         const std::string& uf, int limit, const std::string& pInfo) {
  return chama("ConsultaEndereco", {{"pHashAut", pHashAut, "xsd:string"},
                                    {"endereco", endereco, "xsd:string"},
                                    {"bairro", bairro, "xsd:string"},
                                    {"nome_munic", nome_munic, "xsd:string"},
                                    {"uf", uf, "xsd:string"},
                                    {"limit", std::to_string(limit), "xsd:int"},
                                    {"pInfo", pInfo, "xsd:string"}});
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
