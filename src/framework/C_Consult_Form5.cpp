#include "framework/C_Consult_Form5.h"

#include <stdexcept>

#include "framework/C_OrdenaTitulo.h"
#include "platform/ui/components.h"

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent, const QString& name) : TF_Single_Form5(parent, name) {
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  B_Sair->setToolTip("Fechar a janela");
  ToolButton1 = Divisor(ToolBar1, "ToolButton1");
  B_Localiza = nexor::ui::speedButton(ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
  b_detalhe = nexor::ui::speedButton(ToolBar1, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado");
  b_imprime = nexor::ui::speedButton(ToolBar1, "b_imprime", "&Imprime", "Imprimir os dados da consulta");
  b_grafico = nexor::ui::speedButton(ToolBar1, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta");
  b_grafico->setVisible(false);
  B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) { setActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(nexor::ui::GridView& Grid, const std::string& Campo) {
  auto* query = dynamic_cast<nexor::db::Query*>(Grid.dataset());
  if (!query) throw std::logic_error("CliqueTitulo: the grid does not show a query");
  OrdenaPorCampo(*query, Campo, TMarcadorWhere::SemOrdemAnterior);
}
