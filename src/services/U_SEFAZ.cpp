#include "services/U_SEFAZ.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <exception>

#include "core/U_DataModule_Library.h"
#include "platform/db/query.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"
#include "services/U_CEP.h"
#include "services/U_SEFAZSQL.h"

namespace {

const char* const kUFs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                            "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

std::string NomeDocumento(TTipoDocumentoConsulta Tipo) {
  switch (Tipo) {
    case TTipoDocumentoConsulta::tdIE:
      return "IE";
    case TTipoDocumentoConsulta::tdCPF:
      return "CPF";
    case TTipoDocumentoConsulta::tdCNPJ:
      break;
  }
  return "CNPJ";
}

TF_SEFAZ::TF_SEFAZ(QWidget* parent) : TF_Global_Form5(parent, "F_SEFAZ") {
  setWindowTitle("Consulta Cadastro");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

  QWidget* consulta = nexor::ui::panel(this, "pnlConsulta");
  Label1 = nexor::ui::label(consulta, "Label1", "UF");
  QStringList ufs;
  for (const char* uf : kUFs) ufs << uf;
  cmbUF = nexor::ui::comboBox(consulta, "cmbUF", ufs);
  LTipoDocumento = nexor::ui::label(consulta, "LTipoDocumento", "CNPJ");
  edDocumento = nexor::ui::edit(consulta, "edDocumento");
  edDocumento->setReadOnly(true);
  cxButton1 = nexor::ui::button(consulta, "cxButton1", "&Prosseguir");
  LProgresso = nexor::ui::label(consulta, "LProgresso", {});

  Panel1 = nexor::ui::panel(this, "Panel1");
  L_nome = nexor::ui::label(Panel1, "L_nome", {});
  R_endereco1 = nexor::ui::radioButton(Panel1, "R_endereco1", {});
  R_endereco1->setChecked(true);
  R_endereco2 = nexor::ui::radioButton(Panel1, "R_endereco2", {});
  L_cep = nexor::ui::label(Panel1, "L_cep", {});
  b_confirmar = nexor::ui::button(Panel1, "b_confirmar", "C&onfirmar");
  Panel1->setVisible(false);

  cxButton1->onClick = [this](QObject* s) { cxButton1Click(s); };
  b_confirmar->onClick = [this](QObject* s) { b_confirmarClick(s); };
  onShow = [this](QObject* s) { FormShow(s); };

  v_Height = height();
  _F_CEP = new TF_CEP(nullptr);
}

TF_SEFAZ::~TF_SEFAZ() { delete _F_CEP; }

void TF_SEFAZ::progresso(const std::string& texto) {
  LProgresso->setText(q(texto));
  // Paints the text; no click or key gets in while a lookup runs (it may run inside a save).
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int TF_SEFAZ::ConsultaCNPJ(double, const std::string& CNPJ, const std::string& UF) {
  progresso("Incializando variáveis de ambiente");
  XMLCadastro = TXMLCadastro{};
  _Resultado = SefazOutroRetorno;
  _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
  _Documento = CNPJ;

  progresso("Manager eDoc Consultando Sefaz");
  TRetornoConsultaCadastro consulta = ConsultaCadastro(CNPJ, UF);
  XMLCadastro.XML = consulta.Dados.XML;
  progresso("Analisando retorno");
  XMLCadastro.SituacaoRetorno = consulta.Dados.SituacaoRetorno;
  XMLCadastro.MotivoRetorno = consulta.Dados.MotivoRetorno;
  progresso("Retorno: " + XMLCadastro.SituacaoRetorno + " - " + XMLCadastro.MotivoRetorno);
  if (consulta.Falhou) return SefazFalhaConsulta;

  try {
    if (XMLCadastro.SituacaoRetorno == "111") {
      XMLCadastro = consulta.Dados;
      if (!XMLCadastro.CEP.empty()) XMLCadastro.CEP = InsereHifenCEP(XMLCadastro.CEP);
      mostraEndereco();
      return XMLCadastro.SituacaoCadastro == "1" ? SefazHabilitado : SefazNaoHabilitado;
    }
    if (XMLCadastro.SituacaoRetorno == "112") return resultado112(CNPJ);
  } catch (const std::exception& e) {
    XMLCadastro.MotivoRetorno = e.what();
    progresso("Retorno: " + XMLCadastro.SituacaoRetorno + " - " + XMLCadastro.MotivoRetorno);
    return SefazFalhaConsulta;
  }
  return SefazOutroRetorno;
}

void TF_SEFAZ::mostraEndereco() {
  L_nome->setText(q(XMLCadastro.Nome));
  R_endereco1->setText(q(XMLCadastro.Endereco + " " + XMLCadastro.Numero + " " + XMLCadastro.Bairro + " " +
                         XMLCadastro.Cidade + "-" + XMLCadastro.UF));
  L_cep->setText(q(XMLCadastro.CEP));
}

int TF_SEFAZ::resultado112(const std::string& CNPJ) {
  nexor::db::Query ie(Data_Base());
  ie.sql().add(SQL_IECliente);
  ie.paramByName("CNPJ").setAsString(CNPJ);
  ie.open();
  const std::string ieCliente = ie.isEmpty() ? std::string() : ie.field(0).asString();
  ie.close();

  // Several registrations: the first enabled one, or the one of the customer's own state
  // registration; else the last one read.
  std::string resto = XMLCadastro.XML;
  bool examinou = false;
  int resultado = SefazHabilitado;
  for (auto fim = resto.find("</infCad>"); fim != std::string::npos; fim = resto.find("</infCad>")) {
    const std::string bloco = GetValueTag("infCad", resto);
    LeInscricao(bloco, XMLCadastro);
    if (FindString("<ender>", bloco)) {
      LeEndereco(bloco, XMLCadastro, false);
      mostraEndereco();
    }
    examinou = true;
    resultado = XMLCadastro.SituacaoCadastro == "1" ? SefazHabilitado : SefazNaoHabilitado;
    if (XMLCadastro.IE == ieCliente || resultado == SefazHabilitado) break;
    resto.erase(0, fim + std::string("</infCad>").size());
  }
  // "Several registrations" with none in the reply proves nothing about the customer.
  if (!examinou) {
    XMLCadastro.MotivoRetorno = "Retorno 112 sem inscrições (infCad)";
    return SefazFalhaConsulta;
  }
  return resultado;
}

int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ) {
  _CodigoEmpresa = CodigoEmpresa;
  _Documento = CNPJ;
  _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
  // Closing the dialog before a lookup must not read as "enabled".
  _Resultado = SefazOutroRetorno;
  showModal();
  return _Resultado;
}

void TF_SEFAZ::FormShow(QObject*) {
  LTipoDocumento->setText(q(NomeDocumento(_TipoDocumento)));
  edDocumento->setText(q(_Documento));
  Panel1->setVisible(false);
  resize(width(), v_Height - Panel1->sizeHint().height());
}

void TF_SEFAZ::cxButton1Click(QObject*) {
  const std::string documento = _Documento;
  _Resultado = ConsultaCNPJ(_CodigoEmpresa, documento, cmbUF->currentText().toStdString());
  R_endereco1->setChecked(true);
  R_endereco2->setText({});
  R_endereco2->setEnabled(false);
  if (_Resultado < 2) {
    progresso("Validando CEP...");
    if (!XMLCadastro.CEP.empty()) {
      // The postal code only offers a second address: the registry's result stands whatever it
      // answers.
      switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
        case CEPEncontrado: {
          const TDadosCEP& d = _F_CEP->Dados;
          LProgresso->setText("Escolha o endereço e clique em \"Confirmar\".");
          R_endereco2->setText(q(d.Endereco + " " + d.Bairro + " " + d.Municipio + "-" + d.UF));
          R_endereco2->setEnabled(true);
          break;
        }
        case CEPNaoEncontrado:
          LProgresso->setText(MSG_CEPNaoEncontrado);
          R_endereco2->setText(MSG_CEPNaoEncontrado);
          break;
        default:
          LProgresso->setText(MSG_FalhaWebServiceCEP);
          break;
      }
    }
  }
  if (_Resultado == SefazHabilitado || _Resultado == SefazNaoHabilitado) {
    resize(width(), v_Height);
    Panel1->setVisible(true);
    b_confirmar->setEnabled(true);
    return;
  }
  if (nexor::ui::messageDlg(MSG_NovaConsulta, nexor::ui::MessageKind::Confirmation, nexor::ui::buttons::YesNo) ==
      nexor::ui::ModalResult::Yes) {
    setActiveControl(cmbUF);
    return;
  }
  setModalResult(nexor::ui::ModalResult::Cancel);
  if (!isModal()) close();
}

void TF_SEFAZ::b_confirmarClick(QObject*) {
  if (R_endereco2->isChecked()) {
    const TDadosCEP& d = _F_CEP->Dados;
    XMLCadastro.Endereco = d.Endereco;
    XMLCadastro.Bairro = d.Bairro;
    XMLCadastro.Cidade = d.Municipio;
    XMLCadastro.UF = d.UF;
    XMLCadastro.Numero.clear();
  }
  setModalResult(nexor::ui::ModalResult::Ok);
  if (!isModal()) close();
}
