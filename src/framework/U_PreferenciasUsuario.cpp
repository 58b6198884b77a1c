#include "framework/U_PreferenciasUsuario.h"

#include <QCheckBox>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/U_DataModule_Library.h"
#include "framework/U_PreferenciasUsuarioSQL.h"
#include "platform/db/query.h"

namespace {

// Depth first: a child with children of its own is walked before it is looked at.
void PercorreCaixas(QWidget* Grupo, const std::function<void(QCheckBox&)>& Visita) {
  for (QObject* filho : Grupo->children()) {
    auto* w = qobject_cast<QWidget*>(filho);
    if (!w) continue;
    if (w->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) PercorreCaixas(w, Visita);
    if (auto* caixa = qobject_cast<QCheckBox*>(w)) Visita(*caixa);
  }
}

// An ini file's sections in order; sections and keys are found without regard to case.
class TIniMemoria {
 public:
  explicit TIniMemoria(const QString& Texto = {}) {
    int secao = -1;
    for (const QString& bruta : Texto.split('\n')) {
      const QString linha = bruta.trimmed();
      if (linha.isEmpty() || linha.startsWith(';')) continue;
      if (linha.startsWith('[') && linha.endsWith(']')) {
        secao = indice(linha.mid(1, linha.size() - 2), true);
      } else if (secao >= 0 && linha.contains('=')) {
        const int igual = linha.indexOf('=');
        escreve(secao, linha.left(igual).trimmed(), linha.mid(igual + 1).trimmed());
      }
    }
  }

  std::optional<QString> Le(const QString& Secao, const QString& Chave) const {
    for (const auto& s : secoes_) {
      if (s.nome.compare(Secao, Qt::CaseInsensitive) != 0) continue;
      for (const auto& [k, v] : s.valores)
        if (k.compare(Chave, Qt::CaseInsensitive) == 0) return v;
    }
    return std::nullopt;
  }
  // Two boxes of the same name share one section, as in any ini file.
  void Escreve(const QString& Secao, const QString& Chave, const QString& Valor) {
    escreve(indice(Secao, true), Chave, Valor);
  }

  QString Texto() const {
    QString r;
    for (const auto& s : secoes_) {
      r += '[' + s.nome + "]\r\n";
      for (const auto& [k, v] : s.valores) r += k + '=' + v + "\r\n";
      r += "\r\n";
    }
    return r;
  }

 private:
  struct Secao {
    QString nome;
    std::vector<std::pair<QString, QString>> valores;
  };
  int indice(const QString& nome, bool cria) {
    for (std::size_t i = 0; i < secoes_.size(); ++i)
      if (secoes_[i].nome.compare(nome, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    if (!cria) return -1;
    secoes_.push_back({nome, {}});
    return static_cast<int>(secoes_.size()) - 1;
  }
  void escreve(int secao, const QString& chave, const QString& valor) {
    for (auto& [k, v] : secoes_[secao].valores) {
      if (k.compare(chave, Qt::CaseInsensitive) == 0) {
        v = valor;
        return;
      }
    }
    secoes_[secao].valores.emplace_back(chave, valor);
  }
  std::vector<Secao> secoes_;
};

// "True" and "False" in any case, and integers (0 is false).
std::optional<bool> Booleano(const QString& Texto) {
  if (Texto.compare("true", Qt::CaseInsensitive) == 0) return true;
  if (Texto.compare("false", Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const qlonglong n = Texto.toLongLong(&ok);
  if (ok) return n != 0;
  return std::nullopt;
}

std::string TextoPreferencias(QWidget* Grupo) {
  TIniMemoria ini;
  PercorreCaixas(Grupo,
                 [&](QCheckBox& c) { ini.Escreve(c.objectName(), "Checked", c.isChecked() ? "True" : "False"); });
  // The text is kept in the Windows code page of the original rows.
  const QByteArray bytes = ini.Texto().toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void AplicaPreferencias(const std::string& Texto, QWidget* Grupo) {
  const TIniMemoria ini(QString::fromLatin1(Texto.data(), static_cast<qsizetype>(Texto.size())));
  PercorreCaixas(Grupo, [&](QCheckBox& c) {
    if (const auto valor = ini.Le(c.objectName(), "Checked"))
      if (const auto marcado = Booleano(*valor)) c.setChecked(*marcado);
  });
}

}  // namespace

void GravaPreferenciasUsuario(const std::string& Formulario, QWidget* Grupo) {
  const std::string texto = TextoPreferencias(Grupo);
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_GravaPreferencias);
  q.paramByName("FORM").setAsString(Formulario);
  q.paramByName("PREFERENCIA").setAsBlob(nexor::db::Blob(texto.begin(), texto.end()));
  q.execSql();
}

void CarregaPreferenciasUsuario(const std::string& Formulario, QWidget* Grupo) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_Preferencias);
  q.paramByName("FORM").setAsString(Formulario);
  q.open();
  if (q.isEmpty()) return;
  const nexor::db::Blob blob = q.fieldByName("PREFERENCIA").asBlob();
  AplicaPreferencias(std::string(blob.begin(), blob.end()), Grupo);
}
