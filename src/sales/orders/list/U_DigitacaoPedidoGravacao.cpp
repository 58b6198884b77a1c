// The order list's header save: the rules of every post of the order header, run before the row
// reaches the cache, and what the detail shows after it.

#include "core/U_DataModule_Library.h"
#include "platform/db/error.h"
#include "platform/ui/messages.h"
#include "sales/orders/list/U_DigitacaoPedido.h"
#include "sales/orders/list/U_DigitacaoPedidoGravacaoRegras.h"
#include "services/U_SEFAZ.h"

using nexor::db::Value;

namespace {

// The list's registry lookup as the rules ask for it.
TConsultaRegistro consultaRegistroLista(TF_DigitacaoPedido& Lista) {
  // The lambda captures the list by reference, so it must not outlive the list. Without a SEFAZ
  // form it returns SefazFalhaConsulta without touching Xml.
  return [&Lista](double Empresa, const std::string& CNPJ, const std::string& UF, std::string& Xml) {
    TF_SEFAZ* sefaz = Lista.F_SEFAZ();
    if (!sefaz) return SefazFalhaConsulta;
    const int resultado = sefaz->ConsultaCNPJ(Empresa, CNPJ, UF);
    // The registry XML is copied whatever ConsultaCNPJ returned; the caller decides from the
    // result whether to use it.
    Xml = sefaz->XMLCadastro.XML;
    return resultado;
  };
}

}  // namespace

void TF_DigitacaoPedido::MainTableBeforePost(nexor::db::Dataset& DataSet) {
  if (vSelecao || !validarGravacaoPedido) return;
  const Value empresaPedido = DataSet.fieldByName("CODIGO_EMPRESA").value();
  // Parameters are read for the row's company, falling back to the list's company when the row has
  // none.
  TParametrosGravacao parametros = LeParametrosGravacao(empresaPedido.isNull() ? Empresa() : empresaPedido, Empresa());
  parametros.EmpresaCorrente =
      Q_Empresa.active() && !Q_Empresa.isEmpty() ? Q_Empresa.fieldByName("CODIGO_EMPRESA").value() : Value();
  parametros.Titulo = windowTitle().toStdString();
  TCabecalhoGravacaoDataset cabecalho(DataSet);
  TRegrasGravacaoPedido regras(cabecalho, parametros, Contexto.Detalhe(), consultaRegistroLista(*this));
  // The agent code passes through the rules and is read back afterwards, because equipeVenda sets
  // it when the team checks pass.
  regras.codigo_agente = codigo_agente;
  const TResultadoGravacao recusa = regras.AntesGravar();
  codigo_agente = regras.codigo_agente;
  if (!recusa) return;
  if (!recusa->Texto.empty()) {
    // A refusal with a title goes to messageBox; one without a title goes to messageDlg. An empty
    // text shows nothing, as when categoriaAtiva leaves the message to CategoriaPedidoAtiva.
    if (recusa->Titulo.empty())
      nexor::ui::messageDlg(recusa->Texto, recusa->Tipo, nexor::ui::buttons::Ok);
    else
      nexor::ui::messageBox(recusa->Texto, recusa->Titulo, recusa->Tipo, nexor::ui::buttons::Ok);
  }
  // The follow-up runs after the message has closed. Abort then cancels the post, so the row never
  // reaches the cache.
  if (recusa->Depois) recusa->Depois();
  throw nexor::db::Abort();
}

void TF_DigitacaoPedido::MainTableAfterPost(nexor::db::Dataset& DataSet) {
  if (vSelecao || !validarGravacaoPedido) return;
  TF_EntryGrid5::MainTableAfterPost(DataSet);
  TParametrosGravacao parametros;
  TCabecalhoGravacaoDataset cabecalho(DataSet);
  // After the post, the rules get empty parameters and no registry lookup; AposGravar only reads
  // the row and acts on the detail.
  TRegrasGravacaoPedido(cabecalho, parametros, Contexto.Detalhe(), {}).AposGravar();
  vSelecao = false;
}

std::string TF_DigitacaoPedido::ConsultaSituacaoCliente(double CodigoCliente, double CodigoEmpresa) {
  return ::ConsultaSituacaoCliente(Value(CodigoCliente), Value(CodigoEmpresa), consultaRegistroLista(*this));
}

nexor::db::DateTime TF_DigitacaoPedido::SomaDiasUteis(int Dias, nexor::db::DateTime Data) {
  // Working days are counted with the current row's company, or with the list's company when there
  // is no row.
  const Value empresa =
      MainTable.active() && !MainTable.isEmpty() ? MainTable.fieldByName("CODIGO_EMPRESA").value() : Empresa();
  return ::SomaDiasUteis(Dias, Data, empresa);
}
