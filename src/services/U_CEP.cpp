#include "services/U_CEP.h"

#include <charconv>
#include <climits>
#include <exception>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_Global_Form5.h"
#include "framework/U_Maiusculas.h"
#include "platform/db/error.h"
#include "platform/ui/components.h"
#include "services/U_CEPSQL.h"
#include "services/U_SEFAZCadastro.h"
#include "services/WS_CEP.h"

namespace {

// The unique-key violation of an insert.
constexpr int kChaveDuplicada = 1;

QLineEdit* editMaiusculo(QWidget* pai, const QString& nome) {
  QLineEdit* e = nexor::ui::edit(pai, nome);
  e->setValidator(new TMaiusculas(e));
  return e;
}

std::string texto(const QLineEdit* e) { return e->text().toStdString(); }

double numero(const std::string& valor) {
  double n = 0;
  const char* fim = valor.data() + valor.size();
  auto [resto, erro] = std::from_chars(valor.data(), fim, n);
  if (valor.empty() || erro != std::errc() || resto != fim)
    throw nexor::db::Error(1722, "ORA-01722: invalid number (codigo_municipio_ibge " + valor + ")");
  return n;
}

}  // namespace

TF_CEP::TF_CEP(QWidget* parent) : TFilter(parent, "F_CEP"), Q_Cidade(Data_Base()), Q_CEP(Data_Base()) {
  setWindowTitle("Pesquisa CEP");
  B_Localiza = nexor::ui::speedButton(ToolBar1, "B_Localiza", "&Localizar");
  B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };

  QWidget* filtros = nexor::ui::panel(this, "Panel1");
  Label1 = nexor::ui::label(filtros, "Label1", "Município");
  edtMunic = editMaiusculo(filtros, "edtMunic");
  Label2 = nexor::ui::label(filtros, "Label2", "UF");
  edtUf = editMaiusculo(filtros, "edtUf");
  Label3 = nexor::ui::label(filtros, "Label3", "Endereço");
  edtEnd = editMaiusculo(filtros, "edtEnd");
  Label4 = nexor::ui::label(filtros, "Label4", "Bairro");
  edtBairro = editMaiusculo(filtros, "edtBairro");
  Label5 = nexor::ui::label(filtros, "Label5", "Limitar ao máximo");
  spnLimite = nexor::ui::make<QSpinBox>(filtros, "spnLimite");
  spnLimite->setRange(INT_MIN, INT_MAX);
  spnLimite->setValue(30);

  Label6 = nexor::ui::label(this, "Label6", "Resultados");
  CDS.setName("CDS");
  CDS.addFieldDef({"Cep", nexor::db::FieldType::Text, 9});
  CDS.addFieldDef({"Endereco", nexor::db::FieldType::Text, 100});
  CDS.addFieldDef({"Bairro", nexor::db::FieldType::Text, 100});
  CDS.addFieldDef({"Municipio", nexor::db::FieldType::Text, 100});
  CDS.addFieldDef({"Uf", nexor::db::FieldType::Text, 2});
  CDS.open();
  cxGrid1 = nexor::ui::make<nexor::ui::GridView>(this, "cxGrid1");
  cxGrid1->setDataset(&CDS);
  cxGrid1->addColumn("Cep", "CEP");
  cxGrid1->addColumn("Endereco", "Endereco");
  cxGrid1->addColumn("Bairro", "Bairro");
  cxGrid1->addColumn("Municipio", "Municipio");
  cxGrid1->addColumn("Uf", "UF");
  cxGrid1->setReadOnly(true);
  cxGrid1->onDblClick = [this](QObject* s) { cxGrid1DblClick(s); };

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Localizar1 = nexor::ui::menuItem(PopupMenu1, "Localizar1", "&Localizar", "F3");
  OK1 = nexor::ui::menuItem(PopupMenu1, "OK1", "OK", "Return");
  Cancela1 = nexor::ui::menuItem(PopupMenu1, "Cancela1", "Cancela", "Esc");
  AssociaMenu(cxGrid1, PopupMenu1);
  Localizar1->onClick = [this](QObject*) { B_Localiza->click(); };
  OK1->onClick = [this](QObject*) { B_OK->click(); };
  Cancela1->onClick = [this](QObject*) { B_Cancela->click(); };

  Q_Cidade.setName("Q_Cidade");
  Q_Cidade.sql().add(SQL_Cidade);
  Q_CEP.setName("Q_CEP");
  Q_CEP.sql().add(SQL_CEP);
}

void TF_CEP::Inicializa() { Dados = TDadosCEP{}; }

int TF_CEP::Consulta(const std::string& pCEP) {
  if (pCEP.size() != 9 || pCEP[5] != '-') return CEPNaoEncontrado;
  Inicializa();
  const std::string oitoDigitos = pCEP.substr(0, 5) + pCEP.substr(6);
  try {
    std::unique_ptr<ITVRCep> servico = GetITVRCep();
    CepStructArray resposta = servico->ConsultaCep(ChaveAcessoCEP(), oitoDigitos, {});
    if (resposta.empty()) return CEPNaoEncontrado;
    const CepStruct& primeiro = resposta.front();
    Dados.CodigoMunicipio = primeiro.cod_munic;
    Dados.CEP = InsereHifenCEP(primeiro.cep);
    Dados.Endereco = primeiro.endereco;
    Dados.UF = primeiro.uf;
    Dados.Municipio = primeiro.nome_munic;
    Dados.Bairro = primeiro.bairro;
    SincronizaTabelas();
    return CEPEncontrado;
  } catch (const std::exception&) {
    // Consulta reports; its callers show the communication text for 9.
    return CEPFalhaComunicacao;
  }
}

void TF_CEP::SincronizaTabelas() {
  Q_Cidade.close();
  Q_Cidade.paramByName("uf").setAsString(Dados.UF);
  Q_Cidade.paramByName("descricao").setAsString(Dados.Municipio);
  Q_Cidade.open();
  if (!Q_Cidade.isEmpty()) {
    Dados.IDCidade = Q_Cidade.fieldByName("ID_CIDADE").asFloat();
  } else {
    const double codigoIBGE = numero(Dados.CodigoMunicipio);
    Dados.IDCidade = ProximoSequencial("NEXOR_FIN.SQ_CIDADE");
    nexor::db::Query insere(Data_Base());
    insere.sql().add(SQL_InsereCidade);
    insere.paramByName("id_cidade").setAsFloat(Dados.IDCidade);
    insere.paramByName("codigo").setAsFloat(Dados.IDCidade);
    insere.paramByName("descricao").setAsString(Dados.Municipio);
    insere.paramByName("uf").setAsString(Dados.UF);
    insere.paramByName("codigo_municipio_ibge").setAsFloat(codigoIBGE);
    insere.execSql();
  }
  Q_Cidade.close();

  Q_CEP.close();
  Q_CEP.paramByName("cep").setAsString(Dados.CEP);
  Q_CEP.open();
  const bool existe = !Q_CEP.isEmpty();
  Q_CEP.close();
  if (existe) return;
  nexor::db::Query insere(Data_Base());
  insere.sql().add(SQL_InsereCEP);
  insere.paramByName("cep").setAsString(Dados.CEP);
  insere.paramByName("logradouro").setAsString(Dados.Endereco);
  insere.paramByName("codigo_cidade").setAsFloat(Dados.IDCidade);
  insere.paramByName("bairro").setAsString(Dados.Bairro);
  try {
    insere.execSql();
  } catch (const nexor::db::Error& e) {
    // Another workstation stored the same code since the check: it is there, as wanted.
    if (e.code() != kChaveDuplicada) throw;
  }
}

void TF_CEP::B_LocalizaClick(QObject*) {
  std::unique_ptr<ITVRCep> servico = GetITVRCep();
  CepStructArray resposta = servico->ConsultaEndereco(ChaveAcessoCEP(), texto(edtEnd), texto(edtBairro),
                                                      texto(edtMunic), texto(edtUf), spnLimite->value(), {});
  // Only an answer replaces the rows: a failure reaches the error handling with the rows kept.
  CDS.close();
  CDS.open();
  for (const CepStruct& item : resposta) {
    CDS.append();
    CDS.fieldByName("Cep").setAsString(InsereHifenCEP(item.cep));
    CDS.fieldByName("Endereco").setAsString(item.endereco);
    CDS.fieldByName("Bairro").setAsString(item.bairro);
    CDS.fieldByName("Municipio").setAsString(item.nome_munic);
    CDS.fieldByName("Uf").setAsString(item.uf);
    CDS.post();
  }
  CDS.first();
  cxGrid1->table()->setFocus();
}

void TF_CEP::B_OKClick(QObject*) { setModalResult(nexor::ui::ModalResult::Ok); }

void TF_CEP::B_CancelaClick(QObject*) { setModalResult(nexor::ui::ModalResult::Cancel); }

void TF_CEP::cxGrid1DblClick(QObject*) { B_OK->click(); }

int TF_CEP::Pesquisa() {
  if (showModal() != nexor::ui::ModalResult::Ok) return CEPPesquisaCancelada;
  const std::string cep = CDS.isEmpty() ? std::string() : CDS.fieldByName("Cep").asString();
  return Consulta(cep);
}
