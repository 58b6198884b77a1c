#include "core/U_ConfiguracaoInstalacao.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "platform/text/text.h"

namespace {

using nexor::text::trim;
using nexor::text::upper;

std::string variavelAmbiente(const std::string& nome) {
  std::string v = "NEXOR_" + upper(nome);
  std::replace(v.begin(), v.end(), ' ', '_');
  return v;
}

std::optional<std::string> doArquivo(const std::string& nome) {
  const std::string caminho = ArquivoConfiguracao();
  struct stat st {};
  if (::stat(caminho.c_str(), &st) != 0) return std::nullopt;
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    std::cerr << "nexor: " << caminho << " can be read by others and holds passwords; it is ignored "
              << "(chmod 600 it)\n";
    return std::nullopt;
  }
  std::ifstream in(caminho);
  const std::string procurado = upper(nome);
  std::string linha;
  while (std::getline(in, linha)) {
    std::string l = trim(linha);
    if (l.empty() || l[0] == '#') continue;
    auto igual = l.find('=');
    if (igual == std::string::npos) continue;
    if (upper(trim(l.substr(0, igual))) == procurado) return trim(l.substr(igual + 1));
  }
  return std::nullopt;
}

}  // namespace

std::string ArquivoConfiguracao() {
  if (const char* p = std::getenv("NEXOR_SETTINGS"); p && *p) return p;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.config/nexor/nexor.conf";
}

std::optional<std::string> LeConfiguracao(const std::string& nome) {
  if (const char* v = std::getenv(variavelAmbiente(nome).c_str())) return std::string(v);
  return doArquivo(nome);
}

std::string LeConfiguracao(const std::string& nome, const std::string& padrao) {
  return LeConfiguracao(nome).value_or(padrao);
}
