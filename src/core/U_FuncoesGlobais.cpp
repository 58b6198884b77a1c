#include "core/U_FuncoesGlobais.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <cctype>
#include <cmath>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobaisSQL.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/rounding.h"
#include "platform/text/text.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/messages.h"

using nexor::db::DateTime;
using nexor::db::FieldType;
using nexor::db::Query;
using nexor::db::Value;

namespace {

// The lines of BuscaValor and BuscaRegistro.
void montaBusca(Query& q, const std::string& tabela, const std::string& campos, const std::string& chave,
                const std::string& condicao, const Value& valor) {
  q.sql().setText(SQL_Busca(tabela, campos, chave, condicao));
  // Bound with its own type: a number or a date then compares as Oracle's implicit conversion of
  // its text would, whatever the column's affinity.
  q.paramByName("1").setValue(valor);
  q.open();
}

}  // namespace

// --- TParams ---------------------------------------------------------------------------------

nexor::db::Param* TParams::FindParam(std::string_view nome) {
  for (auto& p : itens_)
    if (nexor::text::equalsIgnoreCase(p.name(), nome)) return &p;
  return nullptr;
}

nexor::db::Param& TParams::ParamByName(std::string_view nome) {
  if (auto* p = FindParam(nome)) return *p;
  throw nexor::db::Error(0, "Parameter '" + std::string(nome) + "' not found");
}

nexor::db::Param& TParams::Add(nexor::db::Param parametro) {
  itens_.push_back(std::move(parametro));
  return itens_.back();
}

// --- database helpers -----------------------------------------------------------------------

std::string RetornaNomeEmpresa(double Empresa) {
  if (Empresa <= 0) return "<Todas>";
  Query q(Data_Base());
  q.sql().setText(SQL_NomeEmpresa);
  q.paramByName("empresa").setAsFloat(Empresa);
  q.open();
  if (q.isEmpty()) return {};
  return QString::fromStdString(q.fieldByName("NOME").asString()).toUpper().toStdString();
}

std::unique_ptr<QImage> RetornaLogotipoEmpresa() {
  // A missing or unreadable logo only leaves the report without it; the callers print anyway.
  try {
    Query q(Data_Base());
    q.sql().setText(SQL_LogotipoEmpresa);
    q.open();
    if (q.isEmpty() || q.fieldByName("LOGOTIPO").isNull()) return nullptr;
    nexor::db::Blob bytes = q.fieldByName("LOGOTIPO").asBlob();
    auto imagem = std::make_unique<QImage>();
    if (!imagem->loadFromData(bytes.data(), static_cast<int>(bytes.size()))) return nullptr;
    return imagem;
  } catch (const std::exception&) {
    return nullptr;
  }
}

QByteArray LogotipoEmpresaPNG() {
  QByteArray bytes;
  if (std::unique_ptr<QImage> logo = RetornaLogotipoEmpresa()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo->save(&buffer, "PNG");
  }
  return bytes;
}

std::string RetornaUsuario() {
  Query q(Data_Base());
  q.sql().setText(SQL_Usuario);
  q.open();
  return q.fieldByName("USER").asString();
}

int RetornaCodigoUsuario() {
  Query q(Data_Base());
  q.sql().setText(SQL_CodigoUsuario);
  q.open();
  return static_cast<int>(q.fieldByName("CODIGO_USER").asInteger());
}

Value BuscaValor(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                 const std::string& Condicao, const Value& Valor) {
  Query q(Data_Base());
  montaBusca(q, Tabela, Campo, Chave, Condicao, Valor);
  if (q.isEmpty()) return Value();
  return q.field(0).value();
}

std::unique_ptr<TParams> BuscaRegistro(const std::string& Tabela, const std::string& Campos, const std::string& Chave,
                                       const std::string& Condicao, const Value& Valor) {
  Query q(Data_Base());
  montaBusca(q, Tabela, Campos, Chave, Condicao, Valor);
  if (q.isEmpty()) return nullptr;
  auto params = std::make_unique<TParams>();
  for (int i = 0; i < q.fieldCount(); ++i) {
    const nexor::db::Field& campo = q.field(i);
    nexor::db::Param& p = params->Add(nexor::db::Param(campo.fieldName()));
    p.setAsString(campo.asString());
    p.setDataType(campo.dataType());
  }
  return params;
}

Value RetornaConfiguracao(const std::string& Campo) {
  Query q(Data_Base());
  q.sql().setText(SQL_Configuracao(Campo));
  q.open();
  if (q.isEmpty()) return Value();
  return q.field(0).value();
}

Value RetornaEmpresa() {
  Query q(Data_Base());
  q.sql().setText(SQL_Empresa);
  q.open();
  const nexor::db::Field& empresa = q.fieldByName("EMPRESA");
  // A session without a company says so with NULL, rather than company 0.
  if (empresa.isNull()) return Value();
  return Value(static_cast<long long>(empresa.asInteger()));
}

double ProximoSequencial(const std::string& Sequence) { return ProximoSequencial(Sequence, *Data_Base()); }

double ProximoSequencial(const std::string& Sequence, nexor::db::Database& Banco) {
  const std::string nome = nexor::text::trim(Sequence);
  try {
    Query q(&Banco);
    q.sql().setText(SQL_ProximoSequencial(nome));
    q.open();
    return q.fieldByName("SEQUENCIAL").asFloat();
  } catch (const nexor::db::Error& e) {
    throw nexor::db::Error(e.code(), "Sequence " + nome + " não existe!");
  } catch (const std::exception&) {
    throw nexor::db::Error(0, "Sequence " + nome + " não existe!");
  }
}

DateTime DataServidor() {
  Query q(Data_Base());
  q.sql().setText(SQL_DataServidor);
  q.setFieldType("DATA", FieldType::DateTime);
  q.open();
  return q.fieldByName("DATA").asDateTime();
}

std::string RetornaRamoAtividade(double Empresa) {
  Query q(Data_Base());
  q.sql().setText(SQL_RamoAtividade);
  q.paramByName("CODIGO_EMPRESA").setAsFloat(Empresa);
  q.open();
  if (q.isEmpty()) return {};
  return q.fieldByName("RAMO_ATIVIDADE").asString();
}

bool CategoriaPedidoAtiva(double Categoria) {
  if (Categoria == 0) return true;
  Query q(Data_Base());
  q.sql().setText(SQL_CategoriaPedido);
  q.paramByName("sequencial_categoria_pedido").setAsFloat(Categoria);
  q.open();
  if (q.isEmpty()) {
    nexor::ui::messageBox("Categoria não cadastrada!", "Atenção", nexor::ui::MessageKind::Warning,
                          nexor::ui::buttons::Ok);
    return false;
  }
  if (q.fieldByName("ATIVA").asFloat() == 0) {
    nexor::ui::messageBox("Atenção! Esta categoria está desativada!", "Atenção", nexor::ui::MessageKind::Error,
                          nexor::ui::buttons::Ok);
    return false;
  }
  return true;
}

int EntidadeAtiva(double IdEntidade) {
  Query q(Data_Base());
  q.sql().setText(SQL_EntidadeAtiva);
  q.paramByName("id_entidade").setAsFloat(IdEntidade);
  q.open();
  if (q.isEmpty()) return 0;
  return static_cast<int>(q.fieldByName("ATIVA").asInteger());
}

// --- helpers without database ----------------------------------------------------------------

std::string SubstituiTexto(const std::string& Texto, const std::string& Antigo, const std::string& Novo) {
  if (Antigo.empty()) return Texto;
  std::string saida;
  std::size_t de = 0;
  for (std::size_t achou; (achou = Texto.find(Antigo, de)) != std::string::npos; de = achou + Antigo.size())
    saida.append(Texto, de, achou - de).append(Novo);
  return saida.append(Texto, de, std::string::npos);
}

void SubstituiTextoSQL(Query& Query, const std::string& Antigo, const std::string& Novo) {
  for (int i = 0; i < Query.sql().count(); ++i) {
    std::string linha = SubstituiTexto(Query.sql()[i], Antigo, Novo);
    if (linha != Query.sql()[i]) Query.sql().setLine(i, std::move(linha));
  }
  Query.close();
}

bool RegistroAlterado(const nexor::db::Dataset* Query) {
  using nexor::db::DatasetState;
  if (!Query || !Query->active()) return false;
  const DatasetState estado = Query->state();
  if (estado == DatasetState::Browse && Query->currentRow() < 0) return false;
  for (int i = 0; i < Query->fieldCount(); ++i) {
    const nexor::db::Field& campo = Query->field(i);
    // Calculated and client fields are not part of the record.
    if (campo.kind() != nexor::db::FieldKind::Data) continue;
    if (campo.dataType() == FieldType::Blob) {
      if (campo.value() != campo.oldValue()) return true;
    } else if (estado == DatasetState::Edit) {
      if (campo.asString() != campo.asStringOf(campo.oldValue())) return true;
    } else if (estado == DatasetState::Insert) {
      if (!campo.isNull()) return true;
    }
  }
  return false;
}

namespace {

// Treats a control by its kind; false for containers and what is left alone.
bool trataControle(QWidget* w, bool habilita) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    edit->setReadOnly(!habilita);
    return true;
  }
  if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
      qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
      qobject_cast<nexor::ui::GridView*>(w)) {
    w->setEnabled(habilita);
    return true;
  }
  return false;
}

}  // namespace

void HabilitaControles(QWidget* Container, bool Habilita) {
  if (!Container) return;
  for (QObject* filho : Container->children()) {
    auto* w = qobject_cast<QWidget*>(filho);
    if (!w || w->isWindow()) continue;
    // A control's own parts (the edit box of a combo or date editor) belong to it: only
    // containers are walked.
    if (!trataControle(w, Habilita)) HabilitaControles(w, Habilita);
  }
}

Value IIf(const Value& Condicao, const Value& SeVerdadeiro, const Value& SeFalso) {
  bool verdadeiro = false;
  if (const std::string* t = Condicao.textIf()) {
    const std::string texto = nexor::text::trim(*t);
    if (nexor::text::equalsIgnoreCase(texto, "true")) {
      verdadeiro = true;
    } else if (!nexor::text::equalsIgnoreCase(texto, "false")) {
      bool ok = false;
      double n = QString::fromStdString(texto).toDouble(&ok);
      if (!ok) throw nexor::db::Error(0, "Could not convert variant of type (String) into type (Boolean)");
      verdadeiro = n != 0;
    }
  } else if (Condicao.isNull()) {
    throw nexor::db::Error(0, "Could not convert variant of type (Null) into type (Boolean)");
  } else {
    verdadeiro = Condicao.toFloat() != 0;
  }
  return verdadeiro ? SeVerdadeiro : SeFalso;
}

long long ArredondaMoeda(double Valor) {
  // As a currency value: four decimals, held as an integer count of ten-thousandths.
  const long long escalado = std::llround(nexor::db::roundHalfEven(Valor, 4) * 10000.0);
  const long long inteiro = escalado / 10000;
  return escalado % 10000 >= 5000 ? inteiro + 1 : inteiro;
}

double Arredonda(double Valor, int Decimais) { return nexor::db::roundHalfEven(Valor, Decimais); }

std::string SomenteNumeros(const std::string& Texto) {
  std::string saida;
  for (char c : Texto)
    if (c >= '0' && c <= '9') saida += c;
  return saida;
}

DateTime PrimeiroDiaMes(DateTime Data) {
  nexor::db::CivilDateTime d = nexor::db::decodeDateTime(Data);
  return nexor::db::encodeDate(d.year, d.month, 1);
}

// --- the SQL marker convention ----------------------------------------------------------------

int LinhaMarcador(const nexor::db::StringList& Sql, std::string_view Marcador) {
  for (int i = Sql.count() - 1; i >= 0; --i)
    if (Sql[i].find(Marcador) != std::string::npos) return i;
  return -1;
}

void MontaSQLPesquisa(nexor::db::StringList& Sql, const std::string& Instrucao, const std::string& Ordem) {
  Sql.clear();
  Sql.add("SELECT * FROM (");
  Sql.add(Instrucao);
  Sql.add(")");
  Sql.add(ClausulaWhere);
  Sql.add(ClausulaOrderBy);
  if (!Ordem.empty()) Sql.add(Ordem);
}

void DefineCriterioSQL(nexor::db::StringList& Sql, const std::string& Criterio) {
  int onde = LinhaMarcador(Sql, ClausulaWhere);
  int ordem = LinhaMarcador(Sql, ClausulaOrderBy);
  if (ordem < 0) ordem = Sql.count();
  if (onde < 0 || onde > ordem) onde = ordem;
  for (int i = ordem - 1; i >= onde; --i) Sql.remove(i);
  Sql.insert(onde, ClausulaWhere);
  Sql.insert(onde + 1, Criterio);
}

void DefineOrdemSQL(nexor::db::StringList& Sql, const std::string& Ordem) {
  int ordem = LinhaMarcador(Sql, ClausulaOrderBy);
  if (ordem >= 0)
    while (Sql.count() > ordem) Sql.remove(Sql.count() - 1);
  if (LinhaMarcador(Sql, ClausulaWhere) < 0) Sql.add(ClausulaWhere);
  Sql.add(ClausulaOrderBy);
  Sql.add(Ordem);
}
