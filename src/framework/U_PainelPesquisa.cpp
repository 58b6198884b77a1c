#include "framework/U_PainelPesquisa.h"

#include <QComboBox>
#include <QFrame>

#include "framework/C_Global_Form5.h"
#include "framework/U_Recusa.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/text/text.h"
#include "platform/ui/components.h"
#include "platform/ui/messages.h"

void TPainelPesquisa::MontaBotoesConfirmacao(QWidget* barra) {
  B_OK = nexor::ui::speedButton(barra, "B_OK", "&OK");
  B_Cancela = nexor::ui::speedButton(barra, "B_Cancela", "&Cancela");
}

void TPainelPesquisa::MontaPainelPesquisa(QWidget* form, const QStringList& operadores) {
  using namespace nexor::ui;
  Panel1 = panel(form, "Panel1", Qt::Horizontal);
  Word_Search = edit(Panel1, "Word_Search");
  ComboBox1 = comboBox(Panel1, "ComboBox1");
  ComboBox2 = comboBox(Panel1, "ComboBox2", operadores);
  RadioMaiuscula = radioButton(Panel1, "RadioMaiuscula", "&Maiúsculas");
  RadioMinuscula = radioButton(Panel1, "RadioMinuscula", "Mi&núsculas");
  RadioIdentico = radioButton(Panel1, "RadioIdentico", "&Idêntico");
  RadioMaiuscula->setChecked(true);
}

void TPainelPesquisa::MontaMenusPesquisa(QWidget* form, QWidget* grade, const QString& pesquisar,
                                         const QString& localizar) {
  using namespace nexor::ui;
  PopupMenu1 = new QMenu(form);
  PopupMenu1->setObjectName("PopupMenu1");
  Pesquisar1 = menuItem(PopupMenu1, "Pesquisar1", pesquisar, "F3");
  OK1 = menuItem(PopupMenu1, "OK1", "OK", "Return");
  Cancela1 = menuItem(PopupMenu1, "Cancela1", "Cancela", "Esc");
  AssociaMenu(grade, PopupMenu1);
  PopupMenu2 = new QMenu(form);
  PopupMenu2->setObjectName("PopupMenu2");
  Localizar1 = menuItem(PopupMenu2, "Localizar1", localizar, "Return");
  AssociaMenu(Word_Search, PopupMenu2);
}

void TPainelPesquisa::LigaConfirmacao(nexor::ui::Form& form, const nexor::ui::NotifyHandler& ok,
                                      const nexor::ui::NotifyHandler& cancela) {
  B_OK->onClick = ok;
  OK1->onClick = ok;
  B_Cancela->onClick = cancela;
  Cancela1->onClick = cancela;
  // The grid's menu answers Esc only in the grid; the dialog opens with the focus in the search
  // text, and Esc must cancel from there too.
  form.setKeyPreview(true);
  form.onKeyDown = [&form, cancela](QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key != Qt::Key_Escape) return;
    Key = 0;
    cancela(&form);
  };
}

TModoCaixa TPainelPesquisa::ModoCaixa() const {
  if (RadioIdentico->isChecked()) return TModoCaixa::Identico;
  if (RadioMinuscula->isChecked()) return TModoCaixa::Minusculas;
  return TModoCaixa::Maiusculas;
}

TOperadorPesquisa TPainelPesquisa::OperadorEscolhido() const {
  TOperadorPesquisa operador;
  if (ComboBox1->currentIndex() < 0 || !OperadorDoTexto(ComboBox2->currentText(), operador)) Recusa(MSG_SelecioneCampo);
  return operador;
}

void TPainelPesquisa::LeCampos(const nexor::db::Dataset& Query) {
  campos_.clear();
  for (int i = 0; i < Query.fieldCount(); ++i) {
    const nexor::db::Field& f = Query.field(i);
    campos_.push_back({f.fieldName(), f.dataType(), f.size()});
  }
}

void TPainelPesquisa::SelecionaPadroes(int DefaultField, int DefaultOperator) {
  ComboBox1->setCurrentIndex(DefaultField >= 1 && DefaultField <= ComboBox1->count() ? DefaultField - 1 : -1);
  ComboBox2->setCurrentIndex(DefaultOperator >= 1 && DefaultOperator <= ComboBox2->count() ? DefaultOperator - 1 : -1);
}

TCriterioPesquisa TPainelPesquisa::CriterioEscolhido() const {
  const TOperadorPesquisa operador = OperadorEscolhido();
  const std::string campo = ComboBox1->currentText().toStdString();
  nexor::db::FieldType tipo = nexor::db::FieldType::Unknown;
  for (const nexor::db::ColumnInfo& c : campos_)
    if (nexor::text::equalsIgnoreCase(c.name, campo)) tipo = c.type;
  return MontaCriterio(campo, tipo, operador, ModoCaixa(), Word_Search->text());
}

void TPainelPesquisa::ConcluiPesquisa(nexor::db::Dataset& Query, const nexor::ui::NotifyHandler& Confirma) {
  const int linhas = Query.recordCount();
  if (linhas == 1)
    Confirma(nullptr);
  else if (linhas > 1)
    Query.first();
}
