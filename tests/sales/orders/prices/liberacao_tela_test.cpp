// The price release list and its record editor, offscreen, every question scripted: a new release
// from an order's context, a refused save, an altered release, the defaults of a new one, the
// company choice and the deletion.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/datetime.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/scripted.h"
#include "sales/orders/prices/liberacao_fixture.h"
#include "support/criterios_filtro.h"

namespace {

using nexor::db::DatasetState;
using nexor::db::DateTime;
using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

class LiberacaoTelaTest : public nexor::test::EmCadaMotor<liberacao_testing::LiberacaoTest> {
 protected:
  // The editor belongs to the list, so both work on the same MainTable row.
  TF_LiberacaoPrecoDetalhe& editor() { return *lista->F_LiberacaoPrecoDetalhe(); }

  // What the order detail hands over for item 1 of product 1001 sold at `Preco`.
  TLiberacaoTelaPedido contexto(double Preco) {
    TLiberacaoTelaPedido c;
    c.CODIGO_CLIENTE = 800;
    c.CODIGO_EMPRESA = 1;
    c.CODIGO_REPRESENTANTE = 700;
    c.SEQUENCIAL_TABELA_PRECO = 10;
    c.NUMERO_TABELA = "1";
    c.CODIGO_PRODUTO = "1001";
    c.PRECO_LIBERADO = Preco;
    c.DATA = DateTime{hoje()};
    c.SEQUENCIAL_CONDICAO_PAGAMENTO = 20;
    c.CODIGO_CONDICAO_PAGAMENTO = "28";
    c.SEQUENCIAL_ITEM_PEDIDO = 1;
    return c;
  }
  // Reads from whichever row the list's main table is on, which during an edit is the row being
  // inserted or altered.
  Value campo(const char* Nome) { return lista->MainTable.fieldByName(Nome).value(); }
};

TEST_P(LiberacaoTelaTest, TheOrdersContextFillsANewReleaseAndLeavesOpenOnlyThePriceAndTheBoxes) {
  TF_LiberacaoPrecoDetalhe& e = editor();
  // One context entry makes the editor open on that order item, filling it and locking what the
  // order fixed.
  e.vLiberacaoTelaPedido.assign(1, contexto(19));
  respostas.modal("F_LiberacaoPrecoDetalhe", [&](QWidget&) {
    EXPECT_EQ(campo("CODIGO_CLIENTE").toInteger(), 500);
    EXPECT_EQ(campo("Cliente").toText(), "Casa de Carnes Silva Ltda");
    EXPECT_EQ(campo("CODIGO_REPRESENTANTE").toInteger(), 7);
    EXPECT_EQ(campo("Tabela Preço").toText(), "Tabela Capital");
    EXPECT_EQ(campo("SEQUENCIAL_PRODUTO").toInteger(), 1);
    EXPECT_EQ(campo("Produto").toText(), "Picanha");
    EXPECT_EQ(campo("Condição Pagamento").toText(), "28 dias");
    // The previous price comes from the table, not from the order's price of 19.
    EXPECT_DOUBLE_EQ(campo("Preço Anterior").toFloat(), 20) << "the table price";
    EXPECT_DOUBLE_EQ(campo("PRECO_CUSTO_ANTERIOR").toFloat(), 12);
    // Everything the order decided is disabled, and so is B_Novo, so the editor cannot move off
    // the item.
    for (QWidget* w : std::initializer_list<QWidget*>{e.DBEdit1, e.DBEdit2, e.DBEdit3, e.DBEdit5, e.DBEdit6, e.DBEdit9,
                                                      e.AdrockDBDateTimeEdit1, e.SpeedButton1, e.SpeedButton2,
                                                      e.SpeedButton3, e.SpeedButton4, e.SpeedButton8, e.B_Novo})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QWidget* w : std::initializer_list<QWidget*>{e.DBEdit4, e.DBChk_VendaLiberada, e.AdrockDBCheckBox1,
                                                      e.cxDBCheckBox1, e.ckhLiberarRede})
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // 18,50 is 7.5 % below 20,00. Clicking Save must both store the row and close the editor.
    lista->MainTable.fieldByName("Preço Liberado").setValue(Value(18.5));
    e.B_Grava->click();
    EXPECT_FALSE(e.isVisible());
    return ModalResult::Ok;
  });
  // B_Novo as the sender opens the editor as a modal. The scripted handler above runs inside it,
  // and the call returns once the handler does.
  lista->B_NovoClick(lista->B_Novo);
  e.vLiberacaoTelaPedido.clear();
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  ASSERT_EQ(conta("NEXOR_VEN__LIBERACAO_PRECO"), 1);
  const int id = static_cast<int>(valor("SELECT ID_LIBERACAO_PRECO FROM NEXOR_VEN.LIBERACAO_PRECO").toInteger());
  struct Coluna {
    const char* nome;
    Value esperado;
  };
  // Text columns are compared as text and the rest as floats, so it makes no difference whether an
  // engine stores a number as an integer or a decimal.
  for (const Coluna& c :
       {Coluna{"CODIGO_EMPRESA", Value(1)}, Coluna{"CODIGO_CLIENTE", Value(500)},
        Coluna{"CODIGO_REPRESENTANTE", Value(7)}, Coluna{"SEQUENCIAL_TABELA_PRECO", Value(10)},
        Coluna{"SEQUENCIAL_CONDICAO_PAGAMENTO", Value(20)}, Coluna{"SEQUENCIAL_PRODUTO", Value(1)},
        Coluna{"PRECO_ANTERIOR", Value(20)}, Coluna{"PRECO_LIBERADO", Value(18.5)},
        Coluna{"DATA_VENCIMENTO", Value(hoje())}, Coluna{"SEQUENCIAL_ITEM_PEDIDO", Value(1)},
        Coluna{"LIBERADO_PRECO_FORA_ALCADA", Value(0)}, Coluna{"REDE", Value(0)}, Coluna{"USUARIO", Value("VENDAS")}}) {
    SCOPED_TRACE(c.nome);
    const Value v = coluna(c.nome, id);
    if (c.esperado.type() == nexor::db::ValueType::Text)
      EXPECT_EQ(v.toText(), c.esperado.toText());
    else
      EXPECT_DOUBLE_EQ(v.toFloat(), c.esperado.toFloat());
  }
  // Only the start due date is taken from the order's date. The final due date stays empty.
  EXPECT_TRUE(coluna("DATA_VENCIMENTO_FINAL", id).isNull());
}

TEST_P(LiberacaoTelaTest, ARefusedSaveWritesNothingAndKeepsTheEditorOnTheValuesTyped) {
  TF_LiberacaoPrecoDetalhe& e = editor();
  e.vLiberacaoTelaPedido.assign(1, contexto(19));
  respostas.modal("F_LiberacaoPrecoDetalhe", [&](QWidget&) {
    // The customer was inactivated while the editor was open.
    nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 80");
    lista->MainTable.fieldByName("Preço Liberado").setValue(Value(18));
    // The error box is scripted before the click. runGuarded returning false shows that the save
    // was aborted rather than completed.
    respostas.answer(ModalResult::Ok, MessageKind::Error, MSG_LiberacaoClienteInativo);
    EXPECT_FALSE(nexor::ui::runGuarded([&] { e.B_Grava->click(); }));
    EXPECT_TRUE(e.isVisible());
    // The row stays in insert with 18 typed, so the user can retry. The second click, after
    // reactivation, stores exactly that value.
    EXPECT_EQ(lista->MainTable.state(), DatasetState::Insert);
    EXPECT_DOUBLE_EQ(campo("Preço Liberado").toFloat(), 18);
    EXPECT_EQ(conta("NEXOR_VEN__LIBERACAO_PRECO"), 0);
    nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 1 WHERE ID_ENTIDADE = 80");
    e.B_Grava->click();
    return ModalResult::Ok;
  });
  lista->B_NovoClick(lista->B_Novo);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  EXPECT_DOUBLE_EQ(valor("SELECT PRECO_LIBERADO FROM NEXOR_VEN.LIBERACAO_PRECO").toFloat(), 18);
}

TEST_P(LiberacaoTelaTest, AnOrderConditionTheTableRefusesLeavesTheEditorOpenToPutItRight) {
  TF_LiberacaoPrecoDetalhe& e = editor();
  TLiberacaoTelaPedido c = contexto(19);
  // Condition 21 is outside what table 10 allows for this customer, so opening the editor raises
  // the warning scripted below.
  c.SEQUENCIAL_CONDICAO_PAGAMENTO = 21;
  c.CODIGO_CONDICAO_PAGAMENTO = "35";
  e.vLiberacaoTelaPedido.assign(1, c);
  respostas.modal("F_LiberacaoPrecoDetalhe", [&](QWidget&) {
    // The refused condition is cleared, and neither it nor the rest is locked.
    EXPECT_TRUE(campo("CODIGO_CONDICAO_PAGAMENTO").isNull());
    for (QWidget* w : std::initializer_list<QWidget*>{e.DBEdit6, e.SpeedButton4, e.DBEdit4})
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(e.DBEdit6->readOnly());
    EXPECT_FALSE(e.B_Novo->isEnabled()) << "the editor stays on the order's item";
    // Leaving DBEdit6 resolves the typed code 28 to sequence 20, which is what gets stored.
    lista->MainTable.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(Value("28"));
    e.DBEdit6Exit(e.DBEdit6);
    e.B_Grava->click();
    EXPECT_FALSE(e.isVisible());
    return ModalResult::Ok;
  });
  // Shown while the editor opens.
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_LiberacaoCondicaoTabela);
  lista->B_NovoClick(lista->B_Novo);
  e.vLiberacaoTelaPedido.clear();
  // done() confirms that the warning scripted for the opening was actually consumed.
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  ASSERT_EQ(conta("NEXOR_VEN__LIBERACAO_PRECO"), 1);
  EXPECT_EQ(valor("SELECT SEQUENCIAL_CONDICAO_PAGAMENTO FROM NEXOR_VEN.LIBERACAO_PRECO").toInteger(), 20);
  EXPECT_EQ(valor("SELECT SEQUENCIAL_ITEM_PEDIDO FROM NEXOR_VEN.LIBERACAO_PRECO").toInteger(), 1);
}

TEST_P(LiberacaoTelaTest, ATypedReleaseTakesTheCustomersTableWithItsRulesAndAnEmptiedConditionLeavesNone) {
  // Customer 500 gets table 11, the single-price table, as its default. This lets the customer's
  // exit pick it up.
  nativo(
      "INSERT INTO NEXOR_FIN__CLIENTE_TABELA_PRECO (CODIGO_CLIENTE, SEQUENCIAL_TABELA_PRECO, PADRAO) VALUES (500, 11, "
      "1)");
  TF_LiberacaoPrecoDetalhe& e = editor();
  // Runs an exit handler under runGuarded and ignores whether it aborted. The checks that follow
  // look only at the row's fields.
  auto sai = [](const std::function<void()>& f) { nexor::ui::runGuarded(f); };
  respostas.modal("F_LiberacaoPrecoDetalhe", [&](QWidget&) {
    nexor::db::Dataset& d = lista->MainTable;
    d.fieldByName("CODIGO_ENTIDADE_REPRESENTANTE").setValue(Value(700));
    sai([&] { e.DBEdit3Exit(e.DBEdit3); });
    d.fieldByName("CODIGO_ENTIDADE_CLIENTE").setValue(Value(800));
    sai([&] { e.DBEdit1Exit(e.DBEdit1); });
    // The customer's table has a single price: no condition can be typed for it.
    EXPECT_EQ(campo("Número Tabela").toText(), "2");
    EXPECT_FALSE(e.CondicaoAtiva());
    EXPECT_TRUE(e.DBEdit6->readOnly());
    EXPECT_FALSE(e.SpeedButton4->isEnabled());
    EXPECT_TRUE(campo("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull());

    d.fieldByName("Número Tabela").setValue(Value("1"));
    // Switching to table 1 through DBEdit5's exit turns the condition back on.
    sai([&] { e.DBEdit5Exit(e.DBEdit5); });
    EXPECT_TRUE(e.CondicaoAtiva());
    d.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(Value("28"));
    sai([&] { e.DBEdit6Exit(e.DBEdit6); });
    EXPECT_EQ(campo("SEQUENCIAL_CONDICAO_PAGAMENTO").toInteger(), 20);
    // An emptied code must clear the resolved sequence and description too, or the sequence 20
    // found earlier would be saved.
    d.fieldByName("CODIGO_CONDICAO_PAGAMENTO").setValue(Value(""));
    sai([&] { e.DBEdit6Exit(e.DBEdit6); });
    EXPECT_TRUE(campo("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull()) << "no condition stays behind an emptied code";
    EXPECT_TRUE(campo("Condição Pagamento").isNull());
    d.cancel();
    // The row is cancelled inside the modal, so nothing is written and no error is expected.
    return ModalResult::Cancel;
  });
  lista->B_NovoClick(lista->B_Novo);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

TEST_P(LiberacaoTelaTest, AlteringAReleaseWritesOnlyWhatAStoredReleaseMayChange) {
  liberacao(1, 19, 99, DateTime{hoje() - 1});
  // A minimum weight the bulk grid gave the release of a table whose price does not vary.
  sql("UPDATE NEXOR_VEN.LIBERACAO_PRECO SET PESO_MINIMO_LIBERACAO = 50 WHERE ID_LIBERACAO_PRECO = 1");
  // The list is loaded first so that locate can place it on release 1 before the editor opens.
  lista->B_LocalizaClick(nullptr);
  ASSERT_TRUE(lista->MainTable.locate("ID_LIBERACAO_PRECO", Value(1)));
  TF_LiberacaoPrecoDetalhe& e = editor();
  respostas.modal("F_LiberacaoPrecoDetalhe", [&](QWidget&) {
    EXPECT_TRUE(e.DBEdit1->readOnly());
    EXPECT_TRUE(e.DBEdit2->readOnly());
    EXPECT_FALSE(e.SpeedButton8->isEnabled());
    nexor::db::Dataset& d = lista->MainTable;
    d.fieldByName("Preço Liberado").setValue(Value(95));
    d.fieldByName("REDE").setValue(Value(1));
    d.fieldByName("Data").setValue(Value(DateTime{hoje() + 5}));
    d.fieldByName("CODIGO_CLIENTE").setValue(Value(600));
    d.fieldByName("Preço Anterior").setValue(Value(1));
    e.B_Grava->click();
    return ModalResult::Ok;
  });
  // B_Altera as the sender opens the editor on the current row in edit mode rather than appending.
  lista->B_NovoClick(lista->B_Altera);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
  // Only the price, REDE and the user are stored. The typed date, customer and previous price are
  // discarded in favour of the stored ones.
  EXPECT_DOUBLE_EQ(coluna("PRECO_LIBERADO", 1).toFloat(), 95);
  EXPECT_EQ(coluna("REDE", 1).toInteger(), 1);
  EXPECT_EQ(coluna("USUARIO", 1).toText(), "VENDAS") << "the user who stored it last";
  EXPECT_DOUBLE_EQ(coluna("DATA_VENCIMENTO", 1).toFloat(), hoje() - 1);
  EXPECT_EQ(coluna("CODIGO_CLIENTE", 1).toInteger(), 500);
  EXPECT_DOUBLE_EQ(coluna("PRECO_ANTERIOR", 1).toFloat(), 99);
  EXPECT_DOUBLE_EQ(coluna("PESO_MINIMO_LIBERACAO", 1).toFloat(), 50) << "showing the release kept it";
}

TEST_P(LiberacaoTelaTest, ANewReleaseTakesItsDefaultsAndUnderMethodCTheLatestReleasesParties) {
  liberacao(1, 19, 20, DateTime{hoje() - 3});
  liberacao(2, 18, 20, DateTime{hoje() - 1});
  // Release 2 is the newer one, two days after release 1, and it points at table 11 with no
  // condition. That makes it the one METODO_C must copy.
  sql("UPDATE NEXOR_VEN.LIBERACAO_PRECO SET SEQUENCIAL_TABELA_PRECO = 11, SEQUENCIAL_CONDICAO_PAGAMENTO = NULL WHERE "
      "ID_LIBERACAO_PRECO = 2");
  nexor::db::Dataset& d = lista->MainTable;
  // Appending fills the id, the session company, today's date, zeroed flags and the session user.
  d.append();
  EXPECT_GT(campo("ID_LIBERACAO_PRECO").toInteger(), 0);
  EXPECT_EQ(campo("CODIGO_EMPRESA").toInteger(), 1);
  EXPECT_DOUBLE_EQ(campo("Data").toFloat(), hoje());
  for (const char* c : {"ALTERA_COMISSAO", "ALTERA_PRECO_CUSTO", "VENDA_LIBERADA", "REDE"})
    EXPECT_EQ(campo(c).toInteger(), 0) << c;
  EXPECT_EQ(campo("Usuário Liberação").toText(), "VENDAS");
  EXPECT_TRUE(campo("CODIGO_CLIENTE").isNull()) << "METODO_M copies nothing";
  d.cancel();

  // Under METODO_C a new release copies customer, agent and table from the latest release, but
  // neither its empty condition nor its product.
  nativo("UPDATE NEXOR__CONFIG_NEXOR SET CALCULO_FATURAMENTO = 'METODO_C'");
  d.append();
  EXPECT_EQ(campo("CODIGO_CLIENTE").toInteger(), 500);
  EXPECT_EQ(campo("CODIGO_ENTIDADE_CLIENTE").toInteger(), 800);
  EXPECT_EQ(campo("CODIGO_ENTIDADE_REPRESENTANTE").toInteger(), 700);
  EXPECT_EQ(campo("Número Tabela").toText(), "2") << "the latest release's";
  EXPECT_TRUE(campo("SEQUENCIAL_CONDICAO_PAGAMENTO").isNull());
  EXPECT_TRUE(campo("SEQUENCIAL_PRODUTO").isNull()) << "the product is not copied";
  d.cancel();
}

TEST_P(LiberacaoTelaTest, TheChosenCompanyListsItsReleasesAndItsParametersDecideTheTableRules) {
  liberacao(1, 19, 20, DateTime{hoje()});
  liberacao(2, 18, 20, DateTime{hoje()});
  // Release 2 is moved to company 2, and only company 2's parameters mark the price table as
  // decentralised.
  sql("UPDATE NEXOR_VEN.LIBERACAO_PRECO SET CODIGO_EMPRESA = 2 WHERE ID_LIBERACAO_PRECO = 2");
  nativo("UPDATE NEXOR_VEN__PARAMETROS SET TABELA_PRECO_DESCENTRALIZADA = 1 WHERE CODIGO_EMPRESA = 2");
  lista->show();
  EXPECT_EQ(lista->Empresa().toInteger(), 1) << "the session's company at show";
  EXPECT_EQ(lista->MainTable.recordCount(), 1);
  EXPECT_FALSE(lista->Descentralizada());
  // Choosing company 2 in the box and closing it reloads the list with release 2 alone and rereads
  // that company's parameters.
  lista->DBLookupComboBox1->setKeyValue(Value(2));
  lista->DBLookupComboBox1CloseUp();
  EXPECT_EQ(lista->Empresa().toInteger(), 2);
  ASSERT_EQ(lista->MainTable.recordCount(), 1);
  EXPECT_EQ(campo("ID_LIBERACAO_PRECO").toInteger(), 2);
  EXPECT_TRUE(lista->Descentralizada());
  // As the order detail chooses it: the box's key, without a close-up.
  lista->SelecionaEmpresa(Value(1));
  EXPECT_FALSE(lista->Descentralizada()) << "the parameters follow the company chosen";

  lista->B_LocalizaClick(nullptr);
  // The confirmation is scripted as Yes. Only release 1, the current row after the reload, is
  // deleted.
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation);
  lista->B_NovoClick(lista->B_Exclui);
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.LIBERACAO_PRECO WHERE ID_LIBERACAO_PRECO = 1").toInteger(), 0);
  EXPECT_EQ(conta("NEXOR_VEN__LIBERACAO_PRECO"), 1);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// "&Filtro" on the list's own statement: the criteria narrow the company's releases, the sort stays.
TEST_P(LiberacaoTelaTest, TheCriteriaFilterNarrowsTheCompanysReleasesAndKeepsTheirSort) {
  liberacao(1, 19, 20, DateTime{hoje() - 2});
  liberacao(2, 18, 20, DateTime{hoje() - 1});
  liberacao(3, 17, 20, DateTime{hoje()});
  lista->show();
  ASSERT_EQ(lista->MainTable.recordCount(), 3);
  // Keeping prices above 17,5 removes release 3 (17). Releases 2 (18) and 1 (19) stay.
  nexor::test::filtraLista(respostas, *lista, {{"E", "Preço Liberado", "MAIOR", "17,5"}});
  std::vector<long long> ids;
  for (int r = 0; r < lista->MainTable.recordCount(); ++r)
    ids.push_back(lista->MainTable.valueAt(r, lista->MainTable.fieldByName("ID_LIBERACAO_PRECO")).toInteger());
  // Release 2 is a day old and release 1 two days, so newest first gives 2 before 1.
  EXPECT_EQ(ids, (std::vector<long long>{2, 1})) << "newest first, as before the filter";
  // The dialog names the fields as the grid heads them.
  EXPECT_EQ(LegendaDaGrade(*lista, "Preço Liberado").Titulo, "Liberado");
  EXPECT_TRUE(respostas.done());
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// "Planilha de Liberação" shows the bulk sheet over the list, and the list reads again what the
// sheet wrote.
TEST_P(LiberacaoTelaTest, TheSheetButtonShowsTheBulkSheetAndTheListReadsWhatItWrote) {
  lista->show();
  ASSERT_TRUE(lista->SpeedButton1->isEnabled());
  EXPECT_EQ(lista->MainTable.recordCount(), 0);
  bool mostrada = false;
  // The sheet writes a release while it is open and is then cancelled. The list must still reread,
  // showing the new row.
  respostas.modal("F_LiberacaoPrecoProduto", [&](QWidget&) {
    mostrada = true;
    liberacao(1, 19, 20, DateTime{hoje()});
    return ModalResult::Cancel;
  });
  lista->SpeedButton1->click();
  EXPECT_TRUE(mostrada);
  EXPECT_EQ(lista->MainTable.recordCount(), 1);
  EXPECT_TRUE(erros.empty()) << (erros.empty() ? "" : erros.front());
}

// Runs every LiberacaoTelaTest once per engine.
NEXOR_ON_EACH_ENGINE(LiberacaoTelaTest);

}  // namespace
