/*
 * Small helpers the item form's pages build with: data-aware edits and labels bound to one field,
 * row panels closed with a stretch, and F3 bound to a lookup button. They also keep a grid's
 * columns at the viewport's width and read one row from the session. TReabreAoFim closes and
 * reopens its query when it goes out of scope, through runGuarded.
 */
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoApoio.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include "core/U_DataModule_Library.h"
#include "platform/db/query.h"
#include "platform/ui/components.h"
#include "platform/ui/control_events.h"
#include "platform/ui/exceptions.h"

namespace apoio_produto {

nexor::ui::DbEdit* CampoDados(QWidget* Pai, const char* Nome, nexor::db::DataSource* Ds, const char* Campo,
                              int Largura) {
  auto* e = nexor::ui::make<nexor::ui::DbEdit>(Pai, Nome);
  e->setDataSource(Ds);
  e->setDataField(Campo);
  if (Largura) e->setMaximumWidth(Largura);
  return e;
}

nexor::ui::DbLabel* TextoDados(QWidget* Pai, const char* Nome, nexor::db::DataSource* Ds, const char* Campo) {
  auto* l = nexor::ui::make<nexor::ui::DbLabel>(Pai, Nome);
  l->setDataSource(Ds);
  l->setDataField(Campo);
  return l;
}

void FimDaLinha(QWidget* Linha) {
  // Only a box layout gets the stretch; a panel with another layout is left as it is.
  if (auto* l = qobject_cast<QBoxLayout*>(Linha->layout())) l->addStretch();
}

namespace {

// Filters the table's viewport (see ColunasNaLargura); parented to the table, it goes when the
// table goes.
class TColunasNaLargura : public QObject {
 public:
  explicit TColunasNaLargura(QTableView* Tabela) : QObject(Tabela), Tabela_(Tabela) {}
  bool eventFilter(QObject*, QEvent* Evento) override {
    // Returning false lets the viewport still handle the event itself.
    if (Evento->type() == QEvent::Resize || Evento->type() == QEvent::Show) Ajusta();
    return false;
  }

 private:
  void Ajusta() {
    QHeaderView* h = Tabela_->horizontalHeader();
    // The widths as laid out are kept as proportions and taken again only when the column count
    // changes, so repeated resizes do not drift.
    if (Larguras_.size() != static_cast<std::size_t>(h->count())) {
      Larguras_.clear();
      for (int i = 0; i < h->count(); ++i) Larguras_.push_back(h->sectionSize(i));
    }
    int total = 0, ultima = -1;
    for (int i = 0; i < h->count(); ++i)
      if (!h->isSectionHidden(i)) total += Larguras_[static_cast<std::size_t>(i)], ultima = i;
    const int largura = Tabela_->viewport()->width();
    if (total <= 0 || largura <= 0) return;
    int usada = 0;
    for (int i = 0; i < ultima; ++i) {
      if (h->isSectionHidden(i)) continue;
      const int w = Larguras_[static_cast<std::size_t>(i)] * largura / total;
      h->resizeSection(i, w);
      usada += w;
    }
    // The last visible column takes what rounding left, at least 1 pixel. For example, widths 100
    // and 300 in a 600-pixel viewport give 150, then 600 − 150 = 450.
    h->resizeSection(ultima, std::max(1, largura - usada));
  }
  QTableView* Tabela_;
  std::vector<int> Larguras_;
};

}  // namespace

void ColunasNaLargura(QTableView* Tabela) {
  Tabela->horizontalHeader()->setStretchLastSection(false);
  // There is no stretch and no horizontal scroll bar, because the filter itself fills the width.
  Tabela->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Tabela->viewport()->installEventFilter(new TColunasNaLargura(Tabela));
}

void LigaF3(QWidget* Campo, nexor::ui::SpeedButton* Botao) {
  nexor::ui::events(Campo).onKeyDown = [Botao](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key != Qt::Key_F3 || !Botao->isEnabled()) return;
    // Setting Key to 0 keeps the edit from handling F3 too.
    Key = 0;
    Botao->click();
  };
}

std::vector<nexor::db::Value> PrimeiraLinha(const char* Sql, const nexor::db::BindList& Binds) {
  nexor::db::Query q(Data_Base());
  q.sql().setText(Sql);
  for (const auto& b : Binds) {
    nexor::db::Param& p = q.paramByName(b.name);
    // The type is set only where the bind gives one; Unknown leaves the parameter's type as it is.
    if (b.type != nexor::db::FieldType::Unknown) p.setDataType(b.type);
    p.setValue(b.value);
  }
  q.open();
  std::vector<nexor::db::Value> linha;
  if (q.isEmpty()) return linha;
  for (int i = 0; i < q.fieldCount(); ++i) linha.push_back(q.field(i).value());
  return linha;
}

bool Editando(const nexor::db::Dataset& D) {
  return D.state() == nexor::db::DatasetState::Edit || D.state() == nexor::db::DatasetState::Insert;
}

TReabreAoFim::~TReabreAoFim() {
  nexor::ui::runGuarded([&] {
    Q.close();
    Q.open();
  });
}

nexor::db::Value PrimeiroValor(const char* Sql, const nexor::db::BindList& Binds) {
  const auto linha = PrimeiraLinha(Sql, Binds);
  return linha.empty() ? nexor::db::Value() : linha[0];
}

}  // namespace apoio_produto
