#include "services/U_RelogioLocal.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/db/datetime.h"

namespace {

std::mutex relogioMutex;
std::optional<nexor::db::DateTime> agoraFixa;

nexor::db::DateTime deTm(const std::tm& t, int ms) {
  return nexor::db::encodeDateTime({t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms});
}

std::tm paraTm(const nexor::db::CivilDateTime& c) {
  std::tm t{};
  t.tm_year = c.year - 1900;
  t.tm_mon = c.month - 1;
  t.tm_mday = c.day;
  t.tm_hour = c.hour;
  t.tm_min = c.minute;
  t.tm_sec = c.second;
  t.tm_isdst = -1;
  return t;
}

}  // namespace

nexor::db::DateTime AgoraLocal() {
  {
    std::lock_guard lock(relogioMutex);
    if (agoraFixa) return *agoraFixa;
  }
  return nexor::db::localNow();
}

void FixaRelogioLocal(std::optional<nexor::db::DateTime> agora) {
  std::lock_guard lock(relogioMutex);
  agoraFixa = agora;
}

std::optional<nexor::db::DateTime> LeDataIso(const std::string& texto) {
  int ano, mes, dia, hora, minuto, consumidos = 0;
  if (std::sscanf(texto.c_str(), "%4d-%2d-%2dT%2d:%2d%n", &ano, &mes, &dia, &hora, &minuto, &consumidos) != 5 ||
      consumidos != 16)
    return std::nullopt;
  std::size_t pos = 16;
  int segundo = 0, ms = 0;
  auto digitos = [&](std::size_t n, int& out) {
    if (pos + n > texto.size()) return false;
    out = 0;
    for (std::size_t i = 0; i < n; ++i) {
      char c = texto[pos + i];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    pos += n;
    return true;
  };
  if (pos < texto.size() && texto[pos] == ':') {
    ++pos;
    if (!digitos(2, segundo)) return std::nullopt;
    if (pos < texto.size() && texto[pos] == '.') {
      ++pos;
      std::size_t inicio = pos;
      double fracao = 0, escala = 0.1;
      while (pos < texto.size() && texto[pos] >= '0' && texto[pos] <= '9') {
        fracao += (texto[pos] - '0') * escala;
        escala /= 10;
        ++pos;
      }
      if (pos == inicio) return std::nullopt;
      ms = static_cast<int>(std::lround(fracao * 1000));
      if (ms == 1000) ms = 999;
    }
  }
  int deslocamento = 0;  // minutes east of UTC
  if (pos < texto.size()) {
    char sinal = texto[pos];
    if (sinal == 'Z' || sinal == 'z') {
      ++pos;
    } else if (sinal == '+' || sinal == '-') {
      ++pos;
      int h, m = 0;
      if (!digitos(2, h)) return std::nullopt;
      if (pos < texto.size() && texto[pos] == ':') ++pos;
      if (pos < texto.size() && !digitos(2, m)) return std::nullopt;
      deslocamento = (sinal == '-' ? -1 : 1) * (h * 60 + m);
    }
  }
  if (pos != texto.size() || !nexor::db::isValidDate(ano, mes, dia) || hora > 23 || minuto > 59 || segundo > 59)
    return std::nullopt;
  std::tm utc = paraTm({ano, mes, dia, hora, minuto, segundo, 0});
  std::time_t instante = timegm(&utc) - static_cast<std::time_t>(deslocamento) * 60;
  std::tm local{};
  localtime_r(&instante, &local);
  return deTm(local, ms);
}

std::string DataIsoUtc(nexor::db::DateTime local) {
  nexor::db::CivilDateTime c = nexor::db::decodeDateTime(local);
  std::tm t = paraTm(c);
  std::time_t instante = std::mktime(&t);
  std::tm utc{};
  gmtime_r(&instante, &utc);
  char texto[64];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return texto;
}
