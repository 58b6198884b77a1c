#include "services/U_SEFAZCadastro.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <optional>

#include "core/U_ConfiguracaoInstalacao.h"
#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "platform/db/query.h"
#include "platform/net/http_client.h"
#include "platform/text/text.h"
#include "services/U_ConfiguracaoHttp.h"
#include "services/U_SEFAZCadastroSQL.h"

namespace {

// The column holds 4000 characters.
constexpr std::size_t kMaximoCache = 4000;

struct Parametros {
  std::string cnpj, host, porta, grupo, usuario, senha;
};

std::size_t caracteresUtf8(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

void acrescentaUtf8(std::string& saida, unsigned long codigo) {
  if (codigo < 0x80) {
    saida += static_cast<char>(codigo);
  } else if (codigo < 0x800) {
    saida += static_cast<char>(0xC0 | (codigo >> 6));
    saida += static_cast<char>(0x80 | (codigo & 0x3F));
  } else if (codigo < 0x10000) {
    saida += static_cast<char>(0xE0 | (codigo >> 12));
    saida += static_cast<char>(0x80 | ((codigo >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (codigo & 0x3F));
  } else {
    saida += static_cast<char>(0xF0 | (codigo >> 18));
    saida += static_cast<char>(0x80 | ((codigo >> 12) & 0x3F));
    saida += static_cast<char>(0x80 | ((codigo >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (codigo & 0x3F));
  }
}

// Every occurrence of `palavra`, ignoring the case of ASCII letters.
std::string removeIgnorandoCaixa(const std::string& texto, const std::string& palavra) {
  std::string saida;
  std::size_t i = 0;
  while (i < texto.size()) {
    if (nexor::text::startsWithIgnoreCase(std::string_view(texto).substr(i), palavra)) {
      i += palavra.size();
    } else {
      saida += texto[i++];
    }
  }
  return saida;
}

// The manager's exception text as it is shown: without the exception words and separators.
std::string limpaExcecao(std::string texto) {
  texto = removeIgnorandoCaixa(texto, "EspdManNFeException");
  texto = removeIgnorandoCaixa(texto, "EXCEPTION");
  std::erase(texto, '|');
  std::erase(texto, ';');
  return texto;
}

// Characters that would end or change a query value, blanks and bytes outside ASCII are encoded;
// every other one goes as written (the manager reads the CNPJ with its dots and slash).
std::string valorUrl(const std::string& valor) {
  return nexor::text::percentEncode(valor, "!\"$'()*,-./:;<>@[\\]^_`{|}~");
}

std::string latin1ParaUtf8(const std::string& texto) {
  std::string saida;
  for (unsigned char c : texto) acrescentaUtf8(saida, c);
  return saida;
}

// The body as UTF-8: it is, unless the reply names a Latin-1 charset.
std::string corpoUtf8(const nexor::net::HttpResponse& resposta) {
  const std::string tipo = nexor::text::lower(resposta.header("Content-Type"));
  if (tipo.find("iso-8859-1") != std::string::npos || tipo.find("latin1") != std::string::npos ||
      tipo.find("windows-1252") != std::string::npos)
    return latin1ParaUtf8(resposta.body);
  return resposta.body;
}

std::chrono::milliseconds tempoLimite() {
  double segundos = 12;
  if (auto lido = LeConfiguracao("SEFAZ TIMEOUT")) {
    double numero = 0;
    const char* fim = lido->data() + lido->size();
    auto [resto, erro] = std::from_chars(lido->data(), fim, numero);
    if (erro == std::errc() && resto == fim && numero > 0) segundos = numero;
  }
  return std::chrono::milliseconds(static_cast<long long>(segundos * 1000));
}

std::optional<Parametros> leParametros() {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_Parametros);
  q.open();
  if (q.isEmpty()) return std::nullopt;
  Parametros p;
  p.cnpj = q.fieldByName("CNPJ").asString();
  p.host = nexor::text::trim(q.fieldByName("EDOC_HOST").asString());
  p.porta = q.fieldByName("EDOC_PORTA").asString();
  p.grupo = q.fieldByName("EDOC_GRUPO").asString();
  p.usuario = q.fieldByName("EDOC_USUARIO").asString();
  p.senha = q.fieldByName("EDOC_SENHA").asString();
  // Without host or port there is no address to ask: as unconfigured as no row at all.
  if (p.host.empty() || p.porta.empty()) return std::nullopt;
  return p;
}

std::optional<std::string> replyDoCache(const std::string& CNPJ, const std::string& UF) {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_Cache);
  q.paramByName("pCNPJ").setAsString(CNPJ);
  q.paramByName("pUF").setAsString(UF);
  q.open();
  for (q.first(); !q.eof(); q.next()) {
    std::string xml = q.fieldByName("XML").asString();
    if (!GetValueTag("cStat", xml).empty()) return xml;
  }
  return std::nullopt;
}

void gravaCache(const std::string& CNPJ, const std::string& UF, const std::string& XML) {
  nexor::db::Query q(Data_Base());
  q.sql().add(SQL_GravaCache);
  q.paramByName("pCNPJ").setAsString(CNPJ);
  q.paramByName("pUF").setAsString(UF);
  q.paramByName("pXML").setAsString(XML);
  q.execSql();
}

// The reply's text, or the failure text when none came.
std::optional<std::string> pedeAoManager(const Parametros& p, const std::string& CNPJ, const std::string& UF,
                                         std::string& falha) {
  const std::string base = (p.host.rfind("http", 0) == 0 ? "" : "http://") + p.host + ":" + p.porta;
  nexor::net::HttpRequest pedido;
  pedido.method = "GET";
  pedido.url = base + "/ManagerAPIWeb/nfe/conscad?grupo=" + valorUrl(p.grupo) + "&cnpj=" + valorUrl(p.cnpj) +
               "&CNPJConsCad=" + valorUrl(CNPJ) + "&UF=" + valorUrl(UF);
  const QByteArray credenciais = QByteArray::fromStdString(p.usuario + ":" + p.senha).toBase64();
  pedido.headers = {{"encode", "true"},
                    {"cnpj", p.cnpj},
                    {"grupo", p.grupo},
                    {"Authorization", "Basic " + credenciais.toStdString()}};
  pedido.carriesCredentials = true;

  nexor::net::HttpOptions opcoes = OpcoesHttp();
  opcoes.timeout = tempoLimite();
  opcoes.connectTimeout = std::min(opcoes.connectTimeout, opcoes.timeout);
  // A redirect is not the manager's answer.
  opcoes.followRedirects = false;
  nexor::net::HttpResponse resposta = nexor::net::send(pedido, opcoes);
  if (!resposta.replied()) {
    falha = resposta.errorText;
    return std::nullopt;
  }
  if (resposta.status < 200 || resposta.status > 299) {
    falha = "HTTP " + std::to_string(resposta.status);
    return std::nullopt;
  }
  return corpoUtf8(resposta);
}

void leResposta(const std::string& XML, TXMLCadastro& d) {
  const std::string infCad = GetValueTag("infCad", XML);
  d.SituacaoRetorno = GetValueTag("cStat", XML);
  d.MotivoRetorno = GetValueTag("xMotivo", XML);
  LeInscricao(infCad, d);
  LeEndereco(infCad, d, true);
}

}  // namespace

std::string GetValueTag(const std::string& sTag, const std::string& sXML) {
  const std::string abre = "<" + sTag + ">";
  const std::string fecha = "</" + sTag + ">";
  auto inicio = sXML.find(abre);
  auto fim = sXML.find(fecha);
  if (inicio == std::string::npos || fim == std::string::npos) return {};
  inicio += abre.size();
  if (fim < inicio) return {};
  return sXML.substr(inicio, fim - inicio);
}

bool FindString(const std::string& sSubString, const std::string& sString) {
  return sString.find(sSubString) != std::string::npos;
}

std::string DecodificaHTML(const std::string& Texto) {
  static const std::pair<const char*, char> nomes[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string saida;
  std::size_t i = 0;
  while (i < Texto.size()) {
    auto fim = Texto[i] == '&' ? Texto.find(';', i + 1) : std::string::npos;
    bool decodificou = false;
    if (fim != std::string::npos && fim - i <= 10) {
      const std::string nome = Texto.substr(i + 1, fim - i - 1);
      if (nome.size() > 1 && nome[0] == '#') {
        const bool hexa = nome[1] == 'x' || nome[1] == 'X';
        const char* primeiro = nome.data() + (hexa ? 2 : 1);
        const char* ultimo = nome.data() + nome.size();
        unsigned long codigo = 0;
        auto [resto, erro] = std::from_chars(primeiro, ultimo, codigo, hexa ? 16 : 10);
        if (erro == std::errc() && resto == ultimo && primeiro != ultimo && codigo > 0 && codigo <= 0x10FFFF) {
          acrescentaUtf8(saida, codigo);
          decodificou = true;
        }
      } else {
        for (const auto& [referencia, caractere] : nomes)
          if (nome == referencia) {
            saida += caractere;
            decodificou = true;
          }
      }
    }
    if (decodificou) {
      i = fim + 1;
    } else {
      saida += Texto[i++];
    }
  }
  return saida;
}

std::string InsereHifenCEP(const std::string& CEP) {
  std::string saida = CEP;
  saida.insert(std::min<std::size_t>(5, saida.size()), "-");
  return saida;
}

void LeInscricao(const std::string& Bloco, TXMLCadastro& d) {
  d.SituacaoCadastro = GetValueTag("cSit", Bloco);
  d.Nome = DecodificaHTML(GetValueTag("xNome", Bloco));
  d.Fantasia = DecodificaHTML(GetValueTag("xFant", Bloco));
  d.CNPJ = GetValueTag("CNPJ", Bloco);
  d.IE = GetValueTag("IE", Bloco);
  d.RegimeApuracao = GetValueTag("xRegApur", Bloco);
  d.CNAE = GetValueTag("CNAE", Bloco);
  d.UF = GetValueTag("UF", Bloco);
}

void LeEndereco(const std::string& Bloco, TXMLCadastro& d, bool SomenteNumerosCEP) {
  d.Endereco = DecodificaHTML(GetValueTag("xLgr", Bloco));
  const std::string complemento = DecodificaHTML(GetValueTag("xCpl", Bloco));
  if (!complemento.empty()) d.Endereco += ", " + complemento;
  d.Numero = GetValueTag("nro", Bloco);
  d.Bairro = DecodificaHTML(GetValueTag("xBairro", Bloco));
  d.Cidade = FindString("<xMun>", Bloco) ? DecodificaHTML(GetValueTag("xMun", Bloco)) : std::string();
  if ((d.Cidade.empty() || d.Cidade == "-") && FindString("<cMun>", Bloco)) {
    const std::string codigo = SomenteNumeros(GetValueTag("cMun", Bloco));
    d.Cidade.clear();
    if (!codigo.empty()) {
      nexor::db::Query q(Data_Base());
      q.sql().add(SQL_CidadeIBGE);
      q.paramByName("codigo_municipio_ibge").setAsFloat(std::stod(codigo));
      q.paramByName("uf").setAsString(GetValueTag("UF", Bloco));
      q.open();
      if (!q.isEmpty()) d.Cidade = q.field(0).asString();
    }
  }
  const std::string cep = GetValueTag("CEP", Bloco);
  d.CEP = SomenteNumerosCEP ? SomenteNumeros(cep) : cep;
  if (!SomenteNumerosCEP && !d.CEP.empty()) d.CEP = InsereHifenCEP(d.CEP);
}

TRetornoConsultaCadastro ConsultaCadastro(const std::string& CNPJ, const std::string& UF) {
  TRetornoConsultaCadastro r;
  TXMLCadastro& d = r.Dados;
  auto falhou = [&r](std::string motivo) {
    TXMLCadastro vazio;
    vazio.XML = std::move(r.Dados.XML);
    vazio.MotivoRetorno = std::move(motivo);
    r.Dados = std::move(vazio);
    r.Falhou = true;
    return r;
  };
  try {
    std::optional<Parametros> p = leParametros();
    if (!p) return falhou(MSG_ParametrosNFE);

    std::optional<std::string> guardado = replyDoCache(CNPJ, UF);
    if (guardado) {
      d.XML = *guardado;
    } else {
      std::string falha;
      std::optional<std::string> resposta = pedeAoManager(*p, CNPJ, UF, falha);
      if (!resposta) return falhou(falha);
      d.XML = *resposta;
    }
    if (FindString("EXCEPTION", d.XML) || FindString("EspdManNFeException", d.XML)) return falhou(limpaExcecao(d.XML));
    if (!guardado && caracteresUtf8(d.XML) <= kMaximoCache && !GetValueTag("cStat", d.XML).empty()) {
      try {
        gravaCache(CNPJ, UF, d.XML);
      } catch (const std::exception&) {
        // The cache only saves the next request: the registry's answer stands without it.
      }
    }
    leResposta(d.XML, d);
    // A text without a status code is no registry reply (an error page, a cut-off body).
    if (d.SituacaoRetorno.empty())
      return falhou(d.MotivoRetorno.empty() ? "Retorno do Manager eDoc sem cStat" : d.MotivoRetorno);
  } catch (const std::exception& e) {
    return falhou(e.what());
  }
  return r;
}
