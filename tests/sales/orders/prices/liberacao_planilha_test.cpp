// The bulk price release grid on a small price world: the header's chain of exits, the rows it
// shows, its post rules as the user meets them, deleting, a write failing half-way, and typed text
// reaching the statements only as values.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/datetime.h"
#include "platform/ui/qt_dates.h"
#include "sales/orders/prices/U_LiberacaoPrecoProduto.h"
#include "sales/orders/prices/U_LiberacaoPrecoProdutoPadrao.h"
#include "sales/orders/prices/U_LiberacaoPrecoRegras.h"
#include "support/input.h"
#include "support/library_fixture.h"

namespace {

using nexor::db::DatasetState;
using nexor::db::Value;
using nexor::ui::MessageKind;
using nexor::ui::ModalResult;

// Customer 500 (entity 300) is served by agents 7 (entity 72) and 8 (entity 71); agent 7 sells
// table "100" (by condition, '28' valid for it, '56' not), the quantity table "200" and the
// single-price table "300", which is also the customer's own. Cupim is on the default list. List
// prices are 20, 30 and 40; on a quantity table 1.00 less up to 100 kg and 2.00 less above; the
// package's minimum price is 95 % of the list price. The user's band is 0 to 10 %.
class Planilha : public nexor::test::LibraryFixture {
 protected:
  // Builds the world the class comment describes. Ends with releases 90 and 91, both from 1 to 31
  // December 2024 for customer 500, agent 7, table 10 and condition 40.
  void SetUp() override {
    LibraryFixture::SetUp();
    nativo(
        "INSERT INTO NEXOR_FIS__EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Serra'), "
        "(2, 'Entreposto Norte'), (3, 'Filial Sem Acesso')");
    // VENDAS reaches companies 1 and 2 only, which is why company 3 is missing from the company
    // list later.
    nativo("INSERT INTO NEXOR__EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VENDAS', 1), ('VENDAS', 2)");
    nativo(
        "INSERT INTO NEXOR_VEN__ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, ATIVA) VALUES "
        "(300, 300, 'Açougue Central Ltda', 'Açougue Central', 1), (72, 72, 'Carlos Souza', 'Carlos', 1), "
        "(71, 71, 'Ana Lima', 'Ana', 1), (301, 301, 'Bar Fechado Ltda', 'Bar Fechado', 0)");
    // Both customers have situation 4 and table 12 ('300') as their own; 501's entity 301 is
    // inactive.
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, SEQUENCIAL_REGIAO_VENDA, "
        "SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_TABELA_PRECO) VALUES (500, 300, 1, 4, 12), (501, 301, 1, 4, 12)");
    nativo("INSERT INTO NEXOR_FIN__REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (7, 72), (8, 71)");
    nativo(
        "INSERT INTO NEXOR_FIN__CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (500, 7), "
        "(500, 8), (501, 7)");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, "
        "VARIACAO_UNIDADE_VENDIDA, CANCELADO, CODIGO_EMPRESA) VALUES (10, '100', 'Tabela Atacado', 'CA', 0, 0, 1), "
        "(11, '200', 'Tabela Quantidade', 'CA', 1, 0, 1), (12, '300', 'Tabela Única', 'UN', 0, 0, 1), "
        "(20, '100', 'Atacado Norte', 'CA', 0, 0, 2)");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES "
        "(10, 7), (11, 7), (12, 7), (20, 7)");
    nativo(
        "INSERT INTO NEXOR_VEN__CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, "
        "DESCRICAO) VALUES (40, '28', '28 Dias'), (41, '56', '56 Dias')");
    // Condition 41 is listed first, but 40 is the main one, and that is the one the header picks.
    nativo(
        "INSERT INTO NEXOR_FIN__CONDICAO_SITUACAO (SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "PRINCIPAL) VALUES (4, 41, 0), (4, 40, 1)");
    nativo(
        "INSERT INTO NEXOR_VEN__TABELA_PRECO_CONDICAO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO) "
        "VALUES (10, 40), (11, 40), (20, 40)");
    nativo(
        "INSERT INTO NEXOR_VEN__PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA) VALUES "
        "(1, 'A-10', 'Alcatra', 1), (2, 'B-2', 'Bisteca', 1), (3, 'C-300', 'Cupim', 1)");
    // Every table prices product n at 10 * n + 10, so 20, 30 and 40, with band limits 100 and 200
    // and discounts of -1 and -2.
    for (int tabela : {10, 11, 12, 20})
      nativo(
          "INSERT INTO NEXOR_VEN__ITEM_PRECO (SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO, FAIXA1, FAIXA2, "
          "VLR_DESCONTO_FAIXA, VLR_DESCONTO_FAIXA2) SELECT " +
          std::to_string(tabela) +
          ", SEQUENCIAL_PRODUTO, 10 * SEQUENCIAL_PRODUTO + 10, 100, 200, -1, -2 FROM NEXOR_VEN__PRODUTO");
    // The minimum is 95 % of the list price: Bisteca 30 * 0.95 = 28.5, Cupim 40 * 0.95 = 38. These
    // are the previous prices a row shows when no release supplies one.
    nativo(
        "INSERT INTO NEXOR_VEN__PRECO (ID_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, PRECO_MINIMO) "
        "SELECT SEQUENCIAL_TABELA_PRECO * 10 + SEQUENCIAL_PRODUTO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, "
        "PRECO * 0.95 FROM NEXOR_VEN__ITEM_PRECO");
    nativo(
        "INSERT INTO NEXOR_VEN__LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO) VALUES "
        "(1, 3)");
    nativo(
        "INSERT INTO NEXOR_VEN__FAIXA_LIBERACAO_PRECO (ID_FAIXA_LIBERACAO_PRECO, PERCENTUAL_MINIMO, "
        "PERCENTUAL_MAXIMO, TIPO_FAIXA) VALUES (1, 0, 10, 'P')");
    nativo(
        "INSERT INTO NEXOR_VEN__FAIXA_LIBERACAO_PRECO_USER (ID_FAIXA_LIBERACAO_PRECO, USUARIO) VALUES (1, 'VENDAS')");
    // VENDAS may not release outside the band until a case sets this flag to 1.
    nativo("INSERT INTO NEXOR_RH__FUNCIONARIO (USERNAME, PERMITE_PREC_FORA_FX_LIBERACAO) VALUES ('VENDAS', 0)");
    // Alcatra has this month's release for the header the customer brings; Bisteca a release made
    // for an order item only.
    liberacao(90, 1, 25, {dia(1), dia(31)});
    liberacao(91, 2, 28, {dia(1), dia(31)}, 4444);
  }

  // All dates here fall in December 2024.
  static nexor::db::DateTime dia(int d) { return nexor::db::encodeDate(2024, 12, d); }

  // Always stores previous price 20. A non-null item makes it an order item's release, which the
  // header's rows leave out.
  void liberacao(int id, int produto, double preco, std::pair<nexor::db::DateTime, nexor::db::DateTime> periodo,
                 const Value& item = Value(), int empresa = 1) {
    sql("INSERT INTO NEXOR_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_EMPRESA, CODIGO_CLIENTE, "
        "CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO, "
        "PRECO_ANTERIOR, PRECO_LIBERADO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL, SEQUENCIAL_ITEM_PEDIDO) VALUES "
        "(:I, :E, 500, 7, 10, 40, :P, 20, :L, :D1, :D2, :ITEM)",
        {{"I", Value(id)},
         {"E", Value(empresa)},
         {"P", Value(produto)},
         {"L", Value(preco)},
         {"D1", Value(periodo.first)},
         {"D2", Value(periodo.second)},
         {"ITEM", item}});
  }

  // The grid shown and the customer typed: agent, table and condition follow.
  void abre(double cliente = 300) {
    // The code typed is the entity code (300, not customer 500); the exit handler then fills
    // agent, table and condition in turn.
    f = std::make_unique<TF_LiberacaoPrecoProduto>();
    f->show();
    f->NumEdit2->SetValue(cliente);
    f->NumEdit2Exit(f->NumEdit2);
  }

  std::vector<std::string> linhas() {
    std::vector<std::string> r;
    nexor::db::Query& q = f->Q_Produtos;
    // Each row becomes "code previous released PADRAO", with prices in the grid's display format
    // (comma decimals).
    for (int i = 0; i < q.rowCount(); ++i) {
      r.push_back(q.valueAt(i, q.fieldByName("CODIGO_PRODUTO")).toText() + " " +
                  q.displayTextAt(i, q.fieldByName("PRECO_ANTERIOR")) + " " +
                  q.displayTextAt(i, q.fieldByName("PRECO_LIBERADO")) + " " +
                  q.valueAt(i, q.fieldByName("PADRAO")).toText());
    }
    return r;
  }
  // A key as the keyboard gives it: pressed where the focus is, released where the focus went.
  static void enter(int tecla = Qt::Key_Return) {
    // Enter can move the focus, so the press goes to the focused widget and the release to
    // whatever holds the focus afterwards. Flushing DeferredDelete then destroys closed cell
    // editors before the next step looks for one.
    QWidget* alvo = QApplication::focusWidget();
    ASSERT_NE(alvo, nullptr);
    const QString texto = tecla == Qt::Key_Tab ? "\t" : "\r";
    QKeyEvent press(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(alvo, &press);
    QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : alvo;
    QKeyEvent release(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(foco, &release);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Types into the focused cell and presses Enter.
  void celula(const char* texto, int tecla = Qt::Key_Return) {
    // Opens an editor on the current cell. The assertion prints the focused field when no line
    // edit got the focus.
    QTreeView* t = f->DTVProduto->tree();
    t->edit(t->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << f->DTVProduto->focusedField();
    editor->setText(texto);
    enter(tecla);
  }
  bool pesoEditavel() {
    // Reads the editable flag of the first record's quantity column, mapped through the model's
    // row and column lookups.
    nexor::ui::DatasetModel* m = f->DTVProduto->model();
    return m->flags(m->index(m->rowOfRecord(0), m->columnOf("PESO_MINIMO_LIBERACAO"))) & Qt::ItemIsEditable;
  }
  // As the user clicks it: a failure reaches the exception handler.
  static void clica(nexor::ui::SpeedButton* b) { static_cast<QToolButton*>(b)->click(); }
  bool localiza(const char* codigo) { return f->Q_Produtos.locate("CODIGO_PRODUTO", Value(codigo)); }
  void digita(const char* campo, const std::string& texto) {
    nexor::db::Query& q = f->Q_Produtos;
    // Edit is entered only from Browse, so a row being inserted stays in Insert while fields are
    // set.
    if (q.state() == DatasetState::Browse) q.edit();
    q.fieldByName(campo).setAsString(texto);
  }
  // The condition is raw SQL built by the test, and the default counts every release.
  long long liberacoes(const std::string& onde = "1 = 1") {
    return valor("SELECT COUNT(*) FROM NEXOR_VEN.LIBERACAO_PRECO WHERE " + onde).toInteger();
  }
  Value coluna(const std::string& c, const std::string& onde) {
    return valor("SELECT " + c + " FROM NEXOR_VEN.LIBERACAO_PRECO WHERE " + onde);
  }

  std::unique_ptr<TF_LiberacaoPrecoProduto> f;
};

using PlanilhaTest = nexor::test::EmCadaMotor<Planilha>;

TEST_P(PlanilhaTest, ACustomerBringsItsAgentTableAndConditionAndTheGridShowsTheHeadersRows) {
  abre();
  // The customer's agents are 7 (entity 72) and 8 (entity 71); 72 is the higher, so agent 7 is
  // taken.
  EXPECT_EQ(f->NumEdit1->Value(), 72) << "the highest entity code among the customer's agents";
  EXPECT_EQ(f->CodigoRepresentante(), 7);
  EXPECT_EQ(f->NumEdit3->text(), "100") << "the agent's first table of the company";
  EXPECT_EQ(f->NumEdit4->text(), "28") << "the main condition of the customer's situation";
  EXPECT_EQ(f->Label5->text(), "Açougue Central");
  EXPECT_EQ(f->Label2->text(), "Carlos");
  EXPECT_EQ(f->Label6->text(), "Tabela Atacado");
  EXPECT_EQ(f->Label9->text(), "28 Dias");
  // Alcatra's release; Cupim of the default list at its table price; Bisteca's release belongs to
  // an order item and is not the header's.
  EXPECT_EQ(linhas(), (std::vector<std::string>{"A-10 20,00 25,00 0", "C-300 38,00 0,00 1"}));
  EXPECT_TRUE(f->B_Adiciona->isEnabled());
  f->Q_Produtos.first();
  EXPECT_TRUE(f->B_Exclui->isEnabled());
  f->Q_Produtos.next();
  EXPECT_FALSE(f->B_Exclui->isEnabled()) << "a default product's row is not deleted here";
  EXPECT_TRUE(respostas.messages().empty());
}

// One row per rule the post meets, as the user posts a price in the grid.
struct CasoGravacao {
  // Each case posts one price through b_execute and then counts the releases that match onde.
  const char* nome;
  const char* ajuste;  // run on the database after the grid is loaded
  int inicio;          // the start day typed after the load, 0: today
  const char* produto;
  const char* preco;
  std::string mensagem;  // empty: written
  const char* onde;      // the releases the post leaves
  // The expected count for onde: 1 for the single release kept or written, 0 when nothing may be
  // written.
  long long quantas;
  // The kind the expected message must have; only the negative-price cases expect Error.
  MessageKind tipo = MessageKind::Warning;
};

// Gives googletest the case's name for parameter output.
void PrintTo(const CasoGravacao& c, std::ostream* os) { *os << c.nome; }

class PlanilhaGravacaoTest : public nexor::test::EmCadaMotorECaso<Planilha, CasoGravacao> {};

TEST_P(PlanilhaGravacaoTest, PostingARowWritesItsReleaseOrRefusesWithOneMessage) {
  const CasoGravacao& c = caso();
  abre();
  if (c.ajuste) nativo(c.ajuste);
  // The header dates default to 16 December 2024 (see PrimeiraLiberacaoTomaOCabecalho), so a typed
  // start of day 20 falls after the end.
  if (c.inicio) f->AdrockDateTimeEdit1->setDate(QDate(2024, 12, c.inicio));
  ASSERT_TRUE(localiza(c.produto));
  digita("PRECO_LIBERADO", c.preco);
  // The answer is queued before the click, so the message raised during the post is matched
  // against its text and kind.
  if (!c.mensagem.empty()) respostas.answer(ModalResult::Ok, c.tipo, c.mensagem);
  clica(f->b_execute);
  EXPECT_EQ(liberacoes(c.onde), c.quantas);
  EXPECT_EQ(f->Q_Produtos.state() == DatasetState::Edit, !c.mensagem.empty()) << "a refused row stays typed";
  EXPECT_EQ(respostas.messages().size(), c.mensagem.empty() ? 0u : 1u);
  // Whether the row is written or refused, no transaction is left open.
  EXPECT_FALSE(conexao->inTransaction());
  EXPECT_TRUE(erros.empty());
}

// Worked bands against the previous price of 20: 19 is a 5 % cut and is written on release 90; 17
// is 15 %, outside 0 to 10 %, hence the 15% in the message, and with the permission it is written
// and flagged LIBERADO_PRECO_FORA_ALCADA = 1. Cupim at 36 against 38 is about 5 %; being its first
// release, it takes the header's company, customer, agent, table, condition and day. Price 0
// writes nothing and shows no message.
NEXOR_ON_EACH_ENGINE_AND_CASE(
    Regras, PlanilhaGravacaoTest,
    ::testing::Values(
        CasoGravacao{"DentroDaFaixa", nullptr, 0, "A-10", "19", "",
                     "ID_LIBERACAO_PRECO = 90 AND PRECO_LIBERADO = 19 AND LIBERADO_PRECO_FORA_ALCADA = 0", 1},
        CasoGravacao{"ForaDaFaixa", nullptr, 0, "A-10", "17", "Usuário não tem permissão de liberação de preço de 15%",
                     "PRECO_LIBERADO = 25", 1},
        CasoGravacao{"ForaDaFaixaComPermissao", "UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1",
                     0, "A-10", "17", "", "PRECO_LIBERADO = 17 AND LIBERADO_PRECO_FORA_ALCADA = 1", 1},
        CasoGravacao{"SemFaixa", "DELETE FROM NEXOR_VEN__FAIXA_LIBERACAO_PRECO_USER", 0, "A-10", "19",
                     MSG_SemPermissaoLiberacao, "PRECO_LIBERADO = 25", 1},
        CasoGravacao{"PeriodoInvertido", nullptr, 20, "A-10", "19", MSG_PeriodoInvalido, "PRECO_LIBERADO = 25", 1},
        CasoGravacao{"CondicaoForaDaTabela",
                     "DELETE FROM NEXOR_VEN__TABELA_PRECO_CONDICAO WHERE SEQUENCIAL_TABELA_PRECO = 10", 0, "A-10", "19",
                     MSG_LiberacaoCondicaoTabela, "PRECO_LIBERADO = 25", 1},
        CasoGravacao{"PrecoZeroNaoGrava", nullptr, 0, "C-300", "0", "", "SEQUENCIAL_PRODUTO = 3", 0},
        // Below zero the discount passes a value band, or any price passes with the permission.
        CasoGravacao{"PrecoNegativo", nullptr, 0, "A-10", "-1", MSG_LiberacaoPrecoNegativo, "PRECO_LIBERADO = 25", 1,
                     MessageKind::Error},
        CasoGravacao{"NegativoNaFaixaDeValor",
                     "UPDATE NEXOR_VEN__FAIXA_LIBERACAO_PRECO SET TIPO_FAIXA = 'V', PERCENTUAL_MAXIMO = 50", 0, "A-10",
                     "-5", MSG_LiberacaoPrecoNegativo, "PRECO_LIBERADO = 25", 1, MessageKind::Error},
        CasoGravacao{"NegativoComPermissao", "UPDATE NEXOR_RH__FUNCIONARIO SET PERMITE_PREC_FORA_FX_LIBERACAO = 1", 0,
                     "A-10", "-5", MSG_LiberacaoPrecoNegativo, "PRECO_LIBERADO = 25", 1, MessageKind::Error},
        CasoGravacao{"PrimeiraLiberacaoTomaOCabecalho", nullptr, 0, "C-300", "36", "",
                     "SEQUENCIAL_PRODUTO = 3 AND CODIGO_EMPRESA = 1 AND CODIGO_CLIENTE = 500 AND "
                     "CODIGO_REPRESENTANTE = 7 AND SEQUENCIAL_TABELA_PRECO = 10 AND SEQUENCIAL_CONDICAO_PAGAMENTO = 40 "
                     "AND PRECO_ANTERIOR = 38 AND DATA_VENCIMENTO = TO_DATE('16/12/2024', 'DD/MM/YYYY') AND "
                     "DATA_VENCIMENTO_FINAL = TO_DATE('16/12/2024', 'DD/MM/YYYY') AND "
                     "SEQUENCIAL_ITEM_PEDIDO IS NULL",
                     1}));

TEST_P(PlanilhaTest, AReleaseWithoutAForcedSaleFlagShowsTheSaleForcedAndKeepsItSo) {
  // Release 90 was stored without the flag, which pricing reads as forced.
  ASSERT_TRUE(coluna("VENDA_LIBERADA", "ID_LIBERACAO_PRECO = 90").isNull());
  abre();
  ASSERT_TRUE(localiza("A-10"));
  EXPECT_EQ(f->Q_Produtos.fieldByName("VENDA_LIBERADA").asFloat(), 1);
  digita("PRECO_LIBERADO", "19");
  clica(f->b_execute);
  // The post writes 1, the value the grid showed, in place of the stored NULL.
  EXPECT_EQ(coluna("VENDA_LIBERADA", "ID_LIBERACAO_PRECO = 90").toFloat(), 1);
  EXPECT_EQ(liberacoes("PRECO_LIBERADO = 19"), 1);
  EXPECT_TRUE(erros.empty());
}

TEST_P(PlanilhaTest, DeletingWhileARowIsTypedDropsItAndNothingOfANeighbour) {
  // Bisteca also has a general release, and Cupim, a default product, one of its own.
  liberacao(92, 2, 27, {dia(1), dia(31)});
  liberacao(93, 3, 39, {dia(1), dia(31)});
  abre();
  // Cupim's previous price is now 20, taken from release 93, instead of the minimum of 38.
  ASSERT_EQ(linhas(), (std::vector<std::string>{"B-2 20,00 27,00 0", "A-10 20,00 25,00 0", "C-300 20,00 39,00 1"}));
  clica(f->B_Adiciona);
  ASSERT_EQ(f->Q_Produtos.state(), DatasetState::Insert);
  EXPECT_TRUE(f->B_Exclui->isEnabled());
  // The confirmation must be queued before the click that asks for it.
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_DesejaExcluirRegistro);
  clica(f->B_Exclui);
  EXPECT_EQ(f->Q_Produtos.state(), DatasetState::Browse);
  // 4 is releases 90, 91, 92 and 93.
  EXPECT_EQ(liberacoes(), 4) << "the row the cursor fell back on keeps its releases";
  EXPECT_EQ(f->Q_Produtos.rowCount(), 3);

  // An existing row takes the header's releases of its product, never an order item's.
  ASSERT_TRUE(localiza("B-2"));
  respostas.answer(ModalResult::Yes, MessageKind::Confirmation, MSG_DesejaExcluirRegistro);
  clica(f->B_Exclui);
  // Deleting Bisteca's row removes its header release 92, but not 91, which belongs to an order
  // item.
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 92"), 0);
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 91"), 1);
  EXPECT_EQ(linhas(), (std::vector<std::string>{"A-10 20,00 25,00 0", "C-300 20,00 39,00 1"}));
  // A default product's row is not deleted, whatever calls the action.
  ASSERT_TRUE(localiza("C-300"));
  // No confirmation is queued for this click, and release 93 surviving shows the row was not
  // deleted.
  clica(f->B_Exclui);
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 93"), 1);
  EXPECT_TRUE(respostas.done());
}

TEST_P(PlanilhaTest, AWriteFailingHalfWayLeavesNoReleaseChangedAndTheRowTyped) {
  // Two releases of Alcatra cover the header's day; the second refuses to be updated.
  liberacao(94, 1, 24, {dia(10), dia(20)});
  // A trigger raises "disco cheio" before release 94 is updated.
  falhaAoGravar("FALHA_LIBERACAO", "BEFORE UPDATE", "NEXOR_VEN__LIBERACAO_PRECO", "disco cheio",
                "OLD.ID_LIBERACAO_PRECO = 94");
  abre();
  ASSERT_TRUE(localiza("A-10"));
  digita("PRECO_LIBERADO", "19");
  clica(f->b_execute);
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("disco cheio"), std::string::npos) << erros[0];
  // Release 90, updated before 94 failed, is rolled back too.
  EXPECT_EQ(liberacoes("PRECO_LIBERADO = 19"), 0) << "the release updated first is undone too";
  EXPECT_EQ(f->Q_Produtos.state(), DatasetState::Edit);
  // The typed 19 is kept in Edit, so clicking again posts it.
  EXPECT_EQ(f->Q_Produtos.fieldByName("PRECO_LIBERADO").asFloat(), 19);
  EXPECT_FALSE(conexao->inTransaction());

  semFalha("FALHA_LIBERACAO", "NEXOR_VEN__LIBERACAO_PRECO");
  clica(f->b_execute);
  // With the trigger gone the same click updates both releases.
  EXPECT_EQ(liberacoes("PRECO_LIBERADO = 19 AND SEQUENCIAL_PRODUTO = 1"), 2);
  // The retry adds no error to the one already recorded.
  EXPECT_EQ(erros.size(), 1u);
}

TEST_P(PlanilhaTest, TypedCodesReachTheStatementsOnlyAsValues) {
  abre();
  const std::string truque = "' OR '1'='1";
  // A table number: none is found, so the customer's own table is taken.
  f->NumEdit3->setText(QString::fromStdString("100" + truque));
  f->NumEdit3Exit(f->NumEdit3);
  EXPECT_EQ(f->SequencialTabelaPreco(), 12);
  EXPECT_EQ(f->NumEdit3->text(), "300");
  // Back to table 10 before the condition check.
  f->NumEdit3->setText("100");
  f->NumEdit3Exit(f->NumEdit3);
  ASSERT_EQ(f->SequencialTabelaPreco(), 10);
  // A condition code.
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_CondicaoNaoCadastrada);
  // '28' with the suffix matches no condition, so the message shows and the condition is cleared
  // to 0.
  f->NumEdit4->setText(QString::fromStdString("28" + truque));
  f->NumEdit4Exit(f->NumEdit4);
  EXPECT_EQ(f->SequencialCondicaoPagamento(), 0);
  // A product code typed in a new row.
  clica(f->B_Adiciona);
  respostas.answer(ModalResult::Ok, MessageKind::Error, MSG_ProdutoNaoEncontrado);
  // The validator is called directly with the suffixed code. The product is not found, the error
  // shows, and the empty new row is dropped.
  EXPECT_TRUE(f->DTVProdutoCODIGO_PRODUTOPropertiesValidate(QString::fromStdString("A-10" + truque)));
  EXPECT_EQ(f->Q_Produtos.state(), DatasetState::Browse) << "the row without a product is gone";
  // Only the loaded A-10 and C-300 rows remain, and releases 90 and 91 are untouched.
  EXPECT_EQ(f->Q_Produtos.rowCount(), 2);
  EXPECT_EQ(liberacoes(), 2);
  EXPECT_TRUE(respostas.done());
}

TEST_P(PlanilhaTest, ARowIsTypedCellByCellAndEnterOnTheCommissionWritesItAndStartsTheNext) {
  abre();
  // Activating the window lets focus changes and key events reach the grid.
  nexor::test::activate(*f);
  clica(f->B_Adiciona);
  ASSERT_EQ(f->Q_Produtos.state(), DatasetState::Insert);
  EXPECT_EQ(f->DTVProduto->focusedField(), "CODIGO_PRODUTO") << "a new row starts on its first cell";
  celula("B-2");
  EXPECT_EQ(f->Q_Produtos.fieldByName("DESCRICAO").asString(), "Bisteca");
  // 28.5 = 30 * 0.95, Bisteca's minimum on table 10.
  EXPECT_EQ(f->Q_Produtos.fieldByName("PRECO_ANTERIOR").asFloat(), 28.5) << "the package's minimum price";
  EXPECT_EQ(f->DTVProduto->focusedField(), "PRECO_LIBERADO") << "read-only cells are passed by";
  celula("27");
  EXPECT_EQ(f->DTVProduto->focusedField(), "VENDA_LIBERADA");
  EXPECT_EQ(f->Panel1->text().toStdString(), MSG_ForcarVendaLiberada);
  // Ticks the forced-sale cell in the current row.
  ASSERT_TRUE(f->DTVProduto->setChecked(f->Q_Produtos.currentRow(), "VENDA_LIBERADA", true));
  enter();
  EXPECT_EQ(f->DTVProduto->focusedField(), "ALTERA_COMISSAO");
  EXPECT_TRUE(f->Panel1->text().isEmpty());
  enter();
  ASSERT_EQ(f->DTVProduto->focusedField(), "COMISSAO");
  // Still only release 91 for Bisteca: nothing is posted before the commission.
  EXPECT_EQ(liberacoes("SEQUENCIAL_PRODUTO = 2"), 1) << "nothing is written while the row is typed";
  // The comma is the decimal separator, so "2,5" is stored as 2.5.
  celula("2,5");

  EXPECT_EQ(liberacoes("SEQUENCIAL_PRODUTO = 2 AND SEQUENCIAL_ITEM_PEDIDO IS NULL AND PRECO_LIBERADO = 27 AND "
                       "COMISSAO = 2.5 AND VENDA_LIBERADA = 1"),
            1);
  EXPECT_EQ(f->Q_Produtos.state(), DatasetState::Insert) << "the next row is started";
  EXPECT_EQ(f->DTVProduto->focusedField(), "CODIGO_PRODUTO");
  // Two loaded rows, the posted Bisteca row and the new row being inserted make 4.
  EXPECT_EQ(f->Q_Produtos.rowCount(), 4);

  // Tab in the commission ends the row the same way.
  celula("A-10");
  celula("19");
  // These two Enters pass the forced-sale and commission-flag cells.
  enter();
  enter();
  celula("1", Qt::Key_Tab);
  // A-10 typed in a new row updates its existing release 90 instead of adding one.
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 90 AND PRECO_LIBERADO = 19 AND COMISSAO = 1"), 1);
  EXPECT_EQ(f->Q_Produtos.state(), DatasetState::Insert);
  EXPECT_EQ(f->DTVProduto->focusedField(), "CODIGO_PRODUTO");
  EXPECT_TRUE(respostas.messages().empty());
  EXPECT_TRUE(erros.empty());
}

TEST_P(PlanilhaTest, LeavingTheGridPostsTheRowUnderTheHeaderItWasTypedFor) {
  abre();
  nexor::test::activate(*f);
  ASSERT_TRUE(localiza("A-10"));
  f->DTVProduto->tree()->setFocus();
  f->DTVProduto->setFocusedField("PRECO_LIBERADO");
  // Processing events lets the focus change and the current cell take effect before typing.
  QApplication::processEvents();
  celula("19");
  ASSERT_EQ(f->Q_Produtos.state(), DatasetState::Edit);
  // Moving the focus out of the grid posts the typed row.
  f->CheckBox1->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(liberacoes("ID_LIBERACAO_PRECO = 90 AND PRECO_LIBERADO = 19"), 1);
  EXPECT_EQ(QApplication::focusWidget(), f->CheckBox1);

  // A refused row keeps the focus in the grid, and nothing is written.
  f->DTVProduto->tree()->setFocus();
  f->DTVProduto->setFocusedField("PRECO_LIBERADO");
  QApplication::processEvents();
  // 10 against the previous 20 is a 50 % cut, outside the band.
  celula("10");
  respostas.answer(ModalResult::Ok, MessageKind::Warning, "liberação de preço de 50%");
  f->CheckBox1->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(liberacoes("PRECO_LIBERADO = 10"), 0);
  // After the refusal the focus stays inside the grid.
  EXPECT_TRUE(f->DTVProduto->isAncestorOf(QApplication::focusWidget()));
  EXPECT_TRUE(respostas.done());
}

TEST_P(PlanilhaTest, TheGridWritesForTheCompanyItShowsAndAddsNothingUnderAnIncompleteHeader) {
  abre();
  // Entries read "(NN) name"; company 3 is missing because VENDAS has no access to it.
  const int norte = f->dblEmpresa->findText("(02) Entreposto Norte");
  ASSERT_GE(norte, 0);
  EXPECT_EQ(f->dblEmpresa->findText("(03) Filial Sem Acesso"), -1);
  f->dblEmpresa->setCurrentIndex(norte);
  EXPECT_EQ(f->CodigoEmpresa(), 2);
  // Releases 90 and 91 belong to company 1, so on company 2 only the default Cupim row shows.
  EXPECT_EQ(linhas(), (std::vector<std::string>{"C-300 38,00 0,00 1"})) << "company 1's release is not shown";
  // Running the customer exit again picks the agent's table for company 2.
  f->NumEdit2Exit(f->NumEdit2);
  ASSERT_EQ(f->SequencialTabelaPreco(), 20) << "the agent's table of the chosen company";
  ASSERT_TRUE(localiza("C-300"));
  digita("PRECO_LIBERADO", "39");
  clica(f->b_execute);
  EXPECT_EQ(liberacoes("SEQUENCIAL_PRODUTO = 3 AND CODIGO_EMPRESA = 2 AND SEQUENCIAL_TABELA_PRECO = 20"), 1);
  // Previous 38 is table 20's 40 * 0.95; the released 39 is now stored for company 2.
  EXPECT_EQ(linhas(), (std::vector<std::string>{"C-300 38,00 39,00 1"}));

  // "<Todas>" is no company to write for.
  f->dblEmpresa->setCurrentIndex(f->dblEmpresa->findText("<Todas>"));
  EXPECT_FALSE(f->B_Adiciona->isEnabled());
  f->B_AdicionaClick(f->B_Adiciona);
  // runGuarded returns false when the call raised, so appending is refused too.
  EXPECT_FALSE(nexor::ui::runGuarded([&] { f->Q_Produtos.append(); })) << "nor through the new-item row";
  EXPECT_EQ(f->Q_Produtos.state(), DatasetState::Browse);
  // Nor is a header without a customer.
  f->dblEmpresa->setCurrentIndex(norte);
  // Customer 0 empties the header.
  f->NumEdit2->SetValue(0);
  f->NumEdit2Exit(f->NumEdit2);
  clica(f->b_execute);
  EXPECT_EQ(f->CodigoCliente(), 0);
  EXPECT_FALSE(f->B_Adiciona->isEnabled());
  EXPECT_TRUE(f->DTVProduto->model()->readOnly());
  EXPECT_TRUE(respostas.messages().empty()) << "an empty customer asks for nothing";
}

TEST_P(PlanilhaTest, AQuantityTableAsksForTheQuantityAndPricesTheRowByIt) {
  // Company 1's parameter row with LIBERAR_PRECO_ACORDO_QTDE_NEG set to 0.
  nativo("INSERT INTO NEXOR_VEN__PARAMETROS (CODIGO_EMPRESA, LIBERAR_PRECO_ACORDO_QTDE_NEG) VALUES (1, 0)");
  abre();
  f->NumEdit3->setText("200");
  f->NumEdit3Exit(f->NumEdit3);
  ASSERT_EQ(f->SequencialTabelaPreco(), 11);
  // On a table priced by quantity the column is captioned as the expected quantity and can be
  // edited.
  EXPECT_EQ(f->DTVProduto->columnCaption("PESO_MINIMO_LIBERACAO"), "Qtde Prevista");
  EXPECT_TRUE(pesoEditavel());
  ASSERT_TRUE(localiza("C-300"));
  f->DTVProdutoPESO_MINIMOPropertiesValidate("150");
  EXPECT_EQ(f->Q_Produtos.fieldByName("PRECO_ANTERIOR").asFloat(), 38) << "40 less 2.00 above 100 kg";
  EXPECT_EQ(f->Q_Produtos.fieldByName("PESO_MINIMO_LIBERACAO").asFloat(), 150);
  f->DTVProdutoPESO_MINIMOPropertiesValidate("60");
  // 60 is within the first band limit of 100, so 40 - 1 = 39.
  EXPECT_EQ(f->Q_Produtos.fieldByName("PRECO_ANTERIOR").asFloat(), 39);

  // The chain flag stores no quantity and locks the column.
  f->CheckBox1->click();
  EXPECT_FALSE(pesoEditavel());
  digita("PRECO_LIBERADO", "37");
  clica(f->b_execute);
  // The row keeps the previous price 39 worked out for 60, while the quantity is not stored.
  EXPECT_EQ(liberacoes("SEQUENCIAL_PRODUTO = 3 AND REDE = 1 AND PESO_MINIMO_LIBERACAO IS NULL AND "
                       "PRECO_ANTERIOR = 39"),
            1);

  // An unknown number takes the customer's own table with its own quantity rule.
  f->NumEdit3->setText("999");
  f->NumEdit3Exit(f->NumEdit3);
  EXPECT_EQ(f->SequencialTabelaPreco(), 12);
  // The click unticks the chain flag again before the post.
  f->CheckBox1->click();
  clica(f->b_execute);
  // Table 12 has no quantity rule, so validating 150 leaves the row in Browse.
  f->DTVProdutoPESO_MINIMOPropertiesValidate("150");
  EXPECT_TRUE(f->Q_Produtos.state() == DatasetState::Browse) << "no quantity rule on a table without one";
}

TEST_P(PlanilhaTest, TheHeaderRefusesWhatItCannotUseWithItsMessage) {
  abre();
  // A condition not valid for the table, then one that does not exist.
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_LiberacaoCondicaoTabela);
  // '56' is condition 41, which is not linked to table 10.
  f->NumEdit4->setText("56");
  f->NumEdit4Exit(f->NumEdit4);
  EXPECT_EQ(f->SequencialCondicaoPagamento(), 0);
  EXPECT_TRUE(f->Label9->text().isEmpty());
  respostas.answer(ModalResult::Ok, MessageKind::Warning, MSG_CondicaoNaoCadastrada);
  // No condition has code '77'.
  f->NumEdit4->setText("77");
  f->NumEdit4Exit(f->NumEdit4);
  // A single-price table takes no condition.
  f->NumEdit3->setText("300");
  f->NumEdit3Exit(f->NumEdit3);
  EXPECT_FALSE(f->NumEdit4->isEnabled());
  EXPECT_FALSE(f->SpeedButton4->isEnabled());
  EXPECT_TRUE(f->NumEdit4->text().isEmpty());

  struct Caso {
    double codigo;
    const char* mensagem;
  };
  // Entity 71 is agent 8's, and it becomes inactive here.
  nativo("UPDATE NEXOR_VEN__ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 71");
  for (const Caso& c : {Caso{301, MSG_PlanilhaClienteInativo}, Caso{72, MSG_ClienteSemRepresentante}}) {
    respostas.answer(ModalResult::Ok, MessageKind::Error, c.mensagem);
    f->NumEdit2->SetValue(c.codigo);
    // Each refused code raises after its message, and the customer is cleared.
    EXPECT_FALSE(nexor::ui::runGuarded([&] { f->NumEdit2Exit(f->NumEdit2); })) << c.mensagem;
    EXPECT_EQ(f->CodigoCliente(), 0);
  }
  respostas.answer(ModalResult::Ok, MessageKind::Error, MSG_PlanilhaAgenteInativo);
  f->NumEdit1->SetValue(71);
  // Typing agent 8's entity code 71 is refused because the entity is inactive.
  EXPECT_FALSE(nexor::ui::runGuarded([&] { f->NumEdit1Exit(f->NumEdit1); }));
  EXPECT_EQ(f->CodigoRepresentante(), 0);
  // With no agent the header cannot add rows.
  EXPECT_FALSE(f->B_Adiciona->isEnabled());
  EXPECT_TRUE(respostas.done());
}

TEST_P(PlanilhaTest, TheLookUpsFillTheHeaderAndTheRowAndTheDefaultListReloadsTheGrid) {
  f = std::make_unique<TF_LiberacaoPrecoProduto>();
  f->show();
  respostas.modal("F_PesquisaGlobal5", [](QWidget& w) {
    auto& p = static_cast<TF_PesquisaGlobal5&>(w);
    EXPECT_EQ(p.Query.recordCount(), 2) << "the customers with a live agent link";
    EXPECT_TRUE(p.Query.locate("Código", Value(300)));
    p.B_OK->click();
    return ModalResult::Ok;
  });
  clica(f->SpeedButton8);
  EXPECT_EQ(f->CodigoCliente(), 500);
  EXPECT_EQ(f->SequencialCondicaoPagamento(), 40);

  clica(f->B_Adiciona);
  respostas.modal("F_PesquisaGlobal5", [](QWidget& w) {
    auto& p = static_cast<TF_PesquisaGlobal5&>(w);
    // Three products exist, but Cupim, on the default list, is left out of the lookup.
    EXPECT_EQ(p.Query.recordCount(), 2) << "the default product is always in the grid";
    EXPECT_TRUE(p.Query.locate("Código", Value("B-2")));
    p.B_OK->click();
    return ModalResult::Ok;
  });
  f->DTVProduto->setFocusedField("CODIGO_PRODUTO");
  // The lookup button on the code cell opens the product search, and the choice fills the new row.
  f->DTVProduto->onButtonClick("CODIGO_PRODUTO");
  EXPECT_EQ(f->Q_Produtos.state(), DatasetState::Insert);
  EXPECT_EQ(f->Q_Produtos.fieldByName("DESCRICAO").asString(), "Bisteca");

  // The default list: the row being typed is posted first (price 0 writes nothing), the list's
  // change shows when it closes.
  respostas.modal("F_LiberacaoPrecoProdutoPadrao", [this](QWidget& w) {
    // The Bisteca row typed with price 0 was posted before the list opened and wrote nothing.
    EXPECT_EQ(f->Q_Produtos.state(), DatasetState::Browse);
    // Bisteca joins the default list while the modal is open.
    nativo(
        "INSERT INTO NEXOR_VEN__LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO) "
        "VALUES (2, 2)");
    static_cast<TF_LiberacaoPrecoProdutoPadrao&>(w).close();
    return ModalResult::Cancel;
  });
  clica(f->b_produtos);
  // After the grid reloads, Bisteca is a default row at its minimum of 28,50, and the count stays
  // 2.
  EXPECT_EQ(linhas(), (std::vector<std::string>{"B-2 28,50 0,00 1", "A-10 20,00 25,00 0", "C-300 38,00 0,00 1"}));
  EXPECT_EQ(liberacoes(), 2);
  EXPECT_TRUE(respostas.done());
}

NEXOR_ON_EACH_ENGINE(PlanilhaTest);

}  // namespace
