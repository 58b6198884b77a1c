// The order detail's status display and form state: the status text and its colour, the controls the
// status leaves editable, the header panel layout, and what the list's header save rules ask of the
// form (enabled controls, focus, pages, locked fields, check boxes).

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ui/components.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/grid_view.h"
#include "sales/U_ValoresCampos.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalhe.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheSituacao.h"

using nexor::db::Value;

namespace {

// Editable fields take the window colour, locked ones the form's.
void pintaCampoEdicao(QWidget* Campo, bool Editavel) {
  QPalette p = Campo->palette();
  p.setColor(QPalette::Base, Editavel ? QColor(Qt::white) : Campo->palette().color(QPalette::Button));
  Campo->setPalette(p);
}

// A header field and the lookup button that goes with it.
QString botaoDoCampo(const QString& Campo) {
  static const std::pair<const char*, const char*> pares[] = {
      {"DBEdit1", "b_representante"},     {"DBEdit3", "B_Categoria"},
      {"DBEdit4", "B_Cliente"},           {"DBEdit5", "B_TabelaPreco"},
      {"DBEdit6", "B_CondicaoPagamento"}, {"DBEdit9", "b_secao"},
      {"DBEdit11", "B_EspecieCobranca"},  {"DBEdit14", "b_porto"},
      {"dbEquipeVenda", "b_EquipeVenda"}};
  for (const auto& [c, b] : pares)
    if (Campo == c) return b;
  return {};
}

}  // namespace

// --- the whole form, locked and given back ---------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::TravaFormulario(bool Trava) {
  if (!Trava) {
    // Gives back exactly what the lock took: what the show locked for its own reasons stays locked.
    for (const TControleTravado& t : travados_) {
      if (!t.Controle) continue;
      if (auto* e = qobject_cast<QLineEdit*>(t.Controle.data()))
        e->setReadOnly(t.Anterior);
      else
        t.Controle->setEnabled(t.Anterior);
    }
    travados_.clear();
    formularioTravado_ = false;
    return;
  }
  if (formularioTravado_) return;
  formularioTravado_ = true;
  std::function<void(QWidget*)> trava = [&](QWidget* pai) {
    for (QObject* o : pai->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      if (!w || w->isWindow()) continue;
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        travados_.push_back({w, e->isReadOnly()});
        e->setReadOnly(true);
      } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                 qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                 qobject_cast<QAbstractItemView*>(w) || qobject_cast<nexor::ui::GridView*>(w)) {
        travados_.push_back({w, nexor::ui::enabledFlag(w)});
        w->setEnabled(false);
      } else {
        trava(w);
      }
    }
  };
  trava(this);
}

// --- status ----------------------------------------------------------------------------------------

void TF_DigitacaoPedidoDetalhe::atualizaSituacao() {
  const TSituacaoPedido s = BuscaSituacao(Cabecalho("SEQUENCIAL_PEDIDO"));
  if (s.Encontrado && CabecalhoEditando()) {
    MainTable->fieldByName("SITUACAO_PED").setValue(s.SITUACAO_PED);
    MainTable->fieldByName("CONDICAO_PEDIDO").setValue(s.CONDICAO_PEDIDO);
  }
  atualizaCorSituacaoPedido();
  habilitaEdicaoPedido();
}

void TF_DigitacaoPedidoDetalhe::atualizaCorSituacaoPedido() {
  const std::optional<TCor> cor = CorSituacaoPedido(Cabecalho("SITUACAO_PED").toText());
  if (!cor) return;
  QPalette p = DBSituacaoPed->palette();
  p.setColor(QPalette::Base, QColor(cor->Vermelho, cor->Verde, cor->Azul));
  p.setColor(QPalette::Text, Qt::white);
  DBSituacaoPed->setPalette(p);
  QFont f = DBSituacaoPed->font();
  f.setBold(true);
  DBSituacaoPed->setFont(f);
}

void TF_DigitacaoPedidoDetalhe::habilitaEdicaoPedido() {
  // Everything is read first and then applied, so that a failing read leaves the form as it was
  // rather than half set.
  TEstadoEdicao estado;
  try {
    TDadosEdicao d;
    d.origem = Contexto.origem;
    d.Fechado = numero(Cabecalho("FECHADO"));
    d.CondicaoPedido = Cabecalho("CONDICAO_PEDIDO").toText();
    d.PedidoRefaturado = numero(Cabecalho("PEDIDO_REFATURADO"));
    d.Derivado = !Cabecalho("SEQUENCIAL_PEDIDO_ORIGEM").isNull();
    d.DistribuicaoRede = numero(Cabecalho("DISTRIBUICAO_REDE"));
    d.Inserindo = CabecalhoPedido.Inserindo();
    d.ClienteAberto = Credito.Q_Cliente.active();
    d.ClienteTemMatriz =
        d.ClienteAberto && !Credito.Q_Cliente.isEmpty() && !Credito.Q_Cliente.fieldByName("CGC_MATRIZ").isNull();
    d.Itens = Q_Item_Pedido_.active() ? Q_Item_Pedido_.recordCount() : 0;
    const bool aberto = d.Fechado != 1 && d.CondicaoPedido != "FATURADO" && d.CondicaoPedido != "CANCELADO";
    if (!aberto) d.NotaSituacaoD = NotaPedidoSituacaoD(Cabecalho("SEQUENCIAL_PEDIDO"));
    d.TemEspecie = !Cabecalho("ID_ESPECIE_COBRANCA").isNull();
    if (d.TemEspecie && d.Fechado == 0)
      d.EspeciesCliente =
          EspeciesPermitidasCliente(Cabecalho("CODIGO_CLIENTE"), Cabecalho("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    d.BuscaEspecieCobrancaVenda = ParametroVenda("busca_especie_cobranca_venda");
    d.TemDataEntrega = !Cabecalho("DATA_ENTREGA").isNull();
    estado = HabilitacaoPedido(d);
  } catch (const std::exception&) {
    // As the status display has always done: a state that cannot be read leaves the controls as
    // they are.
    return;
  }
  if (!estado.LegendaFechar.empty()) B_FecharPedido->setText(QString::fromStdString(estado.LegendaFechar));
  for (const TPassoEdicao& p : estado.Passos) {
    if (p.Componente == FormularioInteiro) {
      TravaFormulario(!p.Habilitado);
      continue;
    }
    auto* w = findChild<QWidget*>(QString::fromStdString(p.Componente));
    if (!w) continue;
    w->setEnabled(p.Habilitado);
    if (p.Habilitado)
      if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(false);
    if (qobject_cast<QLineEdit*>(w)) pintaCampoEdicao(w, p.Habilitado);
  }
  if (estado.HabilitaCondicaoPagamento) HabilitaCondicaoPagamento();
  // The close and reopen sequences belong to their own section: without them the button stays off.
  if (B_FecharPedido->text() == "&Fechar" ? !fechaPedido : !reabrePedido) B_FecharPedido->setEnabled(false);
  if (estado.exibeMensagem) exibeMensagem = *estado.exibeMensagem;
  if (estado.MarcaDataEntrega) CheckBox1->setChecked(true);
  if (estado.LojasEditaveis && LojasEditaveis) LojasEditaveis(*estado.LojasEditaveis);
  if (estado.AtualizaBotoesItens && Q_Item_Pedido_.active()) Q_Item_PedidoAfterScroll(Q_Item_Pedido_);
}

void TF_DigitacaoPedidoDetalhe::ajustaPaineisCabecalho() {
  // The header's rows are laid out by their layouts: a hidden panel takes no room, and the registry
  // group stands in the right-hand column, so no row needs the old minimum height beside it.
  if (QLayout* l = Panel_Abaixo_DbEdits->layout()) l->activate();
  Panel_Abaixo_DbEdits->updateGeometry();
}

bool TF_DigitacaoPedidoDetalhe::ativaConsultaSEFAZ(double categoriaPedido) {
  return AtivaConsultaSefaz(categoriaPedido);
}

void TF_DigitacaoPedidoDetalhe::MostraConsultaSefaz() {
  // Any fault of the registry check hides its group.
  try {
    gbConsultaSefaz->setVisible(ativaConsultaSEFAZ(numero(Cabecalho("SEQUENCIAL_CATEGORIA_PEDIDO"))));
  } catch (const std::exception&) {
    gbConsultaSefaz->hide();
  }
}

void TF_DigitacaoPedidoDetalhe::MostraCreditoSituacao() {
  AtualizaCreditoCliente();
  if (!CabecalhoPedido.Inserindo()) ExibeLimitesRede();
  atualizaCorSituacaoPedido();
  // An order of a transfer order is only viewed: its lock stands.
  if (!v_gerado_automatico_ordem_transferencia) habilitaEdicaoPedido();
  modalidadeFretePadrao();
  dblkModalidadeFreteCloseUp(dblkModalidadeFrete);
  ajustaPaineisCabecalho();
}

// --- what the header save rules ask of the form -------------------------------------------------------

bool TF_DigitacaoPedidoDetalhe::Habilitado(const std::string& Componente) const {
  auto* w = findChild<QWidget*>(QString::fromStdString(Componente));
  return w && nexor::ui::enabledFlag(w);
}

void TF_DigitacaoPedidoDetalhe::Foca(const std::vector<std::string>& Componentes) {
  for (const std::string& nome : Componentes) {
    auto* w = findChild<QWidget*>(QString::fromStdString(nome));
    if (!w || !w->isEnabled() || !w->isVisible() || w->focusPolicy() == Qt::NoFocus) continue;
    // A field that cannot take the focus now is passed over, as the user would see it.
    if (nexor::ui::runGuarded([&] { setActiveControl(w); })) return;
  }
}

void TF_DigitacaoPedidoDetalhe::MostraPagina(const std::string& Pagina) {
  auto* w = findChild<QWidget*>(QString::fromStdString(Pagina));
  if (!w || PageControl1->indexOf(w) < 0) return;
  PageControl1->setPageVisible(w, true);
  PageControl1->setActivePage(w);
}

void TF_DigitacaoPedidoDetalhe::HabilitaCampo(const std::string& Campo, bool Habilita) {
  const QString nome = QString::fromStdString(Campo);
  if (auto* w = findChild<QWidget*>(nome)) {
    w->setEnabled(Habilita);
    if (auto* e = qobject_cast<QLineEdit*>(w); e && Habilita) e->setReadOnly(false);
    pintaCampoEdicao(w, Habilita);
  }
  const QString botao = botaoDoCampo(nome);
  if (auto* b = botao.isEmpty() ? nullptr : findChild<QWidget*>(botao)) b->setEnabled(Habilita);
}

void TF_DigitacaoPedidoDetalhe::Marca(const std::string& Componente, bool Marcado) {
  auto* c = findChild<QCheckBox*>(QString::fromStdString(Componente));
  if (!c) return;
  c->setChecked(Marcado);
  if (c == CheckBox1) CheckBox1Click(CheckBox1);
}
