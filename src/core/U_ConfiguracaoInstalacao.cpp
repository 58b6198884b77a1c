#include "core/U_ConfiguracaoInstalacao.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/text/text.h"

namespace {

using nexor::text::trim;
using nexor::text::upper;

const char* const MSG_ConfiguracaoLegivelOutros =
    "O arquivo de configuração %s pode ser lido por outros usuários e guarda senhas: ele foi ignorado. "
    "Deixe-o legível só pelo dono (chmod 600).";
const char* const MSG_ConfiguracaoIlegivel = "O arquivo de configuração %s não pode ser lido: ele foi ignorado.";

std::string variavelAmbiente(const std::string& nome) {
  std::string v = "NEXOR_" + upper(nome);
  std::replace(v.begin(), v.end(), ' ', '_');
  return v;
}

std::string comArquivo(const char* mensagem, const std::string& caminho) {
  std::string texto = mensagem;
  texto.replace(texto.find("%s"), 2, caminho);
  return texto;
}

// The file's lines when it is there and used.
std::optional<std::ifstream> abreArquivo(std::string* motivo) {
  const std::string caminho = ArquivoConfiguracao();
  struct stat st {};
  if (caminho.empty() || ::stat(caminho.c_str(), &st) != 0) return std::nullopt;
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    if (motivo) *motivo = comArquivo(MSG_ConfiguracaoLegivelOutros, caminho);
    return std::nullopt;
  }
  std::ifstream in;
  if (S_ISREG(st.st_mode)) in.open(caminho);
  if (!in.is_open()) {
    if (motivo) *motivo = comArquivo(MSG_ConfiguracaoIlegivel, caminho);
    return std::nullopt;
  }
  return in;
}

std::optional<std::string> doArquivo(const std::string& nome) {
  auto in = abreArquivo(nullptr);
  if (!in) return std::nullopt;
  const std::string procurado = upper(nome);
  std::string linha;
  while (std::getline(*in, linha)) {
    std::string l = trim(linha);
    if (l.empty() || l[0] == '#') continue;
    auto igual = l.find('=');
    if (igual == std::string::npos) continue;
    if (upper(trim(l.substr(0, igual))) == procurado) return trim(l.substr(igual + 1));
  }
  return std::nullopt;
}

std::string pastaPessoal() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Without HOME the account's own folder, never the current one: a settings file found in
  // whatever folder the program started from would be anyone's.
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

std::string ArquivoConfiguracao() {
  if (const char* p = std::getenv("NEXOR_SETTINGS"); p && *p) return p;
  const std::string pasta = pastaPessoal();
  return pasta.empty() ? std::string() : pasta + "/.config/nexor/nexor.conf";
}

std::optional<std::string> LeConfiguracao(const std::string& nome) {
  if (const char* v = std::getenv(variavelAmbiente(nome).c_str())) return std::string(v);
  return doArquivo(nome);
}

std::string LeConfiguracao(const std::string& nome, const std::string& padrao) {
  return LeConfiguracao(nome).value_or(padrao);
}

std::optional<std::string> ConfiguracaoIgnorada() {
  std::string motivo;
  if (abreArquivo(&motivo) || motivo.empty()) return std::nullopt;
  return motivo;
}
