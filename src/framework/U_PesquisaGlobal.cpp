#include "framework/U_PesquisaGlobal.h"

#include <QFrame>
#include <QLayout>
#include <algorithm>

#include "core/U_DataModule_Library.h"
#include "framework/C_OrdenaTitulo.h"
#include "platform/db/error.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"

namespace {

constexpr const char* kAsc = " ASC /* ORDER ASC */";
constexpr const char* kDesc = " DESC /* ORDER DESC */";

}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TF_Global_Form5(parent, "F_PesquisaGlobal") {
  using namespace nexor::ui;
  setWindowTitle("Pesquisa ");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  Query.setName("Query");

  B_OK = speedButton(ToolBar1, "B_OK", "&OK");
  B_Cancela = speedButton(ToolBar1, "B_Cancela", "&Cancela");
  B_Pesquisa = speedButton(ToolBar1, "B_Pesquisa", "&Pesquisar", {}, "F3");
  ToolBar1->layout()->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding));

  Panel1 = panel(this, "Panel1", Qt::Horizontal);
  Word_Search = edit(Panel1, "Word_Search");
  RadioConteudo = radioButton(Panel1, "RadioConteudo", "Conteúdo");
  RadioIniciado = radioButton(Panel1, "RadioIniciado", "Iniciado por");
  RadioFinalizado = radioButton(Panel1, "RadioFinalizado", "Finalizado por");
  RadioConteudo->setChecked(true);

  DBGrid1 = new GridView(this, "DBGrid1");
  place(DBGrid1, "DBGrid1");
  DBGrid1->setReadOnly(true);
  DBGrid1->setDataset(&Query);

  B_OK->onClick = [this](QObject*) { setModalResult(nexor::ui::ModalResult::Ok); };
  B_Cancela->onClick = [this](QObject*) { setModalResult(nexor::ui::ModalResult::Cancel); };
  B_Pesquisa->onClick = [this](QObject* s) { B_PesquisaClick(s); };
  DBGrid1->onDblClick = [this](QObject*) { setModalResult(nexor::ui::ModalResult::Ok); };
  DBGrid1->onTitleClick = [this](const std::string& campo) { DBGrid1TitleClick(campo); };
  events(Word_Search).onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers) {
    if (k != Qt::Key_Return && k != Qt::Key_Enter) return;
    k = 0;
    B_PesquisaClick(s);
  };
  onShow = [this](QObject* s) { FormShow(s); };
}

nexor::db::Value TF_PesquisaGlobal::Open() {
  resultados_.clear();
  Query.setDatabase(Data_Base());
  Panel1->setVisible(WordSearch);
  B_Pesquisa->setVisible(WordSearch);
  struct Fecha {
    nexor::db::Query& q;
    ~Fecha() { q.close(); }
  } fecha{Query};
  if (showModal() != nexor::ui::ModalResult::Ok || !Query.active() || Query.isEmpty()) return {};
  for (int i = 0; i < Query.fieldCount(); ++i) resultados_.push_back(Query.field(i).value());
  return GetResults(ResultField);
}

nexor::db::Value TF_PesquisaGlobal::GetResults(int index) const {
  if (index < 1 || index > static_cast<int>(resultados_.size())) return {};
  return resultados_[static_cast<std::size_t>(index - 1)];
}

void TF_PesquisaGlobal::FormShow(QObject* Sender) {
  Word_Search->clear();
  B_PesquisaClick(Sender);
  if (WordSearch) Word_Search->setFocus();
}

void TF_PesquisaGlobal::B_PesquisaClick(QObject*) {
  const QString texto = Word_Search->text().trimmed().toUpper();
  QString valor = texto + "%";
  if (RadioConteudo->isChecked()) valor = "%" + texto + "%";
  if (RadioFinalizado->isChecked()) valor = "%" + texto;
  Query.close();
  if (nexor::db::Param* p = Query.findParam("WordSearch")) p->setAsString(valor.toStdString());
  Query.open();
}

std::string TF_PesquisaGlobal::OrdenaInstrucao(const std::string& Sql, const std::string& Campo) {
  const std::string minusculo = nexor::text::lower(Sql);
  const std::size_t onde = minusculo.find("where");
  const std::size_t ordem = minusculo.find("order by");
  const std::string antes = Sql.substr(0, std::min(onde, ordem));
  std::string criterio;
  if (onde != std::string::npos)
    criterio = Sql.substr(onde, (ordem != std::string::npos && ordem > onde ? ordem : Sql.size()) - onde);
  const std::string atual = ordem == std::string::npos ? std::string() : nexor::text::trim(Sql.substr(ordem + 8));
  const std::string campo = CampoEntreAspas(Campo);
  const std::string mantido = nexor::text::trim(antes + criterio);
  if (atual == campo) return mantido;
  return mantido + " order by " + campo + (atual == campo + kAsc ? kDesc : kAsc);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(const std::string& Campo) {
  const std::string anterior = Query.sql().text();
  Query.sql().setText(OrdenaInstrucao(anterior, Campo));
  try {
    Query.open();
  } catch (const std::exception&) {
    nexor::ui::messageDlg(MSG_ErroNoFiltro, nexor::ui::MessageKind::Error, nexor::ui::buttons::Ok);
    Query.sql().setText(anterior);
    Query.open();
    throw nexor::db::Abort();
  }
}
