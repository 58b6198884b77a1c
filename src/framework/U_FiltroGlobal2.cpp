#include "framework/U_FiltroGlobal2.h"

#include <QCursor>
#include <QLayout>
#include <algorithm>
#include <exception>

#include "core/U_FuncoesGlobais.h"
#include "framework/C_OrdenaTitulo.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"

namespace {

using nexor::db::Value;

std::string Apara(std::string s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::string TextoDe(nexor::db::Dataset& d, const char* campo) {
  const nexor::db::Field& f = d.fieldByName(campo);
  return f.isNull() ? std::string() : f.asString();
}

// A parameter name of the filter's own, never one of the list query's.
std::string NomeParametro(const nexor::db::Query& Tabela, int& contador) {
  auto& q = const_cast<nexor::db::Query&>(Tabela);
  std::string nome;
  do {
    nome = "FILTRO_GLOBAL2_" + std::to_string(++contador);
  } while (q.findParam(nome));
  return nome;
}

enum class TTipo { Texto, Data, Numero };

TTipo TipoDoCampo(const nexor::db::Field& f) {
  switch (f.dataType()) {
    case nexor::db::FieldType::Text:
    case nexor::db::FieldType::Unknown:
      return TTipo::Texto;
    case nexor::db::FieldType::DateTime:
      return TTipo::Data;
    default:
      return TTipo::Numero;
  }
}

std::optional<double> LeNumero(const std::string& texto) {
  if (auto v = nexor::db::strToFloat(texto)) return v;
  // A point as the decimal separator is read too: "1.5" is what a number field shows elsewhere.
  nexor::db::FormatSettings ponto = nexor::db::formatSettings();
  ponto.decimalSeparator = '.';
  ponto.thousandSeparator = ',';
  return nexor::db::strToFloat(texto, ponto);
}

}  // namespace

const std::vector<std::string>& OperadoresFiltro() {
  static const std::vector<std::string> operadores = {"CONTENDO",    "DENTRO", "DIFERENTE",   "ENTRE",
                                                      "FINALIZADO",  "IGUAL",  "INICIADO",    "MAIOR",
                                                      "MAIOR IGUAL", "MENOR",  "MENOR IGUAL", "NULO"};
  return operadores;
}

TFiltroMontado MontaFiltro(const nexor::db::Query& Tabela, nexor::db::Dataset& Criterios) {
  TFiltroMontado r;
  std::vector<std::string> linhas = Tabela.sql().lines();
  nexor::db::StringList copia;
  for (const std::string& l : linhas) copia.add(l);
  const int ordem = LinhaMarcador(copia, ClausulaOrderBy);
  if (ordem > 0) {
    r.Ordem.assign(linhas.begin() + ordem, linhas.end());
    linhas.resize(ordem);
  }
  nexor::db::StringList semOrdem;
  for (const std::string& l : linhas) semOrdem.add(l);
  const int where = LinhaMarcador(semOrdem, ClausulaWhere);
  if (where > 0) linhas.resize(where);

  int contador = 0;
  auto vincula = [&](const nexor::db::Field& campo, const std::string& texto, bool fimDoDia) -> std::string {
    const std::string nome = NomeParametro(Tabela, contador);
    Value v;
    switch (TipoDoCampo(campo)) {
      case TTipo::Texto:
        v = texto;
        break;
      case TTipo::Data: {
        const auto data = nexor::db::parseDateTime(texto);
        if (!data) {
          if (r.Erro.empty()) r.Erro = MSG_DataInvalida;
          break;
        }
        // "ENTRE 01/01 E 31/01" means the whole 31st, also its rows with a time of day.
        nexor::db::DateTime d = *data;
        if (fimDoDia && d.days == nexor::db::truncDate(d).days) d.days += 86399.0 / 86400.0;
        v = d;
        break;
      }
      case TTipo::Numero: {
        const auto n = LeNumero(texto);
        if (!n) {
          if (r.Erro.empty()) r.Erro = MSG_ErroCriterio;
          break;
        }
        v = *n;
        break;
      }
    }
    r.Valores.emplace_back(nome, v);
    return ":" + nome;
  };

  if (Criterios.active()) {
    Criterios.first();
    while (!Criterios.eof()) {
      const std::string campo = Apara(TextoDe(Criterios, "CAMPO"));
      if (campo.empty()) {
        Criterios.next();
        continue;
      }
      const nexor::db::Field* f = Tabela.findField(campo);
      if (!f) {
        if (r.Erro.empty()) r.Erro = MSG_ErroCriterio;
        Criterios.next();
        continue;
      }
      const std::string operador = TextoDe(Criterios, "OPERADOR");
      const std::string valor1 = Apara(TextoDe(Criterios, "VALOR1"));
      const std::string valor2 = Apara(TextoDe(Criterios, "VALOR2"));
      if (r.Criterios == 0) {
        linhas.push_back(ClausulaWhere);
        linhas.push_back("WHERE ");
      }
      std::string linha;
      // A typed % or _ is looked for as such.
      const std::string escape = nexor::text::likeEscapeClause;
      if (r.Criterios > 0) linha = TextoDe(Criterios, "CONECTOR") == "OU" ? "OR " : "AND ";
      linha += CampoEntreAspas(campo);
      if (operador == "DIFERENTE")
        linha += " <> " + vincula(*f, valor1, false);
      else if (operador == "MAIOR")
        linha += " > " + vincula(*f, valor1, false);
      else if (operador == "MAIOR IGUAL")
        linha += " >= " + vincula(*f, valor1, false);
      else if (operador == "MENOR")
        linha += " < " + vincula(*f, valor1, false);
      else if (operador == "MENOR IGUAL")
        linha += " <= " + vincula(*f, valor1, true);
      else if (operador == "CONTENDO")
        linha += " LIKE " + vincula(*f, "%" + nexor::text::likeLiteral(valor1) + "%", false) + escape;
      else if (operador == "INICIADO")
        linha += " LIKE " + vincula(*f, nexor::text::likeLiteral(valor1) + "%", false) + escape;
      else if (operador == "FINALIZADO")
        linha += " LIKE " + vincula(*f, "%" + nexor::text::likeLiteral(valor1), false) + escape;
      else if (operador == "ENTRE")
        linha += " BETWEEN " + vincula(*f, valor1, false) + " AND " + vincula(*f, valor2, true);
      else if (operador == "DENTRO") {
        std::string lista;
        std::size_t inicio = 0;
        while (true) {
          const std::size_t virgula = valor1.find(',', inicio);
          const std::string item =
              Apara(valor1.substr(inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio));
          lista += (lista.empty() ? "" : ", ") + vincula(*f, item, false);
          if (virgula == std::string::npos) break;
          inicio = virgula + 1;
        }
        linha += " IN (" + lista + ")";
      } else if (operador == "NULO")
        linha += " IS NULL";
      else
        linha += " = " + vincula(*f, valor1, false);
      linhas.push_back(linha);
      ++r.Criterios;
      Criterios.next();
    }
  }
  r.Linhas = std::move(linhas);
  return r;
}

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent)
    : TF_Single_Form5(parent, "F_FiltroGlobal2"),
      Q_Criterio({{"CONECTOR", nexor::db::FieldType::Text, 2},
                  {"CAMPO", nexor::db::FieldType::Text, 30},
                  {"OPERADOR", nexor::db::FieldType::Text, 15},
                  {"VALOR1", nexor::db::FieldType::Text, 40},
                  {"VALOR2", nexor::db::FieldType::Text, 40}}),
      DS_Criterio(&Q_Criterio),
      Q_Campos({{"CAMPO", nexor::db::FieldType::Text, 30}, {"LEGENDA", nexor::db::FieldType::Text, 80}}),
      DS_Campos(&Q_Campos) {
  using namespace nexor::ui;
  setWindowTitle("Filtro");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Q_Criterio.setName("Q_Criterio");
  Q_Campos.setName("Q_Campos");
  Q_Criterio.addCalculatedField("LEGENDA", nexor::db::FieldType::Text, 80);
  Q_Criterio.onCalcFields = [this](nexor::db::Dataset& d) {
    d.fieldByName("LEGENDA").setValue(
        LegendaDoCampo(d.fieldByName("CAMPO").isNull() ? std::string() : d.fieldByName("CAMPO").asString()));
  };
  QryTeste.setName("QryTeste");
  B_Sair->setVisible(false);
  B_OK = speedButton(ToolBar1, "B_OK", "&OK");
  B_Cancela = speedButton(ToolBar1, "B_Cancela", "&Cancela");

  label(this, "Label1", "Critério de Seleção");
  DBCtrlGrid1 = new GridView(this, "DBCtrlGrid1");
  place(DBCtrlGrid1, "DBCtrlGrid1");
  DBCtrlGrid1->setDataSource(&DS_Criterio);
  // The connector has no heading of its own; a blank one keeps the field name off it.
  DBCtrlGrid1->addColumn("CONECTOR", " ", 40);
  DBCtrlGrid1->addColumn("LEGENDA", "Campo", 200);
  DBCtrlGrid1->addColumn("OPERADOR", "Operador", 120);
  DBCtrlGrid1->addColumn("VALOR1", "Valor", 180);
  DBCtrlGrid1->addColumn("VALOR2", "Valor", 180);
  DBCtrlGrid1->setReadOnly(true);
  DBCtrlGrid1->setMinimumHeight(8 * 24 + 28);

  QFrame* linha = panel(this, "Panel1", Qt::Horizontal);
  DBComboBox3 = new DbComboBox(linha, "DBComboBox3");
  place(DBComboBox3, "DBComboBox3");
  DBComboBox3->addItems({"E", "OU"});
  DBComboBox1 = new DbLookupComboBox(linha, "DBComboBox1");
  place(DBComboBox1, "DBComboBox1");
  DBComboBox1->setMinimumWidth(200);
  DBComboBox1->setListSource(&DS_Campos, "CAMPO", "LEGENDA");
  DBComboBox2 = new DbComboBox(linha, "DBComboBox2");
  place(DBComboBox2, "DBComboBox2");
  for (const std::string& o : OperadoresFiltro()) DBComboBox2->addItem(QString::fromStdString(o));
  DBEdit1 = new DbEdit(linha, "DBEdit1");
  place(DBEdit1, "DBEdit1");
  DBEdit2 = new DbEdit(linha, "DBEdit2");
  place(DBEdit2, "DBEdit2");
  B_Insere = speedButton(linha, "B_Insere", "+", "Inserir critério");
  B_Apaga = speedButton(linha, "B_Apaga", "-", "Excluir critério");
  const std::pair<FieldBinding*, const char*> ligacoes[] = {{DBComboBox3, "CONECTOR"},
                                                            {DBComboBox1, "CAMPO"},
                                                            {DBComboBox2, "OPERADOR"},
                                                            {DBEdit1, "VALOR1"},
                                                            {DBEdit2, "VALOR2"}};
  for (auto [controle, campo] : ligacoes) {
    controle->setDataSource(&DS_Criterio);
    controle->setDataField(campo);
    // Choosing a field or an operator before "+" starts the first criterion.
    controle->setAppendWhenEmpty(true);
  }

  Q_Criterio.afterInsert = [this](nexor::db::Dataset& d) { Q_CriterioAfterInsert(d); };
  B_OK->onClick = [this](QObject* s) { B_OK1Click(s); };
  B_Cancela->onClick = [this](QObject* s) { B_Cancela1Click(s); };
  B_Insere->onClick = [this](QObject*) {
    if (Q_Criterio.state() != nexor::db::DatasetState::Browse) Q_Criterio.post();
    Q_Criterio.append();
  };
  B_Apaga->onClick = [this](QObject*) {
    if (Q_Criterio.active() && !Q_Criterio.isEmpty()) Q_Criterio.deleteRecord();
  };
  connect(DBComboBox2, &QComboBox::activated, this, [this](int) { DBComboBox2Change(); });
  // Entering a value, by click or key, first decides whether the operator takes it.
  events(DBEdit1).onEnter = [this](QObject*) { DBEdit1Click(); };
  events(DBEdit2).onEnter = [this](QObject*) { DBEdit2Click(); };
}

void TF_FiltroGlobal2::Filtro(nexor::db::Query& Tabela) {
  tabela_ = &Tabela;
  PreencheCampos(Tabela);
  // A new criterion starts on the first field offered.
  CampoDefault = Q_Campos.isEmpty() ? std::string() : Q_Campos.fieldByName("CAMPO").asString();
  ParametersValues.clear();
  for (int i = 0; i < Tabela.paramCount(); ++i)
    ParametersValues.emplace_back(Tabela.param(i).name(), Tabela.param(i).value());
  struct Limpa {
    TF_FiltroGlobal2& f;
    ~Limpa() {
      f.ParametersValues.clear();
      f.tabela_ = nullptr;
    }
  } limpa{*this};

  if (!Q_Criterio.active()) Q_Criterio.open();
  Q_Criterio.first();
  OK_ = false;
  if (showModal() != nexor::ui::ModalResult::Ok) return;
  const TFiltroMontado filtro = MontaFiltro(Tabela, Q_Criterio);
  OK_ = Aplica(Tabela, filtro);
}

bool TF_FiltroGlobal2::Aplica(nexor::db::Query& Tabela, const TFiltroMontado& Filtro) {
  auto devolveParametros = [&](nexor::db::Query& q) {
    for (const auto& [nome, valor] : ParametersValues)
      if (nexor::db::Param* p = q.findParam(nome)) p->setValue(valor);
    for (const auto& [nome, valor] : Filtro.Valores)
      if (nexor::db::Param* p = q.findParam(nome)) p->setValue(valor);
  };
  bool valido = Filtro.Erro.empty();
  if (valido) {
    try {
      if (Tabela.database()) QryTeste.setDatabase(Tabela.database());
      QryTeste.sql().clear();
      for (const std::string& l : Filtro.Linhas) QryTeste.sql().add(l);
      QryTeste.sql().add(Filtro.Criterios > 0 ? "AND 1 = 0" : "WHERE 1 = 0");
      devolveParametros(QryTeste);
      QryTeste.open();
      QryTeste.close();
    } catch (const nexor::db::Abort&) {
      throw;
    } catch (const std::exception&) {
      // Whatever the engine says, the criteria are what is wrong: the list stays as it was.
      valido = false;
    }
  }
  if (!valido) {
    nexor::ui::messageDlg(MSG_ErroCriterio, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    return false;
  }
  Tabela.close();
  Tabela.sql().clear();
  for (const std::string& l : Filtro.Linhas) Tabela.sql().add(l);
  for (const std::string& l : Filtro.Ordem) Tabela.sql().add(l);
  devolveParametros(Tabela);
  Tabela.open();
  return true;
}

std::string TF_FiltroGlobal2::LegendaDoCampo(const std::string& Campo) const {
  if (Campo.empty() || !Q_Campos.active()) return Campo;
  const nexor::db::Field& nome = Q_Campos.fieldByName("CAMPO");
  for (int r = 0; r < Q_Campos.recordCount(); ++r)
    if (Q_Campos.valueAt(r, nome).toText() == Campo)
      return Q_Campos.valueAt(r, Q_Campos.fieldByName("LEGENDA")).toText();
  return Campo;
}

// The list's fields by the captions its grid shows them with; the fields the grid does not show
// are the statement's own (keys, flags) and stay out, unless the list has no grid to say. A
// caption two fields share comes with its group ("Data (Cancelamento)"), or else its field, so
// that no two entries read the same.
void TF_FiltroGlobal2::PreencheCampos(const nexor::db::Query& Tabela) {
  struct Entrada {
    std::string nome;
    TLegendaCampo legenda;
  };
  std::vector<Entrada> campos, todos;
  for (int i = 0; i < Tabela.fieldCount(); ++i) {
    const std::string nome = Tabela.field(i).fieldName();
    TLegendaCampo legenda = Legenda ? Legenda(nome) : TLegendaCampo{};
    if (!legenda.Titulo.empty()) campos.push_back({nome, legenda});
    if (legenda.Titulo.empty()) legenda.Titulo = Tabela.field(i).displayLabel();
    todos.push_back({nome, legenda});
  }
  if (campos.empty()) campos = std::move(todos);
  auto repetidos = [&](auto mesmo) { return std::count_if(campos.begin(), campos.end(), mesmo) > 1; };
  Q_Campos.close();
  Q_Campos.open();
  for (const Entrada& e : campos) {
    std::string texto = e.legenda.Titulo;
    if (repetidos([&](const Entrada& o) { return o.legenda.Titulo == e.legenda.Titulo; }) && texto != e.nome) {
      const bool grupoBasta = !e.legenda.Grupo.empty() && !repetidos([&](const Entrada& o) {
        return o.legenda.Titulo == e.legenda.Titulo && o.legenda.Grupo == e.legenda.Grupo;
      });
      texto += " (" + (grupoBasta ? e.legenda.Grupo : e.nome) + ")";
    }
    Q_Campos.append();
    Q_Campos.fieldByName("CAMPO").setValue(e.nome);
    Q_Campos.fieldByName("LEGENDA").setValue(texto);
    Q_Campos.post();
  }
  Q_Campos.first();
  // Criteria kept from an earlier use were copied in before the captions were known.
  if (!Q_Criterio.active()) return;
  for (Q_Criterio.first(); !Q_Criterio.eof(); Q_Criterio.next()) {
    Q_Criterio.edit();
    Q_Criterio.fieldByName("CAMPO").setValue(Q_Criterio.fieldByName("CAMPO").value());
    Q_Criterio.post();
  }
}

void TF_FiltroGlobal2::B_OK1Click(QObject*) {
  setActiveControl(nullptr);
  if (Q_Criterio.state() != nexor::db::DatasetState::Browse) Q_Criterio.post();
  // A date that does not read stops here, with the dialog and what was typed still there.
  if (tabela_) {
    const nexor::db::Bookmark onde = Q_Criterio.bookmark();
    const TFiltroMontado filtro = MontaFiltro(*tabela_, Q_Criterio);
    if (Q_Criterio.bookmarkValid(onde)) Q_Criterio.gotoBookmark(onde);
    if (filtro.Erro == MSG_DataInvalida) {
      nexor::ui::messageDlg(MSG_DataInvalida, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
      return;
    }
  }
  setModalResult(nexor::ui::ModalResult::Ok);
}

void TF_FiltroGlobal2::B_Cancela1Click(QObject*) {
  if (Q_Criterio.state() != nexor::db::DatasetState::Browse) Q_Criterio.cancel();
  setModalResult(nexor::ui::ModalResult::Cancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(nexor::db::Dataset& DataSet) {
  DataSet.fieldByName("CONECTOR").setValue("E");
  DataSet.fieldByName("OPERADOR").setValue("IGUAL");
  if (DBComboBox1->currentIndex() < 0 || DataSet.fieldByName("CAMPO").isNull())
    DataSet.fieldByName("CAMPO").setValue(CampoDefault);
}

void TF_FiltroGlobal2::DBComboBox2Change() {
  DBComboBox2->updateRecord();
  const std::string operador = DBComboBox2->currentText().toStdString();
  if (!Q_Criterio.active() || Q_Criterio.isEmpty()) return;
  if (operador != "ENTRE") {
    if (Q_Criterio.state() == nexor::db::DatasetState::Browse) Q_Criterio.edit();
    if (operador == "NULO") Q_Criterio.fieldByName("VALOR1").clear();
    Q_Criterio.fieldByName("VALOR2").clear();
  }
  DBEdit1Click();
  DBEdit2Click();
}

void TF_FiltroGlobal2::DBEdit1Click() {
  const bool nulo = DBComboBox2->currentText() == "NULO";
  DBEdit1->setReadOnly(nulo);
  DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click() {
  const bool entre = DBComboBox2->currentText() == "ENTRE";
  DBEdit2->setReadOnly(!entre);
  DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

TLegendaCampo LegendaDaGrade(const TF_EntryGrid5& Lista, const std::string& Campo) {
  QString titulo, grupo;
  if (Lista.Grid) {
    if (const nexor::ui::GridColumn* c = Lista.Grid->column(Campo)) titulo = c->caption;
  } else if (Lista.cxGridBandTV) {
    titulo = Lista.cxGridBandTV->columnCaption(Campo);
    grupo = Lista.cxGridBandTV->columnBandCaption(Campo);
  }
  return {titulo.simplified().toStdString(), grupo.simplified().toStdString()};
}

void InstalaFiltroGlobal2() {
  DefineCriaFiltroGlobal2([](TF_EntryGrid5& Lista) -> std::unique_ptr<IFiltroGlobal2> {
    auto f = std::make_unique<TF_FiltroGlobal2>();
    f->Legenda = [&Lista](const std::string& Campo) { return LegendaDaGrade(Lista, Campo); };
    return f;
  });
}
