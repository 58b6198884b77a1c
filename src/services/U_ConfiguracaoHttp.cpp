#include "services/U_ConfiguracaoHttp.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "core/U_ConfiguracaoInstalacao.h"
#include "platform/text/text.h"

namespace {

std::chrono::milliseconds segundos(const char* nome, double padrao) {
  // Seconds written with a point whatever the locale of the program.
  double valor = padrao;
  if (auto lido = LeConfiguracao(nome)) {
    double numero = 0;
    const char* fim = lido->data() + lido->size();
    auto [resto, erro] = std::from_chars(lido->data(), fim, numero);
    // A day at most: a longer wait is a typing slip, and a huge number would not fit in milliseconds.
    if (erro == std::errc() && resto == fim && numero > 0) valor = std::min(numero, 86400.0);
  }
  return std::chrono::milliseconds(static_cast<long long>(valor * 1000));
}

}  // namespace

nexor::net::HttpOptions OpcoesHttp() {
  nexor::net::HttpOptions opcoes;
  opcoes.timeout = segundos("HTTP TIMEOUT", 30);
  opcoes.connectTimeout = segundos("HTTP CONNECT TIMEOUT", 10);
  std::istringstream hosts(LeConfiguracao("HTTP BASIC PLAIN HOSTS", ""));
  for (std::string host; std::getline(hosts, host, ',');) {
    host = nexor::text::trim(host);
    if (!host.empty()) opcoes.plainHttpCredentialHosts.push_back(host);
  }
  return opcoes;
}
