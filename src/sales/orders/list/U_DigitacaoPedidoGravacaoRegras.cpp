/*
 * Validates an order header row before it is posted and fills some of its fields, and holds the
 * helpers and free functions those checks share. TRegrasGravacaoPedido reads the row through
 * ICabecalhoGravacao, the company's settings from LeParametrosGravacao, and, when present, the
 * detail form through IDetalhePedido. AntesGravar runs the checks in a fixed order inside a
 * TTransacaoGravacao and stops at the first refusal, undoing what earlier checks wrote to the
 * database. Several checks write fields with Define that later checks read: condicaoPagamento
 * defines SEQUENCIAL_CONDICAO_PAGAMENTO before especieCobranca and acordoComercial use it, and
 * categoriaPermitida sets retornoTerceiro_ for clienteDoAgente. A refusal carries a text, a
 * message kind, an optional title and an action to run after the message.
 */
#include "sales/orders/list/U_DigitacaoPedidoGravacaoRegras.h"

#include <QString>
#include <cmath>
#include <utility>

#include "core/U_DataModule_Library.h"
#include "core/U_FuncoesGlobais.h"
#include "framework/C_TransacaoGravacao.h"
#include "platform/db/datetime.h"
#include "platform/db/error.h"
#include "platform/db/format.h"
#include "platform/text/text.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheAgenteCondicoes.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCliente.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheCreditoRegras.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSituacao.h"
#include "sales/orders/list/U_DigitacaoPedidoGravacaoSQL.h"
#include "services/U_OcorrenciaCliente.h"

using nexor::db::Value;
using nexor::ui::MessageKind;

const char* const MSG_GrupoIcmsCancelada =
    "Operação cancelada! Os seguintes itens não possuem grupo de icms informado para a categoria ";
const char* const MSG_NumeroReservadoSemSerie =
    "O Campo Número Nota  Fiscal Reservado foi preenchido e o campo série está vazio! Por Favor Verifique!";
const char* const MSG_NumeroReservadoNaoPermitido = "Numeração de Nota Fiscal Reservada não permitida! ";
const char* const MSG_RegiaoNaoPermitida = "Região de Venda não permitida para o usuário! ";
const char* const MSG_EquipeObrigatoria = "Atenção! É Obrigatório informar a Equipe de Venda. Por favor verifique.";
const char* const MSG_AgenteForaDaEquipeInformada =
    "Este representante não existe ou não está relacionado\rcom a Equipe de Venda informada !";
const char* const MSG_ClienteBloqueado = "Não é possível realizar esta operação com um Cliente Bloqueado!";
const char* const MSG_EsseClienteNaoEDoRepresentante = "Esse Cliente não é deste Representante!";
const char* const MSG_TabelaNaoPertenceAoRepresentante = "Essa Tabela de Preço não pertence a este Representante!";
const char* const MSG_EspecieNaoAutorizadaClienteCondicao =
    "Essa Espécie Cobrança não é autorizada para este Cliente ou não permitida para a Condição de Pagamento!";
const char* const MSG_EspecieNaoDoRepresentanteCondicao =
    "Essa Espécie Cobrança não é desse Representante ou não permitida para a Condição de Pagamento!";
const char* const MSG_EspecieNaoPermitidaRegiao = "Espécie de Cobrança não permitida para esta Região de Venda! ";
const char* const MSG_AgenteNaoPermitidoRegiao = "Este agente não é permitido para a região do cliente!";
const char* const MSG_RegiaoSemPermissaoVisualizar =
    "Região de Venda não permitida para o usuário!\rUsuário sem permissão de visualizar todas as regiões de venda";
const char* const MSG_AgenteOuRegiaoInvalidos =
    "Este não é um agente válido ou \rRegião de Venda não permitida para o usuário! ";
const char* const MSG_CategoriaInvalidaAgente =
    "Categoria de Pedido inválida para o Agente ou não permitida para a empresa do  Pedido!";
const char* const MSG_CategoriaInvalidaCliente =
    "Categoria de Pedido inválida para o Cliente ou não permitida para a empresa do  Pedido!";
const char* const MSG_CategoriaInvalidaAgenteCliente =
    "Categoria de Pedido inválida para o Agente/Cliente! ou não permitida para a empresa do  Pedido!";
const char* const MSG_ClienteNaoPertenceAoAgente = "Este Cliente não pertence ao Agente informado! ";
const char* const MSG_SemAlmoxarifadoTerceiro =
    "Não existe almoxarifado cadastrado com o tipo 'Estoque de Terceiro' para o terceiro ";
const char* const MSG_DescontoPromocionalMaximo =
    "O desconto promocional informado é maior que o desconto promocional máximo permitido.";
const char* const MSG_DescontoEspecialMaximo =
    "O desconto especial informado é maior que o desconto especial máximo permitido.";
const char* const MSG_DescontoFinanceiroMaximo =
    "O desconto financeiro informado é maior que o desconto financeiro máximo permitido.";
const char* const MSG_SecaoInvalida = "Seção inválida para o cliente informado !";
const char* const MSG_SuframaVencido = "A data de validade SUFRAMA deste cliente venceu dia ";
const char* const MSG_PedidoAgrupado =
    "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!";
const char* const MSG_PedidoFaturadoTransmitido =
    "Alteração não permitida! O Pedido já foi faturado e a Nota Fiscal transmitida!";
const char* const MSG_PortoInvalido =
    "ATENÇÃO: O campo Porto de Origem na aba Exportação precisa ser preenchido com um valor válido! Por favor "
    "verifique.";
const char* const MSG_InformeEquipeVenda = "Atenção! Informe a Equipe de Venda!";
const char* const MSG_NotaDevolucaoObrigatoria =
    "Atenção! Categoria utilizada exige que a nota de devolução seja informada! Por Favor verifique!";
const char* const MSG_DataEntregaObrigatoria = "É necessário informar a data de entrega!";
const char* const MSG_FreteSoModalidadeZeroOuTres =
    "Atenção! Só é permitido cobrar frete do cliente caso a modalidade for ZERO ou TRÊS! ";

namespace {

// An empty query or an unknown column reads as null instead of failing, so a missing row behaves
// like a null value.
Value campoGravacao(const nexor::db::Query& q, const char* Nome) {
  if (q.isEmpty()) return {};
  const nexor::db::Field* f = q.findField(Nome);
  return f ? f->value() : Value();
}

// A number, even 0, is never empty; only null, or text that is blank after trimming, is.
bool vazioGravacao(const Value& v) { return v.isNull() || (v.textIf() && nexor::text::trim(*v.textIf()).empty()); }

std::string textoNumero(const Value& v) {
  if (v.isNull()) return {};
  // Numbers are formatted without decimals, so 12.0 becomes "12" in messages.
  if (v.isNumber()) return nexor::db::formatFloat("0", v.toFloat());
  return v.toText();
}

// What a refusal does once its message is closed runs after the rules are gone: it holds the
// detail, never the rules.
void focaEm(IDetalhePedido* Detalhe, const std::vector<std::string>& Componentes) {
  // Follow-ups capture this detail pointer by value, because they run after the rules object has
  // been destroyed.
  if (Detalhe) Detalhe->Foca(Componentes);
}

// The first characters of a text, whole characters and not bytes.
std::string primeirosCaracteres(const std::string& Texto, int Quantos) {
  return QString::fromStdString(Texto).left(Quantos).toStdString();
}

TRecusaGravacao recusa(std::string Texto, MessageKind Tipo, std::function<void()> Depois = {}) {
  // The title is left empty, so the caller shows the message with messageDlg unless a rule sets
  // Titulo.
  return TRecusaGravacao{std::move(Texto), Tipo, {}, std::move(Depois)};
}

// The detail's texts as a recusal from the detail's own rules.
TResultadoGravacao daRegra(const TRecusaRegra& m) {
  // No refusal from the detail's rule means acceptance. A refusal keeps only its text and kind,
  // with no title and no follow-up.
  if (!m) return std::nullopt;
  return recusa(m->Texto, m->Tipo);
}

}  // namespace

// Any code other than "F", "H" or "B" shows the could-not-consult text.
std::string TextoSituacaoSefaz(const std::string& Situacao) {
  if (Situacao == "F") return "HABILITADO PELO USUÁRIO";
  if (Situacao == "H") return "HABILITADO";
  if (Situacao == "B") return "NÃO HABILITADO - VENDA BLOQUEADA!";
  return "Não foi possível consultar...";
}

TCabecalhoGravacaoDataset::TCabecalhoGravacaoDataset(nexor::db::Dataset& Dataset)
    : dataset_(Dataset), cabecalho_([this] { return &dataset_; }) {}

Value TCabecalhoGravacaoDataset::Antigo(std::string_view Nome) const {
  // The old value is null while inserting or while the dataset is closed.
  if (!dataset_.active() || dataset_.state() == nexor::db::DatasetState::Insert) return {};
  const nexor::db::Field* f = dataset_.findField(Nome);
  return f ? f->oldValue() : Value();
}

bool MesmoValorCabecalho(const Value& A, const Value& B) {
  // A number is never null here, so 0 differs from a null or blank value, while null and "  " are
  // equal.
  const bool nuloA = vazioGravacao(A) && !A.isNumber(), nuloB = vazioGravacao(B) && !B.isNumber();
  if (nuloA || nuloB) return nuloA == nuloB;
  if (A.isNumber() && B.isNumber()) return A.toFloat() == B.toFloat();
  if (A.isNumber() || B.isNumber()) {
    // A code column read as text on one side and as a number on the other.
    const Value& texto = A.isNumber() ? B : A;
    const Value& numero = A.isNumber() ? A : B;
    // For example, text "0012" against the number 12 is equal if NumeroDigitado reads the text as
    // 12. Text it cannot read is never equal to a number.
    const std::optional<double> n = NumeroDigitado(texto.toText());
    return n && *n == numero.toFloat();
  }
  // A date on either side compares as dates; otherwise both sides compare as text.
  if (A.type() == nexor::db::ValueType::DateTime || B.type() == nexor::db::ValueType::DateTime)
    return A.toDateTime() == B.toDateTime();
  return A.toText() == B.toText();
}

TParametrosGravacao LeParametrosGravacao(const Value& EmpresaPedido, const Value& EmpresaLista) {
  TParametrosGravacao p;
  // The settings are read for the order's company. Every field read from this query is null when
  // the company has no row.
  auto q = AbreConsulta(SQL_ParametrosGravacao, {{"codigo_empresa", EmpresaPedido}});
  p.FiltroDigitacao = campoGravacao(*q, "FILTRO_DIGITACAO_PEDIDO").toText();
  p.FiltroCategoria = campoGravacao(*q, "FILTRO_CATEGORIA_PEDIDO");
  // Decentralized price tables count only when the setting is exactly 1.
  p.TabelaPrecoDescentralizada = NumeroDe(campoGravacao(*q, "TABELA_PRECO_DESCENTRALIZADA")) == 1;
  p.BuscaEspecieCobrancaVenda = static_cast<int>(NumeroDe(campoGravacao(*q, "BUSCA_ESPECIE_COBRANCA_VENDA")));
  p.LayoutExportacaoDados = static_cast<int>(NumeroDe(campoGravacao(*q, "LAYOUT_EXPORTACAO_DADOS")));
  p.DiasMaximoEntrega = campoGravacao(*q, "DIAS_MAXIMO_ENTREGA");
  p.TipoDiasMaximoEntrega = campoGravacao(*q, "TIPO_DIAS_MAXIMO_ENTREGA").toText();
  p.VisualizarPedidos = static_cast<int>(NumeroDe(campoGravacao(*q, "VISUALIZAR_PEDIDOS")));
  p.VisualizarRegioes = static_cast<int>(NumeroDe(campoGravacao(*q, "VISUALIZAR_REGIOES")));
  p.UtilizaPedidoPlataforma = campoGravacao(*q, "UTILIZA_PEDIDO_PLATAFORMA").toText();
  // The list's company is kept apart from the order's; situacaoRegistro uses it for the registry
  // lookup.
  p.EmpresaLista = EmpresaLista;
  p.Usuario = RetornaUsuario();
  return p;
}

std::string ConsultaSituacaoCliente(const Value& CodigoCliente, const Value& CodigoEmpresa,
                                    const TConsultaRegistro& Consulta) {
  try {
    auto q = AbreConsulta(SQL_ClienteRegistro, {{"CODIGO_CLIENTE", CodigoCliente}});
    // Anyone other than a legal person ("J") is treated as enabled without a lookup.
    if (campoGravacao(*q, "TIPO_PESSOA").toText() != "J") return SituacaoSefazHabilitado;
    if (!Consulta) return SituacaoSefazNaoConsultado;
    const std::string cgc = campoGravacao(*q, "CGC").toText();
    std::string xml;
    const int resposta = Consulta(NumeroDe(CodigoEmpresa), cgc, campoGravacao(*q, "UF").toText(), xml);
    // Only results 0, -1 and 1 count as an answer. Anything else returns "not consulted" and
    // records no occurrence.
    if (resposta != 0 && resposta != -1 && resposta != 1) return SituacaoSefazNaoConsultado;
    const double cliente = NumeroDe(CodigoCliente);
    // Every answered lookup records an occurrence with the returned XML; only result 1 also blocks
    // the customer.
    GravaOcorrenciaCliente(cliente, TipoConsultaAutomatica, HST_ConsultaAutomatica, NomeArquivoOcorrencia(cgc),
                           ArquivoOcorrencia(xml));
    if (resposta != 1) return SituacaoSefazHabilitado;
    GravaBloqueioCliente(cliente);
    return SituacaoSefazBloqueado;
  } catch (...) {
    // The save goes on whatever happened to the lookup.
    return SituacaoSefazNaoConsultado;
  }
}

// Each step binds the day after the current date, opens SQL_VencimentoProrrogado and takes the
// date it returns. Dias 0 or less returns Data unchanged. A missing date throws nexor::db::Error,
// which stops the save that asked for it.
nexor::db::DateTime SomaDiasUteis(int Dias, nexor::db::DateTime Data, const Value& Empresa) {
  for (int i = 0; i < Dias; ++i) {
    nexor::db::Query q(Data_Base());
    q.sql().setText(SQL_VencimentoProrrogado);
    q.paramByName("codigo_empresa").setValue(Empresa);
    q.paramByName("data").setAsDateTime(nexor::db::DateTime{Data.days + 1});
    q.setFieldType("DATA", nexor::db::FieldType::DateTime);
    q.open();
    if (q.isEmpty() || q.field(0).isNull()) throw nexor::db::Error(0, "vencimento_prorrogado sem data");
    Data = q.field(0).asDateTime();
  }
  return Data;
}

// --- the rules ------------------------------------------------------------------------------------

TRegrasGravacaoPedido::TRegrasGravacaoPedido(ICabecalhoGravacao& Cabecalho, const TParametrosGravacao& Parametros,
                                             IDetalhePedido* Detalhe, TConsultaRegistro Consulta)
    : cabecalho_(Cabecalho), parametros_(Parametros), detalhe_(Detalhe), consulta_(std::move(Consulta)) {}

bool TRegrasGravacaoPedido::alterou(std::string_view Nome) const {
  // Never true while inserting. Values compare through MesmoValorCabecalho, so text "12" against a
  // number 12 is not a change.
  return !cabecalho_.Inserindo() && !MesmoValorCabecalho(cabecalho_.Campo(Nome), cabecalho_.Antigo(Nome));
}

bool TRegrasGravacaoPedido::novoOuAlterou(std::string_view Nome) const {
  return cabecalho_.Inserindo() || alterou(Nome);
}

TResultadoGravacao TRegrasGravacaoPedido::AntesGravar() {
  // The order matters. condicaoPagamento defines the condition before especieCobranca and
  // acordoComercial read it. categoriaPermitida sets retornoTerceiro_ just before clienteDoAgente.
  // limiteDataEntrega, which may throw from SomaDiasUteis, runs last.
  static constexpr Regra regras[] = {
      &TRegrasGravacaoPedido::categoriaAtiva,
      &TRegrasGravacaoPedido::tipoFrete,
      &TRegrasGravacaoPedido::gruposIcms,
      &TRegrasGravacaoPedido::enderecosCliente,
      &TRegrasGravacaoPedido::regiao,
      &TRegrasGravacaoPedido::numeroReservado,
      &TRegrasGravacaoPedido::permissaoRegiao,
      &TRegrasGravacaoPedido::equipeVenda,
      &TRegrasGravacaoPedido::clienteBloqueado,
      &TRegrasGravacaoPedido::clienteDoRepresentante,
      &TRegrasGravacaoPedido::tabelaPreco,
      &TRegrasGravacaoPedido::condicaoPagamento,
      &TRegrasGravacaoPedido::especieCobranca,
      &TRegrasGravacaoPedido::modoRegiao,
      &TRegrasGravacaoPedido::categoriaPermitida,
      &TRegrasGravacaoPedido::clienteDoAgente,
      &TRegrasGravacaoPedido::categoriaExpedida,
      &TRegrasGravacaoPedido::credito,
      &TRegrasGravacaoPedido::descontos,
      &TRegrasGravacaoPedido::localEntrega,
      &TRegrasGravacaoPedido::secaoComercial,
      &TRegrasGravacaoPedido::suframa,
      &TRegrasGravacaoPedido::pedidoAgrupado,
      &TRegrasGravacaoPedido::pedidoFaturado,
      &TRegrasGravacaoPedido::portoExportacao,
      &TRegrasGravacaoPedido::situacaoRegistro,
      &TRegrasGravacaoPedido::equipeOrigemRegistro,
      &TRegrasGravacaoPedido::acordoComercial,
      &TRegrasGravacaoPedido::notaDevolucao,
      &TRegrasGravacaoPedido::setorVenda,
      &TRegrasGravacaoPedido::distribuicaoRede,
      &TRegrasGravacaoPedido::dataEntregaObrigatoria,
      &TRegrasGravacaoPedido::entidadesAtivas,
      &TRegrasGravacaoPedido::freteCobrado,
      &TRegrasGravacaoPedido::limiteDataEntrega,
  };
  // Inside the header's save this is a savepoint: a refusal takes back the rows the rules wrote and
  // leaves the save's own transaction to the save.
  TTransacaoGravacao transacao(*Data_Base());
  // The first rule that returns a refusal stops the loop; later rules do not run.
  for (Regra r : regras) {
    TResultadoGravacao resultado = (this->*r)();
    if (resultado) {
      // Undo runs before returning, so a refusal leaves no reservation, deleted distribution row
      // or other write from earlier rules.
      transacao.Desfaz();
      return resultado;
    }
  }
  transacao.Confirma();
  return std::nullopt;
}

void TRegrasGravacaoPedido::AposGravar() {
  // Without a detail, nothing happens after the post.
  if (!detalhe_) return;
  detalhe_->HabilitaCampo("DBEdit5", false);
  // Focus moves back to the header fields only when a delivery date is set and CheckBox1 is
  // unticked.
  if (!campo("DATA_ENTREGA").isNull() && !detalhe_->Marcado("CheckBox1"))
    detalhe_->Foca({"DBEdit1", "dbEquipeVenda", "Panel_AgenteCliente", "PageControl1"});
}

// 1. The category must be active when it is new or changed.
TResultadoGravacao TRegrasGravacaoPedido::categoriaAtiva() {
  if (!novoOuAlterou("SEQUENCIAL_CATEGORIA_PEDIDO")) return std::nullopt;
  // CategoriaPedidoAtiva shows its own message.
  if (CategoriaPedidoAtiva(numero("SEQUENCIAL_CATEGORIA_PEDIDO"))) return std::nullopt;
  // A refusal with no text makes the caller show nothing; it only focuses DBEdit3 and aborts the
  // post.
  TRecusaGravacao r;
  r.Depois = [dt = detalhe_] { focaEm(dt, {"DBEdit3"}); };
  return r;
}

// 2. Freight paid by the customer for modalities 1, 2 and 4.
TResultadoGravacao TRegrasGravacaoPedido::tipoFrete() {
  const Value modalidade = campo("CODIGO_MODALIDADE_FRETE");
  const double m = NumeroDe(modalidade);
  // For example, modality 2 gives "F", while 0, 3 or an empty value gives "C". This rule always
  // defines the field and never refuses.
  const bool fob = !vazioGravacao(modalidade) && (m == 1 || m == 2 || m == 4);
  cabecalho_.Define("TIPO_FRETE", Value(fob ? "F" : "C"));
  return std::nullopt;
}

// 3. Every item's ICMS group needs a rule for the destination and the new category.
TResultadoGravacao TRegrasGravacaoPedido::gruposIcms() {
  // Runs only on edits where the category changed to a non-null value.
  if (cabecalho_.Inserindo() || campo("SEQUENCIAL_CATEGORIA_PEDIDO").isNull() ||
      !alterou("SEQUENCIAL_CATEGORIA_PEDIDO"))
    return std::nullopt;
  const Value categoria = campo("SEQUENCIAL_CATEGORIA_PEDIDO");
  const Value destino = campo("CODIGO_REGIAO_UF");
  auto q = AbreConsulta(SQL_ItensSemGrupoIcms, {{"SEQUENCIAL_PEDIDO", campo("SEQUENCIAL_PEDIDO")},
                                                {"CODIGO_REGIAO_UF", destino},
                                                {"SEQUENCIAL_CATEGORIA_PEDIDO", categoria}});
  std::string lista;
  Value grupo;
  for (q->first(); !q->eof(); q->next()) {
    // grupo keeps the group of the last row read, including rows that have rules, and that is the
    // group the message names.
    grupo = q->fieldByName("CODIGO_GRUPO_ICMS").value();
    // Only rows with no rule for the destination and category are listed.
    if (NumeroDe(q->fieldByName("REGRAS").value()) > 0) continue;
    if (!lista.empty()) lista += "\r";
    lista += q->fieldByName("CODIGO_PRODUTO").asString() + " " +
             primeirosCaracteres(q->fieldByName("DESCRICAO").asString(), 20);
  }
  if (lista.empty()) return std::nullopt;
  TRecusaGravacao r =
      recusa(std::string(MSG_GrupoIcmsCancelada) + textoNumero(categoria) + " e destino " + destino.toText() + "\r" +
                 "Grupo ICMS: " + textoNumero(grupo) + "\r" + "Produtos: " + "\r" + lista,
             MessageKind::Warning);
  // With a title set, the caller uses messageBox with the list's window title.
  r.Titulo = parametros_.Titulo;
  return r;
}

// 4 and 5. The postal data of the customer's entity and of the customer.
TResultadoGravacao TRegrasGravacaoPedido::enderecosCliente() {
  if (campo("CODIGO_CLIENTE").isNull()) return std::nullopt;
  return daRegra(ValidaCepCliente(cabecalho_));
}

// 6. The customer's region when the order has none.
TResultadoGravacao TRegrasGravacaoPedido::regiao() {
  // An order that already has a nonzero region keeps it.
  if (numero("SEQUENCIAL_REGIAO_VENDA") != 0) return std::nullopt;
  return daRegra(DefineRegiaoCliente(cabecalho_));
}

// 7. The reserved invoice number, when the detail offers it.
TResultadoGravacao TRegrasGravacaoPedido::numeroReservado() {
  if (!detalhe_ || !detalhe_->Visivel("pnlNumeroReservado")) return std::nullopt;
  // A number without a series is refused before any reservation is touched.
  if (numero("NUMERO_RESERVADO_NOTA") > 0 && vazioGravacao(campo("SERIE_RESERVADO_NOTA")))
    return recusa(MSG_NumeroReservadoSemSerie, MessageKind::Warning);
  return geraRegistroNumeroReservado();
}

TResultadoGravacao TRegrasGravacaoPedido::geraRegistroNumeroReservado() {
  const Value pedido = campo("SEQUENCIAL_PEDIDO");
  if (numero("NUMERO_RESERVADO_NOTA") > 0) {
    // The conflict is looked for first, so that a refused number never costs the order its own
    // reservation.
    auto outro = AbreConsulta(SQL_ReservaOutroPedido, {{"SERIE", campo("SERIE_RESERVADO_NOTA")},
                                                       {"NUMERO", campo("NUMERO_RESERVADO_NOTA")},
                                                       {"SEQUENCIAL_PEDIDO", pedido}});
    if (!outro->isEmpty())
      return recusa(
          std::string(MSG_NumeroReservadoNaoPermitido) + campoGravacao(*outro, "MOTIVO").toText() + "! Verifique!",
          MessageKind::Warning);
  }
  // The order's reservation is always deleted and inserted again, so a number of 0 or less simply
  // removes it. The transaction undoes both if a later rule refuses.
  ExecutaComando(SQL_ExcluiReservaPedido, {{"SEQUENCIAL_PEDIDO", pedido}});
  if (numero("NUMERO_RESERVADO_NOTA") > 0)
    ExecutaComando(SQL_InsereReservaPedido, {{"SERIE", campo("SERIE_RESERVADO_NOTA")},
                                             {"NUMERO", campo("NUMERO_RESERVADO_NOTA")},
                                             {"SEQUENCIAL_PEDIDO", pedido},
                                             {"CODIGO_EMPRESA", campo("CODIGO_EMPRESA")}});
  return std::nullopt;
}

// 8. In region mode the region must be one the user may use.
TResultadoGravacao TRegrasGravacaoPedido::permissaoRegiao() {
  if (!parametros_.ModoRegiao()) return std::nullopt;
  // With VisualizarPedidos nonzero the region only has to exist; otherwise it must be one of the
  // user's.
  const char* sql = parametros_.VisualizarPedidos != 0 ? SQL_RegiaoExiste : SQL_RegiaoDoUsuario;
  if (AbreConsulta(sql, {{"SEQUENCIAL_REGIAO_VENDA", campo("SEQUENCIAL_REGIAO_VENDA")}})->isEmpty())
    return recusa(MSG_RegiaoNaoPermitida, MessageKind::Error);
  return std::nullopt;
}

// 9 and 10. The sales team of team mode, with the agent in it.
TResultadoGravacao TRegrasGravacaoPedido::equipeVenda() {
  if (!parametros_.ModoEquipe()) {
    // Outside team mode the team id is cleared, and the agent code is still taken below.
    cabecalho_.Define("ID_EQUIPE_VENDA", Value());
  } else {
    const Value equipe = campo("CODIGO_EQUIPE_VENDA");
    if (vazioGravacao(equipe)) return recusa(MSG_EquipeObrigatoria, MessageKind::Information);
    // The team code is bound as text whatever type the field holds.
    auto q = AbreConsulta(SQL_EquipeDoUsuario, {{"CODIGO_EQUIPE_VENDA", Value(equipe.toText())}});
    if (q->isEmpty())
      return recusa("O usuário \"" + parametros_.Usuario + "\" não possui permissão de cadastro de pedidos" + "\r" +
                        "na Equipe de Venda informada ou a equipe de venda não existe." + "\r" + "\r" +
                        "Informe uma Equipe de Venda válida!",
                    MessageKind::Information, [dt = detalhe_] { focaEm(dt, {"dbEquipeVenda"}); });
    // The team's id and description are defined before the agent check, which can still refuse.
    cabecalho_.Define("ID_EQUIPE_VENDA", campoGravacao(*q, "ID_EQUIPE_VENDA"));
    cabecalho_.Define("DESCRICAO_EQUIPE_VENDA", campoGravacao(*q, "DESCRICAO"));
    if (AbreConsulta(SQL_AgenteDaEquipe, {{"CODIGO_ENTIDADE_REPRESENTANTE", campo("CODIGO_ENTIDADE_REPRESENTANTE")},
                                          {"CODIGO_EQUIPE_VENDA", Value(equipe.toText())}})
            ->isEmpty())
      return recusa(MSG_AgenteForaDaEquipeInformada, MessageKind::Warning, [dt = detalhe_] {
        focaEm(dt, {"DBEdit1", "PageControl1"});
      });
  }
  // Reached only when every team check passed; the caller copies this value back onto the list.
  codigo_agente = numero("CODIGO_REPRESENTANTE");
  return std::nullopt;
}

// 11. A blocked customer buys only by card.
TResultadoGravacao TRegrasGravacaoPedido::clienteBloqueado() {
  // A card payment ("CT") skips the block check.
  if (campo("TIPO_ESPECIE_COBRANCA").toText() == "CT") return std::nullopt;
  if (retornaTipoBloqueioCliente(numero("CODIGO_CLIENTE")) == "B")
    return recusa(MSG_ClienteBloqueado, MessageKind::Error);
  return std::nullopt;
}

// 12. The customer must be linked to the agent; a link deleted since the entry no longer counts.
TResultadoGravacao TRegrasGravacaoPedido::clienteDoRepresentante() {
  if (AbreConsulta(SQL_ClienteDoRepresentante, {{"CODIGO_CLIENTE", campo("CODIGO_CLIENTE")},
                                                {"CODIGO_REPRESENTANTE", campo("CODIGO_REPRESENTANTE")}})
          ->isEmpty())
    return recusa(MSG_EsseClienteNaoEDoRepresentante, MessageKind::Error);
  return std::nullopt;
}

// 13 to 15. The price table from its number, not blocked, and the agent's or the customer's.
TResultadoGravacao TRegrasGravacaoPedido::tabelaPreco() {
  const bool descentralizada = parametros_.TabelaPrecoDescentralizada;
  // Several companies' tables may share a number: the order's company's comes first.
  const Value empresa = descentralizada ? parametros_.EmpresaCorrente : campo("CODIGO_EMPRESA");
  auto q = AbreConsulta(descentralizada ? SQL_TabelaDoNumeroEmpresa : SQL_TabelaDoNumero,
                        {{"NUMERO_TABELA", Value(campo("NUMERO_TABELA").toText())}, {"CODIGO_EMPRESA", empresa}});
  // A table number that finds nothing defines the table as 0.
  const Value tabela = q->isEmpty() ? Value(0) : q->field(0).value();
  cabecalho_.Define("SEQUENCIAL_TABELA_PRECO", tabela);

  auto ocorrencia = AbreConsulta(SQL_UltimaOcorrenciaTabela, {{"SEQUENCIAL_TABELA_PRECO", tabela}});
  // Only the table's latest occurrence decides; situation "B" refuses.
  if (campoGravacao(*ocorrencia, "SITUACAO").toText() == "B") return recusa(MSG_TabelaBloqueada, MessageKind::Error);

  // Ownership is checked only when the detail's table button is enabled and the row is in edit
  // state.
  if (detalhe_ && detalhe_->Habilitado("B_TabelaPreco") && cabecalho_.Editando() &&
      AbreConsulta(SQL_TabelaDoAgenteOuCliente, {{"SEQUENCIAL_TABELA_PRECO", tabela},
                                                 {"CODIGO_REPRESENTANTE", campo("CODIGO_REPRESENTANTE")},
                                                 {"CODIGO_CLIENTE", campo("CODIGO_CLIENTE")}})
          ->isEmpty())
    return recusa(MSG_TabelaNaoPertenceAoRepresentante, MessageKind::Warning);
  return std::nullopt;
}

// 16 to 19. The payment condition from its code, for the customer's situation, with instalments,
// and accepted by the price table.
TResultadoGravacao TRegrasGravacaoPedido::condicaoPagamento() {
  const Value codigo = campo("CODIGO_CONDICAO_PAGAMENTO");
  // The code is looked up as text, and its result, even null, replaces
  // SEQUENCIAL_CONDICAO_PAGAMENTO before the checks.
  const Value condicao = BuscaValor("NEXOR_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                    "CODIGO_CONDICAO_PAGAMENTO", "", Value(codigo.toText()));
  cabecalho_.Define("SEQUENCIAL_CONDICAO_PAGAMENTO", condicao);
  // The checks run in this order: authorized for the customer's situation, has instalments,
  // accepted by the price table. The first that finds nothing refuses.
  if (AbreConsulta(SQL_CondicaoDaSituacao, {{"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao},
                                            {"CODIGO_CLIENTE", campo("CODIGO_CLIENTE")},
                                            {"CODIGO_EMPRESA", campo("CODIGO_EMPRESA")}})
          ->isEmpty())
    return recusa(MSG_CondicaoNaoAutorizada, MessageKind::Error);
  if (AbreConsulta(SQL_ParcelasCondicao, {{"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao}})->isEmpty())
    return recusa(MSG_CondicaoSemParcelas, MessageKind::Error);
  const bool descentralizada = parametros_.TabelaPrecoDescentralizada;
  TParametrosConsulta p{{"NUMERO_TABELA", Value(campo("NUMERO_TABELA").toText())},
                        {"SEQUENCIAL_CONDICAO_PAGAMENTO", condicao}};
  // The company is bound only for decentralized tables, to match SQL_CondicaoDaTabelaEmpresa.
  if (descentralizada) p.emplace_back("CODIGO_EMPRESA", parametros_.EmpresaCorrente);
  if (AbreConsulta(descentralizada ? SQL_CondicaoDaTabelaEmpresa() : SQL_CondicaoDaTabela(), p)->isEmpty())
    return recusa(MSG_CondicaoForaDaTabela, MessageKind::Warning);
  return std::nullopt;
}

// 20. The charging species, the customer's when it has its own, else the agent's, allowed for the
// condition.
TResultadoGravacao TRegrasGravacaoPedido::especieCobranca() {
  // Any nonzero BuscaEspecieCobrancaVenda skips this check entirely.
  if (parametros_.BuscaEspecieCobrancaVenda != 0) return std::nullopt;
  const TParametrosConsulta base{{"ID_ESPECIE_COBRANCA", campo("ID_ESPECIE_COBRANCA")},
                                 {"SEQUENCIAL_CONDICAO_PAGAMENTO", campo("SEQUENCIAL_CONDICAO_PAGAMENTO")}};
  // A nonzero especie_pagamento_cliente in the detail checks the customer's species. Otherwise, or
  // without a detail, the agent's species is checked.
  if (detalhe_ && NumeroDe(detalhe_->Valor("especie_pagamento_cliente")) != 0) {
    TParametrosConsulta p = base;
    p.emplace_back("CODIGO_CLIENTE", campo("CODIGO_CLIENTE"));
    if (AbreConsulta(SQL_EspecieClienteCondicao, p)->isEmpty())
      return recusa(MSG_EspecieNaoAutorizadaClienteCondicao, MessageKind::Error, [dt = detalhe_] {
        if (!dt) return;
        // DBEdit11 is enabled before it takes focus.
        dt->HabilitaCampo("DBEdit11", true);
        focaEm(dt, {"DBEdit11"});
      });
    return std::nullopt;
  }
  TParametrosConsulta p = base;
  p.emplace_back("CODIGO_REPRESENTANTE", campo("CODIGO_REPRESENTANTE"));
  if (AbreConsulta(SQL_EspecieRepresentanteCondicao, p)->isEmpty())
    return recusa(MSG_EspecieNaoDoRepresentanteCondicao, MessageKind::Error);
  return std::nullopt;
}

// 21. Region mode: the region's species, the agent of the region, the user's regions.
TResultadoGravacao TRegrasGravacaoPedido::modoRegiao() {
  if (!parametros_.ModoRegiao()) return std::nullopt;
  const Value regiao = campo("SEQUENCIAL_REGIAO_VENDA");
  auto especies = AbreConsulta(SQL_EspeciesDaRegiao, {{"SEQUENCIAL_REGIAO_VENDA", regiao}});
  // A region with no species rows accepts any species; otherwise the order's species must match
  // one of them.
  if (!especies->isEmpty()) {
    bool permitida = false;
    const Value especie = campo("ID_ESPECIE_COBRANCA");
    // The loop stops at the first match.
    for (especies->first(); !especies->eof() && !permitida; especies->next())
      permitida = MesmoValorCabecalho(especies->field(0).value(), especie);
    if (!permitida) return recusa(MSG_EspecieNaoPermitidaRegiao, MessageKind::Error);
  }
  const TParametrosConsulta p{{"CODIGO_ENTIDADE_REPRESENTANTE", campo("CODIGO_ENTIDADE_REPRESENTANTE")},
                              {"SEQUENCIAL_REGIAO_VENDA", regiao}};
  // With VisualizarPedidos nonzero, the agent must belong to the region, and, unless
  // VisualizarRegioes is nonzero, the region must be the user's. Otherwise a single query checks
  // the agent and the user's region together.
  if (parametros_.VisualizarPedidos != 0) {
    if (AbreConsulta(SQL_AgenteDaRegiao, p)->isEmpty())
      return recusa(MSG_AgenteNaoPermitidoRegiao, MessageKind::Information);
    if (parametros_.VisualizarRegioes == 0 &&
        AbreConsulta(SQL_RegiaoDoUsuarioSemBrancos, {{"SEQUENCIAL_REGIAO_VENDA", regiao}})->isEmpty())
      return recusa(MSG_RegiaoSemPermissaoVisualizar, MessageKind::Information);
  } else if (AbreConsulta(SQL_AgenteERegiaoDoUsuario, p)->isEmpty()) {
    return recusa(MSG_AgenteOuRegiaoInvalidos, MessageKind::Information);
  }
  return std::nullopt;
}

// 22. The category allowed for the agent, the customer or either, and for the order's company.
TResultadoGravacao TRegrasGravacaoPedido::categoriaPermitida() {
  // Cleared first, so a refusal or a skipped check never leaves the value from an earlier run for
  // clienteDoAgente.
  retornoTerceiro_ = false;
  const Value k = parametros_.FiltroCategoria;
  // Outside 0 to 3 there is no permission to check.
  if (k.isNull()) return std::nullopt;
  const double filtro = NumeroDe(k);
  // For example, a setting of 4 or 2.5 skips the check.
  if (filtro != 0 && filtro != 1 && filtro != 2 && filtro != 3) return std::nullopt;
  TParametrosConsulta p{{"SEQUENCIAL_CATEGORIA_PEDIDO", campo("SEQUENCIAL_CATEGORIA_PEDIDO")},
                        {"CODIGO_EMPRESA", campo("CODIGO_EMPRESA")}};
  // Setting 0 binds the agent only, 1 the customer only, and 2 or 3 both. SQL_CategoriaPermitida
  // picks the statement for the setting.
  if (filtro != 1) p.emplace_back("CODIGO_REPRESENTANTE", campo("CODIGO_REPRESENTANTE"));
  if (filtro != 0) p.emplace_back("CODIGO_CLIENTE", campo("CODIGO_CLIENTE"));
  auto q = AbreConsulta(SQL_CategoriaPermitida(static_cast<int>(filtro)), p);
  if (q->isEmpty()) {
    const char* texto = filtro == 0   ? MSG_CategoriaInvalidaAgente
                        : filtro == 1 ? MSG_CategoriaInvalidaCliente
                                      : MSG_CategoriaInvalidaAgenteCliente;
    return recusa(texto, MessageKind::Information);
  }
  // A first column equal to 1 marks a return for a third party, which clienteDoAgente checks next.
  retornoTerceiro_ = NumeroDe(q->field(0).value()) == 1;
  return std::nullopt;
}

// 23. The customer's entity belongs to the agent; a return for a third party needs its warehouse.
TResultadoGravacao TRegrasGravacaoPedido::clienteDoAgente() {
  auto q = AbreConsulta(SQL_EntidadeClienteDoAgente, {{"CODIGO_ENTIDADE_CLIENTE", campo("CODIGO_ENTIDADE_CLIENTE")},
                                                      {"CODIGO_REPRESENTANTE", campo("CODIGO_REPRESENTANTE")}});
  if (q->isEmpty()) return recusa(MSG_ClienteNaoPertenceAoAgente, MessageKind::Information);
  // Only a third-party return needs the customer's entity to have a third-party warehouse.
  if (!retornoTerceiro_) return std::nullopt;
  const Value entidade = campoGravacao(*q, "CODIGO_ENTIDADE");
  if (AbreConsulta(SQL_AlmoxarifadoTerceiro, {{"ID_ENTIDADE_RELACIONADA", entidade}})->isEmpty())
    return recusa(
        std::string(MSG_SemAlmoxarifadoTerceiro) + textoNumero(entidade) + " - " + campoGravacao(*q, "NOME").toText(),
        MessageKind::Error);
  return std::nullopt;
}

// 24. Once shipping started, the category keeps its incoming-consistency setting.
TResultadoGravacao TRegrasGravacaoPedido::categoriaExpedida() {
  if (cabecalho_.Inserindo()) return std::nullopt;
  const std::string situacao = campo("SITUACAO_PED").toText();
  // Applies only to edits of orders "Expedido" or "Em Expedição" whose category changed.
  if ((situacao != "Expedido" && situacao != "Em Expedição") || !alterou("SEQUENCIAL_CATEGORIA_PEDIDO"))
    return std::nullopt;
  const Value antiga = cabecalho_.Antigo("SEQUENCIAL_CATEGORIA_PEDIDO");
  const Value nova = campo("SEQUENCIAL_CATEGORIA_PEDIDO");
  auto consistencia = [](const Value& categoria) {
    auto q = AbreConsulta(SQL_CategoriaGravacao, {{"SEQUENCIAL_CATEGORIA_PEDIDO", categoria}});
    return NumeroDe(campoGravacao(*q, "GERA_CONSISTENCIA_ENTRADA"));
  };
  // The old and new categories must agree on GERA_CONSISTENCIA_ENTRADA; a difference refuses.
  if (consistencia(antiga) == consistencia(nova)) return std::nullopt;
  return recusa("Não é permitido alterar a Categoria Pedido " + textoNumero(antiga) + " para categoria " +
                    textoNumero(nova) + ", pois divergem no parâmetro Gera Consistência Entrada." + "\r" +
                    "Informe uma categoria com o parâmetro Gera Consistência Entrada, parametrizado conforme a "
                    "categoria anterior, ou caso " +
                    "\r" +
                    "seja necessário gere um novo pedido com a categoria desejada, e transfira as caixas expedidas "
                    "pelo programa de \"Exportação Produtos Expedidos\".",
                MessageKind::Information);
}

// 25. The credit limit when the value, the customer or the category changed; the per-order limit
// always.
TResultadoGravacao TRegrasGravacaoPedido::credito() {
  if (!detalhe_) return std::nullopt;
  // On insert, the check runs when the total is nonzero. On edit, it runs when the total, customer
  // or category changed.
  const bool verifica = cabecalho_.Inserindo() ? numero("VALOR_TOTAL") != 0
                                               : alterou("VALOR_TOTAL") || alterou("CODIGO_CLIENTE") ||
                                                     alterou("SEQUENCIAL_CATEGORIA_PEDIDO");
  if (verifica && detalhe_->UltrapassouLimiteCredito(0, false)) {
    TRecusaGravacao r = recusa(MSG_UltrapassouLimiteCredito, MessageKind::Warning);
    r.Titulo = TituloAdvertenciaCredito;
    return r;
  }
  // The per-order limit is checked on every save that has a detail.
  if (detalhe_->UltrapassouLimitePedido(0)) {
    TRecusaGravacao r = recusa(MSG_UltrapassouLimitePorPedidoCabecalho, MessageKind::Warning);
    r.Titulo = TituloAdvertenciaCredito;
    return r;
  }
  return std::nullopt;
}

// 26. The discounts within the ceilings the detail holds (0: none).
TResultadoGravacao TRegrasGravacaoPedido::descontos() {
  if (!detalhe_) return std::nullopt;
  const std::pair<const char*, std::pair<const char*, const char*>> tetos[] = {
      {"DESCONTO_PROMOCIONAL", {"promocional_ate", MSG_DescontoPromocionalMaximo}},
      {"DESCONTO_ESPECIAL", {"especial_ate", MSG_DescontoEspecialMaximo}},
      {"DESCONTO_DUPLICATA", {"financeiro_ate", MSG_DescontoFinanceiroMaximo}},
  };
  for (const auto& [coluna, teto] : tetos) {
    const double maximo = NumeroDe(detalhe_->Valor(teto.first));
    // For example, promocional_ate 10 with DESCONTO_PROMOCIONAL 12 refuses. The first ceiling
    // exceeded decides the message.
    if (maximo != 0 && numero(coluna) > maximo) return recusa(teto.second, MessageKind::Error);
  }
  return std::nullopt;
}

// 27. The delivery place chosen in the detail.
TResultadoGravacao TRegrasGravacaoPedido::localEntrega() {
  // The detail's chosen delivery place, even an empty one, replaces the row's.
  if (detalhe_) cabecalho_.Define("SEQUENCIAL_LOCAL_ENTREGA", detalhe_->Valor("DBLookupComboBox2"));
  return std::nullopt;
}

// 28. The commercial section among the customer's; none for a customer without sections.
TResultadoGravacao TRegrasGravacaoPedido::secaoComercial() {
  auto q = AbreConsulta(SQL_SecoesCliente, {{"CODIGO_CLIENTE", campo("CODIGO_CLIENTE")}});
  // A customer without sections has the section cleared.
  if (q->isEmpty()) {
    cabecalho_.Define("ID_SECAO_COMERCIAL", Value());
    return std::nullopt;
  }
  const Value secao = campo("ID_SECAO_COMERCIAL");
  // A null section is accepted; any other must be one of the customer's sections.
  if (secao.isNull()) return std::nullopt;
  for (q->first(); !q->eof(); q->next())
    if (MesmoValorCabecalho(q->field(0).value(), secao)) return std::nullopt;
  return recusa(MSG_SecaoInvalida, MessageKind::Error);
}

// 29. A category that checks SUFRAMA refuses a customer whose registration expired.
TResultadoGravacao TRegrasGravacaoPedido::suframa() {
  auto categoria =
      AbreConsulta(SQL_CategoriaGravacao, {{"SEQUENCIAL_CATEGORIA_PEDIDO", campo("SEQUENCIAL_CATEGORIA_PEDIDO")}});
  // Only categories with VALIDA_SUFRAMA equal to 1 check the registration.
  if (NumeroDe(campoGravacao(*categoria, "VALIDA_SUFRAMA")) != 1) return std::nullopt;
  nexor::db::Query q(Data_Base());
  q.sql().setText(SQL_SuframaVencido);
  q.paramByName("CODIGO_CLIENTE").setValue(campo("CODIGO_CLIENTE"));
  q.setFieldType("DATA_VALIDADE_SUFRAMA", nexor::db::FieldType::DateTime);
  q.open();
  // No row from SQL_SuframaVencido means the registration has not expired.
  if (q.isEmpty()) return std::nullopt;
  // The detail is told the category is not OK before the refusal.
  if (detalhe_) detalhe_->DefineCategoriaOK(false);
  return recusa(std::string(MSG_SuframaVencido) + nexor::db::formatDateTime("dd/mm/yyyy", q.field(0).asDateTime()) +
                    "!" + "\r\n" +
                    "Atualize o cadastro do Cliente ou escolha outra Categoria de Pedido que não valide clientes "
                    "suframa.",
                MessageKind::Error);
}

// 30. A platform order already grouped (any distribution row still to invoice) is not changed.
TResultadoGravacao TRegrasGravacaoPedido::pedidoAgrupado() {
  // Only edits of platform orders are checked, and only when the company's UtilizaPedidoPlataforma
  // is "1".
  if (cabecalho_.Inserindo() || numero("PEDIDO_PLATAFORMA") != 1 || parametros_.UtilizaPedidoPlataforma != "1")
    return std::nullopt;
  // A nonzero modifica_item in the detail lets the order change despite grouping.
  if (detalhe_ && NumeroDe(detalhe_->Valor("modifica_item")) != 0) return std::nullopt;
  auto q = AbreConsulta(SQL_DistribuicaoAgrupada, {{"SEQUENCIAL_PEDIDO", campo("SEQUENCIAL_PEDIDO")}});
  // A QUANTIDADE of 1 or more refuses.
  if (NumeroDe(campoGravacao(*q, "QUANTIDADE")) >= 1) return recusa(MSG_PedidoAgrupado, MessageKind::Error);
  return std::nullopt;
}

// 31. An invoiced order whose invoice went out keeps its situation.
TResultadoGravacao TRegrasGravacaoPedido::pedidoFaturado() {
  // Checked only when an edit changes SITUACAO.
  if (cabecalho_.Inserindo() || !alterou("SITUACAO")) return std::nullopt;
  if (AbreConsulta(SQL_PedidoFaturadoTransmitido, {{"SEQUENCIAL_PEDIDO", campo("SEQUENCIAL_PEDIDO")}})->isEmpty())
    return std::nullopt;
  return recusa(MSG_PedidoFaturadoTransmitido, MessageKind::Error);
}

// 32. The export port of an indirect export must exist.
TResultadoGravacao TRegrasGravacaoPedido::portoExportacao() {
  // Checked only when the export tab is visible, a port is set and the detail has item rows.
  if (!detalhe_ || !detalhe_->Visivel("Tab_Exp") || campo("SEQUENCIAL_PORTO").isNull()) return std::nullopt;
  nexor::db::Dataset& itens = detalhe_->Q_Item_Pedido();
  if (!itens.active() || itens.isEmpty()) return std::nullopt;
  auto categoria =
      AbreConsulta(SQL_CategoriaGravacao, {{"SEQUENCIAL_CATEGORIA_PEDIDO", campo("SEQUENCIAL_CATEGORIA_PEDIDO")}});
  // Only categories with VENDA_EXPORTACAO_INDIRETA above 0 need the port to exist.
  if (NumeroDe(campoGravacao(*categoria, "VENDA_EXPORTACAO_INDIRETA")) <= 0) return std::nullopt;
  if (!AbreConsulta(SQL_PortoExiste, {{"SEQUENCIAL_PORTO", campo("SEQUENCIAL_PORTO")}})->isEmpty()) return std::nullopt;
  return recusa(MSG_PortoInvalido, MessageKind::Warning, [dt = detalhe_] {
    if (!dt) return;
    // The export tab is shown before DBEdit14 is focused, so the field can take focus.
    dt->MostraPagina("Tab_Exp");
    focaEm(dt, {"DBEdit14"});
  });
}

// 33. The customer's registry situation for a new order or a new customer or category.
TResultadoGravacao TRegrasGravacaoPedido::situacaoRegistro() {
  // Runs on insert or when the customer or category changed.
  if (!novoOuAlterou("CODIGO_CLIENTE") && !novoOuAlterou("SEQUENCIAL_CATEGORIA_PEDIDO")) return std::nullopt;
  const double categoria = numero("SEQUENCIAL_CATEGORIA_PEDIDO");
  // The detail decides whether to consult when there is one; otherwise AtivaConsultaSefaz does.
  const bool consulta = detalhe_ ? detalhe_->ativaConsultaSEFAZ(categoria) : AtivaConsultaSefaz(categoria);
  const std::string situacao =
      consulta ? ConsultaSituacaoCliente(campo("CODIGO_CLIENTE"), parametros_.EmpresaLista, consulta_)
               : std::string(SituacaoSefazHabilitado);
  // Always writes the situation and never refuses; a blocked customer is caught by
  // clienteBloqueado on a later save.
  cabecalho_.Define("SITUACAO_SINTEGRA", Value(situacao));
  if (detalhe_) {
    detalhe_->DefineSituacaoConsultaSefaz(TextoSituacaoSefaz(situacao));
    // The detail's order controls are enabled only when the situation came back as not consulted.
    detalhe_->HabilitaPedido(situacao == SituacaoSefazNaoConsultado);
  }
  return std::nullopt;
}

// 34. A registry-origin order of team mode needs its team.
TResultadoGravacao TRegrasGravacaoPedido::equipeOrigemRegistro() {
  // Only registry-origin orders ("R") in team mode need a team.
  if (parametros_.ModoEquipe() && campo("ORIGEM").toText() == "R" && vazioGravacao(campo("CODIGO_EQUIPE_VENDA")))
    return recusa(MSG_InformeEquipeVenda, MessageKind::Warning);
  return std::nullopt;
}

// 35. The commercial agreement of the order's keys.
TResultadoGravacao TRegrasGravacaoPedido::acordoComercial() {
  static const char* const chaves[] = {"CODIGO_EMPRESA",
                                       "CODIGO_CLIENTE",
                                       "CODIGO_REPRESENTANTE",
                                       "ID_ESPECIE_COBRANCA",
                                       "SEQUENCIAL_CONDICAO_PAGAMENTO",
                                       "ID_SECAO_COMERCIAL"};
  // The agreement is looked up on insert or when any of the six keys changed.
  bool mudou = cabecalho_.Inserindo();
  for (const char* c : chaves) mudou = mudou || alterou(c);
  if (!mudou) return std::nullopt;
  TParametrosConsulta p;
  for (const char* c : chaves) p.emplace_back(c, campo(c));
  auto q = AbreConsulta(SQL_AcordoComercial(), p);
  // Without an agreement row, both discount fields become null.
  cabecalho_.Define("CONDICAO_DESCONTO_VALOR", campoGravacao(*q, "VALOR"));
  cabecalho_.Define("CONDICAO_DESCONTO_ACRESCER", campoGravacao(*q, "ACRESCER"));
  return std::nullopt;
}

// 36. A category that demands a return invoice.
TResultadoGravacao TRegrasGravacaoPedido::notaDevolucao() {
  // Checked only when the detail shows the return-invoice panel and no invoice is set.
  if (!detalhe_ || !detalhe_->Visivel("pnlNotaDevolucao") || !campo("NOTA_DEVOLUCAO").isNull()) return std::nullopt;
  return recusa(MSG_NotaDevolucaoObrigatoria, MessageKind::Error, [dt = detalhe_] { focaEm(dt, {"DBNotaDevolucao"}); });
}

// 37. The region's sector.
TResultadoGravacao TRegrasGravacaoPedido::setorVenda() {
  const Value regiao = campo("SEQUENCIAL_REGIAO_VENDA");
  // A region of 0 leaves the sector as it is.
  if (NumeroDe(regiao) != 0)
    cabecalho_.Define("SEQUENCIAL_SETOR_VENDA", BuscaValor("NEXOR_FIN.REGIAO_VENDA", "SEQUENCIAL_SETOR_VENDA",
                                                           "SEQUENCIAL_REGIAO_VENDA", "", regiao));
  return std::nullopt;
}

// 38. Network distribution switched off: the order's distribution rows go.
TResultadoGravacao TRegrasGravacaoPedido::distribuicaoRede() {
  // Distribution rows are deleted only on an edit that switches DISTRIBUICAO_REDE from 1 to 0; the
  // transaction undoes the delete if a later rule refuses.
  const double antes = cabecalho_.Inserindo() ? 0 : NumeroDe(cabecalho_.Antigo("DISTRIBUICAO_REDE"));
  if (numero("DISTRIBUICAO_REDE") == 0 && antes == 1)
    ExecutaComando(SQL_ExcluiDistribuicaoRede, {{"SEQUENCIAL_PEDIDO", campo("SEQUENCIAL_PEDIDO")}});
  return std::nullopt;
}

// 39. Layouts 3 and 5 export the delivery date.
TResultadoGravacao TRegrasGravacaoPedido::dataEntregaObrigatoria() {
  const int layout = parametros_.LayoutExportacaoDados;
  // Any layout other than 3 or 5, or an existing delivery date, skips the check.
  if ((layout != 3 && layout != 5) || !campo("DATA_ENTREGA").isNull()) return std::nullopt;
  return recusa(MSG_DataEntregaObrigatoria, MessageKind::Information, [dt = detalhe_] {
    if (!dt) return;
    // CheckBox1 is ticked before the date field takes focus.
    dt->Marca("CheckBox1", true);
    focaEm(dt, {"AdrockDBDateTimeEdit1"});
  });
}

// 40 and 41. The customer's and the agent's entities active.
TResultadoGravacao TRegrasGravacaoPedido::entidadesAtivas() {
  // A customer code of null or 0 is not checked, and the same holds for the agent below.
  if (!campo("CODIGO_CLIENTE").isNull() && numero("CODIGO_CLIENTE") != 0)
    if (auto m = ValidaClienteAtivo(cabecalho_)) return daRegra(m);
  if (!campo("CODIGO_REPRESENTANTE").isNull() && numero("CODIGO_REPRESENTANTE") != 0) {
    auto q = AbreConsulta(SQL_EntidadeRepresentante, {{"CODIGO_REPRESENTANTE", campo("CODIGO_REPRESENTANTE")}});
    // The agent is refused when EntidadeAtiva returns 0 for its entity.
    if (EntidadeAtiva(NumeroDe(campoGravacao(*q, "ID_ENTIDADE"))) == 0)
      return recusa(MSG_AgenteInativo, MessageKind::Error);
  }
  return std::nullopt;
}

// 42. Freight is charged to the customer only with modality 0 or 3.
TResultadoGravacao TRegrasGravacaoPedido::freteCobrado() {
  if (numero("COBRAR_FRETE_VENDA") != 1) return std::nullopt;
  const Value modalidade = campo("CODIGO_MODALIDADE_FRETE");
  const double m = NumeroDe(modalidade);
  // For example, charging freight with modality 1, or with no modality, refuses.
  if (!vazioGravacao(modalidade) && (m == 0 || m == 3)) return std::nullopt;
  return recusa(MSG_FreteSoModalidadeZeroOuTres, MessageKind::Error);
}

// The delivery-date limit, checked before the row is posted so that a refusal leaves the cache as
// it was.
TResultadoGravacao TRegrasGravacaoPedido::limiteDataEntrega() {
  const Value entrega = campo("DATA_ENTREGA");
  // Checked only with a detail, a delivery date and CheckBox1 ticked; an order without an issue
  // date also passes.
  if (!detalhe_ || entrega.isNull() || !detalhe_->Marcado("CheckBox1")) return std::nullopt;
  const Value emissao = campo("DATA_EMISSAO");
  const double dias = NumeroDe(parametros_.DiasMaximoEntrega);
  if (emissao.isNull()) return std::nullopt;
  const bool uteis = parametros_.TipoDiasMaximoEntrega == "U";
  // The floors drop the time of day, so only whole dates compare.
  const double dataEntrega = std::floor(entrega.toDateTime().days);
  const double dataEmissao = std::floor(emissao.toDateTime().days);
  // A delivery before the issue date is refused whatever the limit.
  bool recusada = dataEmissao > dataEntrega;
  // Without a number of days there is no limit.
  if (!recusada && dias > 0) {
    // Calendar days add directly: issued on day N with 5 days gives limit N+5, so delivery on N+5
    // passes and on N+6 is refused. Working days go through SomaDiasUteis with the order's
    // company, which can throw.
    const double limite =
        uteis ? SomaDiasUteis(static_cast<int>(dias), nexor::db::DateTime{dataEmissao}, campo("CODIGO_EMPRESA")).days
              : dataEmissao + dias;
    recusada = dataEntrega > std::floor(limite);
  }
  if (!recusada) return std::nullopt;
  // The day count is formatted without decimals, with "úteis" added for working days.
  return recusa("Data de Entrega ultrapassou o limite permitido de " + nexor::db::formatFloat("0", dias) + " dias" +
                    (uteis ? " úteis" : "") +
                    "! Verificar o Parametro \"Dias Máximo Entrega\" nos cadastro de Parametro Comercial!",
                MessageKind::Error);
}
