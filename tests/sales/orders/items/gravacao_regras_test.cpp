// The item's save rules without widgets: the item and the price list's row in memory, the header
// in a map, the customer's credit and the item form as fakes, the rest read from the items' world.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/error.h"
#include "platform/db/mem_dataset.h"
#include "sales/orders/detail/cabecalho_fixture.h"
#include "sales/orders/items/U_DigitacaoPedidoDetalheProdutoGravacaoRegras.h"
#include "sales/orders/items/itens_fixture.h"

namespace {

using nexor::db::FieldType;
using nexor::db::Value;
using nexor::ui::MessageKind;

// The customer's credit checks: each answers as set, and records the value it was given.
class CreditoFalso : public IDetalhePedido {
 public:
  // Each flag is the answer of one check: credit, the per-order limit and the per-day limit.
  bool credito = false, pedido = false, dia = false;
  // Every value given to any of the three checks, in call order. The accepted-item test expects
  // {40, 40}; the test that lowers the total expects none.
  std::vector<double> valores;

  // The detail's other members are inert here: they return empty values or false, or do nothing.
  std::string Texto(const std::string&) const override { return {}; }
  Value Data(const std::string&) const override { return {}; }
  bool Marcado(const std::string&) const override { return false; }
  bool Visivel(const std::string&) const override { return false; }
  Value Valor(const std::string&) const override { return {}; }
  nexor::db::Dataset& Q_LocalEntrega() override { return vazio; }
  nexor::db::Dataset& Q_Item_Pedido() override { return vazio; }
  void DefineSituacaoConsultaSefaz(const std::string&) override {}
  void HabilitaPedido(bool) override {}
  void DefineCategoriaOK(bool) override {}
  void HabilitaAgente() override {}
  void DefineRealizaConsulta(bool) override {}
  // Every credit call must ask for the item's update; a call passing false fails the test.
  bool UltrapassouLimiteCredito(double v, bool atualizaItem) override {
    EXPECT_TRUE(atualizaItem);
    valores.push_back(v);
    return credito;
  }
  bool UltrapassouLimitePedido(double v) override {
    valores.push_back(v);
    return pedido;
  }
  bool UltrapassouLimiteDia(double v) override {
    valores.push_back(v);
    return dia;
  }
  void AtualizaCreditoCliente() override {}
  bool ativaConsultaSEFAZ(double) override { return false; }
  // Every field counts as enabled.
  bool Habilitado(const std::string&) const override { return true; }
  void Foca(const std::vector<std::string>&) override {}
  void MostraPagina(const std::string&) override {}
  void HabilitaCampo(const std::string&, bool) override {}
  void Marca(const std::string&, bool) override {}

  // A one-column dataset shared by both dataset accessors above.
  nexor::db::MemDataset vazio{{{"X", FieldType::Integer, 0}}};
};

// The open item form: its averages, and its own checks as set.
class FormularioFalso : public IFormularioItem {
 public:
  // The averages, weight and quantity the form shows, returned exactly as set.
  double media = 0, mediaPeso = 0, peso = 0, quantidade = 0;
  int mediaQuantidade = 0, criterio = 0;
  std::string unidade = "UN";
  // tabelaRecusa makes the table check abort. permite is the answer of the user-permission check,
  // which the commission case sets to false.
  bool tabelaRecusa = false, permite = true;
  // When non-empty, VerificaExpedicao raises an error carrying this text.
  std::string expedicao;
  // Counts the table checks. It shows that the rules call the check only for an item priced in a
  // table other than the order's.
  int tabelaChecada = 0;

  bool Visivel() const override { return true; }
  double MediaExibida() const override { return media; }
  int MediaQuantidade() const override { return mediaQuantidade; }
  double MediaPeso() const override { return mediaPeso; }
  double xPeso() const override { return peso; }
  double Quantidade() const override { return quantidade; }
  int vVisualizaCriterioFat() const override { return criterio; }
  std::string vUnidadeMedida() const override { return unidade; }
  void validaTabelaPrecoItem() override {
    ++tabelaChecada;
    if (tabelaRecusa) throw nexor::db::Abort();
  }
  void VerificaExpedicao() override {
    if (!expedicao.empty()) throw nexor::db::Error(0, expedicao);
  }
  bool ValidaPermissaoUsuario(double) override { return permite; }
};

// The item and the price list's row are in-memory datasets, and the header is a map. nativo writes
// to the database that the rules read everything else from.
class Gravacao : public itens_testing::ItensTest {
 public:
  using ItensTest::nativo;
  void SetUp() override {
    ItensTest::SetUp();
    // The item's text columns, then its numeric ones. The rules read and write all of them by
    // name.
    for (const char* c : {"CODIGO_PRODUTO", "TIPO_UNIDADE_MEDIDA", "MODO_EMBARQUE", "CODIGO_PRODUTO_FATURAMENTO",
                          "UNIDADE_MEDIDA_FATURAMENTO", "CODIGO_UNIDADE_MEDIDA", "CODIGO_PRODUTO_CLIENTE"})
      item.addFieldDef({c, FieldType::Text, 20});
    for (const char* c : {"SEQUENCIAL_ITEM_PEDIDO",
                          "SEQUENCIAL_PRODUTO",
                          "SEQUENCIAL_TABELA_PRECO",
                          "QUANTIDADE",
                          "VALOR_UNITARIO",
                          "VALOR_TOTAL",
                          "QUANTIDADE_ITEM_FATOR",
                          "ID_CAMPANHA_FIFO",
                          "VALOR_UNITARIO_TABELA",
                          "VALOR_UNITARIO_MINIMO",
                          "PESO_MINIMO_NEGOCIADO",
                          "QUANTIDADE_EXPEDIDO",
                          "QUANTIDADE_PESO",
                          "EXPEDIDO_ITEM",
                          "SEQUENCIAL_PRODUTO_FATURAMENTO",
                          "QUANTIDADE_FATURAMENTO",
                          "VALOR_UNITARIO_FATURAMENTO",
                          "COMISSAO",
                          "PESO_BRUTO",
                          "QUANTIDADE_EMBALAGEM",
                          "QUANTIDADE_PESO_BRUTO",
                          "CODIGO_ITEM_PEDIDO_CLIENTE",
                          "QUANTIDADE_AUXILIAR",
                          "PESO_MEDIO_ESTOQUE",
                          "QUANTIDADE_ITEM",
                          "PESO_ITEM"})
      item.addFieldDef({c, FieldType::Float, 0});
    // Opened after all fields are defined, before any row is appended.
    item.open();
    lista.addFieldDef({"NUMERO_TABELA_BASE", FieldType::Text, 10});
    for (const char* c : {"VENDA_LIBERADA", "PRECO_FIFO", "PRECO_LIBERADO", "PRECO_ACORDO", "TABELA_PRECO_BASE",
                          "SEQUENCIAL_PRODUTO_BASE", "PRECO_BASE", "PRECO_PROMOCAO", "PRECO_TABELA", "PRECO_MINIMO",
                          "PRECO_MINIMO_TABELA", "PESO_MINIMO_NEGOCIADO", "PRECO_MAXIMO"})
      lista.addFieldDef({c, FieldType::Float, 0});
    // The price list holds one row, with the sale released. Every price lookup returns this row.
    lista.open();
    lista.append();
    lista.fieldByName("VENDA_LIBERADA").setValue(Value(1));
    lista.post();
    // The row is left in edit, so preco can set any of its fields without another edit call.
    lista.edit();
    // Order 101 of customer 500 by agent 7, in table 10.
    cab.campos = {{"SEQUENCIAL_PEDIDO", Value(101)},
                  {"CODIGO_EMPRESA", Value(1)},
                  {"CODIGO_CLIENTE", Value(500)},
                  {"CODIGO_REPRESENTANTE", Value(7)},
                  {"SEQUENCIAL_TABELA_PRECO", Value(10)},
                  {"SEQUENCIAL_CONDICAO_PAGAMENTO", Value(20)},
                  {"SEQUENCIAL_REGIAO_VENDA", Value(40)},
                  {"SEQUENCIAL_CATEGORIA_PEDIDO", Value(1)},
                  {"DATA_EMISSAO", Value(nexor::db::DateTime{double(hoje())})}};
    // Company 1 with origin "CA". The re-invoicing tests switch the origin to "BO".
    prm.Empresa = Value(1);
    prm.Origem = "CA";
  }

  // A new item of product 1001 (1 kg a unit), bought by the kilo.
  void novo(double quantidade = 4, double preco = 20) {
    // The row is appended and not posted, so the rules see a new item.
    item.append();
    define("SEQUENCIAL_ITEM_PEDIDO", Value(6000));
    define("CODIGO_PRODUTO", Value("1001"));
    define("SEQUENCIAL_PRODUTO", Value(1));
    define("TIPO_UNIDADE_MEDIDA", Value("KG"));
    define("MODO_EMBARQUE", Value("L"));
    define("QUANTIDADE", Value(quantidade));
    define("VALOR_UNITARIO", Value(preco));
    // The total agrees with quantity times price: 4 × 20 = 80 by default.
    define("VALOR_TOTAL", Value(quantidade * preco));
  }
  // Order 101's stored item 1 (50 kg at 10), being changed.
  void existente() {
    // Posted and then put back in edit, so the rules see an existing row being changed, with an
    // old total of 50 × 10 = 500.
    item.append();
    define("SEQUENCIAL_ITEM_PEDIDO", Value(1));
    define("CODIGO_PRODUTO", Value("1001"));
    define("SEQUENCIAL_PRODUTO", Value(1));
    define("TIPO_UNIDADE_MEDIDA", Value("KG"));
    define("MODO_EMBARQUE", Value("L"));
    define("QUANTIDADE", Value(50));
    define("VALOR_UNITARIO", Value(10));
    define("VALOR_TOTAL", Value(500));
    item.post();
    item.edit();
  }
  // Writes one column of the current item row.
  void define(const char* c, const Value& v) { item.fieldByName(c).setValue(v); }
  // Writes one numeric column of the single price-list row.
  void preco(const char* c, double v) { lista.fieldByName(c).setValue(Value(v)); }

  // Runs the rules on the current item with the fixture's header, parameters, state and credit
  // fake. The form is null unless a test passes one.
  TResultadoGravacaoItem valida(IFormularioItem* form = nullptr) {
    return ValidaGravacaoItem(item, cab, prm, estado, credito, form,
                              [this](const TArgumentosPreco& a) -> const nexor::db::Dataset& {
                                argumentos.push_back(a);
                                return lista;
                              });
  }

  nexor::db::MemDataset item, lista;
  cabecalho_testing::TCabecalhoFalso cab;
  TParametrosGravacaoItem prm;
  TEstadoDetalheItem estado;
  CreditoFalso credito;
  FormularioFalso form;
  std::vector<TArgumentosPreco> argumentos;
};

using GravacaoTest = nexor::test::EmCadaMotor<Gravacao>;

// The common start of the minimum-price refusals. Each case appends the price and " !".
const char* const Menor = "Valor unitário não pode ser menor que ";
// The title of the three credit refusals. Every other refusal expects an empty title.
const char* const Advertencia = ".:: Advertência ::.";

// One refusal: what sets it up, and what the rules answer.
struct Recusa {
  // Defaults are a warning, focus on the item, no exception and no title, so each case gives only
  // what differs.
  Recusa(const char* n, std::function<void(Gravacao&)> p, std::string t, MessageKind k = MessageKind::Warning,
         TFocoItem f = TFocoItem::Item, bool e = false, std::string ti = {})
      : nome(n), prepara(std::move(p)), texto(std::move(t)), tipo(k), foco(f), excecao(e), titulo(std::move(ti)) {}
  const char* nome;
  std::function<void(Gravacao&)> prepara;
  std::string texto;
  MessageKind tipo;
  TFocoItem foco;
  bool excecao;
  std::string titulo;
};
// Prints a case by its name in gtest's output.
void PrintTo(const Recusa& r, std::ostream* os) { *os << r.nome; }

// Every case that checks the list's minimum, maximum or base price switches this on first.
void tabelaPreco(Gravacao& t) { t.nativo("UPDATE NEXOR__CONFIG_NEXOR SET UTILIZA_TABELA_PRECO = 1"); }
// Price tables, plus a base table 11 that holds the product as number 4 at 20.
void base(Gravacao& t) {
  tabelaPreco(t);
  t.preco("TABELA_PRECO_BASE", 11);
  t.preco("SEQUENCIAL_PRODUTO_BASE", 4);
  t.preco("PRECO_BASE", 20);
}

const std::vector<Recusa>& recusas() {
  // Built once and shared with the instantiation below.
  static const std::vector<Recusa> casos = {
      {"the order's item limit",
       [](Gravacao& t) {
         // With a limit of one item, adding this one is refused.
         t.prm.limite_itens_pedido = 1;
         t.novo();
       },
       "Quantidade de itens maior que a quantidade permitida."},
      {"the shipment mode of an item with batches",
       [](Gravacao& t) {
         // A batch row on item 1 counts as a shipment done, so changing its shipment mode is
         // refused. This is the only refusal flagged as an exception.
         t.nativo(
             "INSERT INTO NEXOR_VEN__ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 1)");
         t.existente();
         t.define("MODO_EMBARQUE", Value("B"));
       },
       "Existe Expedição efetuada para este item!\rFaça o estorno para poder alterar a \"Forma de Expedição\"!",
       MessageKind::Warning, TFocoItem::Item, true},
      {"no quantity", [](Gravacao& t) { t.novo(0); }, "Valor inválido para o campo quantidade.\rValor informado: 0"},
      {"a line the agent does not sell",
       [](Gravacao& t) {
         // Product 1003 belongs to a line that agent 7 is not released for.
         t.novo();
         t.define("CODIGO_PRODUTO", Value("1003"));
       },
       "Este produto pertence a uma linha que não está liberada para o agente.\rVerifique as preferências do "
       "cadastro do agente."},
      {"a product without net weight",
       [](Gravacao& t) {
         t.nativo(
             "INSERT INTO NEXOR_VEN__LINHA_REPRESENTANTE (SEQUENCIAL_LINHA, CODIGO_REPRESENTANTE, DESCONTO) VALUES "
             "(2, 7, 0)");
         t.novo();
         t.define("CODIGO_PRODUTO", Value("1005"));
       },
       "Produto sem Peso Líquido Cadastrado!"},
      {"not sold in the table",
       [](Gravacao& t) {
         // The list row no longer releases the sale.
         t.preco("VENDA_LIBERADA", 0);
         t.novo();
       },
       "Este produto não está liberado na tabela de preço ! "},
      {"below the FIFO campaign's price",
       [](Gravacao& t) {
         // A FIFO price of 17 against a typed 16.5. The campaign id on the item is what brings the
         // FIFO check in.
         t.preco("PRECO_FIFO", 17);
         t.novo(4, 16.5);
         t.define("ID_CAMPANHA_FIFO", Value(9));
       },
       "Valor unitário não pode ser menor que o valor cadastrado na Campanha Fifo (R$ 17,0000 ) !"},
      {"below the commercial agreement",
       [](Gravacao& t) {
         // The header's discount condition makes the agreement price the lower bound, and 18 is
         // below 19.
         t.cab.campos["CONDICAO_DESCONTO_ACRESCER"] = Value(1);
         t.preco("PRECO_ACORDO", 19);
         t.novo(4, 18);
       },
       std::string(Menor) + "19,0000 !", MessageKind::Warning, TFocoItem::Unitario},
      {"below the release under an agreement",
       [](Gravacao& t) {
         // The same condition with a release price of 18.5 instead. 18 is below it, so the message
         // shows 18,5000.
         t.cab.campos["CONDICAO_DESCONTO_ACRESCER"] = Value(1);
         t.preco("PRECO_LIBERADO", 18.5);
         t.novo(4, 18);
       },
       std::string(Menor) + "18,5000 !", MessageKind::Warning, TFocoItem::Unitario},
      {"a product missing from the base table",
       [](Gravacao& t) {
         base(t);
         // Clearing the base product and naming base table 2 gives the message its product and
         // table, and the focus goes to the product.
         t.lista.fieldByName("SEQUENCIAL_PRODUTO_BASE").clear();
         t.lista.fieldByName("NUMERO_TABELA_BASE").setValue(Value("2"));
         t.novo();
       },
       "O Produto 1001 não está informado na Tabela Base 2 .Verifique!", MessageKind::Warning, TFocoItem::Produto},
      {"below the base, under the promotion",
       [](Gravacao& t) {
         base(t);
         // A typed 18 against the promotion's 19.
         t.preco("PRECO_PROMOCAO", 19);
         t.novo(4, 18);
       },
       std::string(Menor) + "19,0000 !", MessageKind::Warning, TFocoItem::Unitario},
      {"below the base, under the table price",
       [](Gravacao& t) {
         base(t);
         // A typed 18 against the table price of 18.5.
         t.preco("PRECO_TABELA", 18.5);
         t.novo(4, 18);
       },
       std::string(Menor) + "18,5000 !", MessageKind::Warning, TFocoItem::Unitario},
      {"below the base, the typed decimals past the fourth cut before the release's price",
       [](Gravacao& t) {
         // 10.00009 cut past the fourth decimal is 10.0000, below the release's 10.0001. The
         // minimum check in the accepted-item test instead rounds the same price to 10.0001.
         base(t);
         t.preco("PRECO_LIBERADO", 10.0001);
         t.novo(4, 10.00009);
       },
       std::string(Menor) + "10,0001 !", MessageKind::Warning, TFocoItem::Unitario},
      {"below the minimum",
       [](Gravacao& t) {
         tabelaPreco(t);
         // 17.99 is below the minimum of 18.
         t.preco("PRECO_MINIMO", 18);
         t.novo(4, 17.99);
       },
       std::string(Menor) + "18,0000 !", MessageKind::Warning, TFocoItem::Unitario},
      {"above the maximum",
       [](Gravacao& t) {
         tabelaPreco(t);
         // 26 is above 25, and no control gets the focus. In a category that needs approval, the
         // same excess only warns, as a later test shows.
         t.preco("PRECO_MAXIMO", 25);
         t.novo(4, 26);
       },
       "O valor máximo permitido é de R$ 25,0000", MessageKind::Warning, TFocoItem::Nenhum},
      {"beyond the customer's credit",
       [](Gravacao& t) {
         // Only the credit check refuses.
         t.credito.credito = true;
         t.novo();
       },
       "Valor do Pedido Ultrapassou o limite de Crédito do Cliente !", MessageKind::Warning, TFocoItem::Item, false,
       Advertencia},
      {"beyond the customer's limit per order",
       [](Gravacao& t) {
         // Only the per-order check refuses.
         t.credito.pedido = true;
         t.novo();
       },
       "Valor do Pedido Ultrapassou o limite por Pedido do Cliente !", MessageKind::Warning, TFocoItem::Item, false,
       Advertencia},
      {"beyond the customer's limit per day",
       [](Gravacao& t) {
         // With the customer's limit type set to 'D', the day message comes out even though the
         // per-order check would refuse too.
         t.nativo("UPDATE NEXOR_FIN__CLIENTE SET TIPO_LIMITE_PEDIDO = 'D' WHERE CODIGO_CLIENTE = 500");
         t.credito.dia = true;
         t.credito.pedido = true;
         t.novo();
       },
       "Valor do Pedido Ultrapassou o limite por Dia do Cliente !", MessageKind::Warning, TFocoItem::Item, false,
       Advertencia},
      {"a product outside the table",
       [](Gravacao& t) {
         // Without price rows for product 1, the product is outside the order's table.
         t.nativo("DELETE FROM NEXOR_VEN__ITEM_PRECO WHERE SEQUENCIAL_PRODUTO = 1");
         t.novo();
       },
       "Este produto não pertence à esta tabela! "},
      {"no unit price", [](Gravacao& t) { t.novo(4, 0); }, "O item está com o valor unitário zerado. Verifique!",
       MessageKind::Error, TFocoItem::Unitario},
      {"a billing unit the product does not convert to",
       [](Gravacao& t) {
         // XX is not among the product's unit conversions.
         t.novo();
         t.define("UNIDADE_MEDIDA_FATURAMENTO", Value("XX"));
       },
       "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do "
       "cadastro de produto."},
      {"a platform order already grouped",
       [](Gravacao& t) {
         // Platform orders are on, and order 101 is one of grouping order 900's orders. Order 900
         // has an outgoing note, so changing item 1 of order 101 is refused.
         t.nativo("UPDATE NEXOR__CONFIG_NEXOR SET UTILIZA_PEDIDO_PLATAFORMA = '1'");
         t.nativo(
             "INSERT INTO NEXOR_VEN__DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (1, 900)");
         t.nativo(
             "INSERT INTO NEXOR_VEN__ITEM_DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES "
             "(1, 101)");
         t.nativo(
             "INSERT INTO NEXOR_MAT__NOTA_SAIDA (SEQUENCIAL_NOTA, SEQUENCIAL_PEDIDO, SITUACAO) VALUES (9, 900, 'A')");
         t.cab.campos["PEDIDO_PLATAFORMA"] = Value(1);
         t.existente();
         t.define("QUANTIDADE", Value(40));
       },
       "Alteração não permitida! O Pedido já foi agrupado pelo programa de Agrupamento de Pedidos!", MessageKind::Error,
       TFocoItem::Nenhum},
      {"an order the grouping generated",
       [](Gravacao& t) {
         // Here order 101 is the grouping's own order, not one of the orders it grouped.
         t.nativo("UPDATE NEXOR__CONFIG_NEXOR SET UTILIZA_PEDIDO_PLATAFORMA = '1'");
         t.nativo(
             "INSERT INTO NEXOR_VEN__DISTRIBUICAO_PEDIDO (ID_DISTRIBUICAO_PEDIDO, SEQUENCIAL_PEDIDO) VALUES (2, 101)");
         t.existente();
         t.define("QUANTIDADE", Value(40));
       },
       "Alteração não permitida! Este Pedido foi gerado pelo Agrupamento de Pedidos. É necessário Desfazer o "
       "Agrupamento para efetuar a alteração!",
       MessageKind::Error, TFocoItem::Nenhum},
      {"an invoiced order",
       [](Gravacao& t) {
         // Order 101 is marked 'F' in the database.
         t.nativo("UPDATE NEXOR_VEN__PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 101");
         t.novo();
       },
       "Alteração não permitida! O Pedido já foi faturado!", MessageKind::Error, TFocoItem::Nenhum},
      {"more items than an invoice holds",
       [](Gravacao& t) {
         // With the company's country parameter set this way and an invoice limit of 1, the new
         // item is one too many. The message carries that 1.
         t.prm.v_codigo_pais_empresa = 5860;
         t.prm.v_total_itens_nota = 1;
         t.novo();
       },
       "Este pedido excedeu o total de 1 itens! Por favor, gere um novo pedido! ", MessageKind::Error},
      {"the customer's order item",
       [](Gravacao& t) {
         // The customer's order item is required and missing.
         t.prm.vExigeInfPedidoCompraXML = 1;
         t.novo();
       },
       "ATENÇÃO! É obrigatório informar o Item Pedido Cliente. Por favor verifique!", MessageKind::Warning,
       TFocoItem::ItemPedidoCliente},
      {"the customer's product code",
       [](Gravacao& t) {
         // The same requirement, with the item code filled in, so the next missing field, the
         // customer's product code, is refused.
         t.prm.vExigeInfPedidoCompraXML = 1;
         t.novo();
         t.define("CODIGO_ITEM_PEDIDO_CLIENTE", Value(3));
       },
       "ATENÇÃO! É obrigatório informar o Código Produto Cliente. Por favor verifique!", MessageKind::Warning,
       TFocoItem::ProdutoCliente},
      {"the auxiliary quantity of a manual shipment",
       [](Gravacao& t) {
         // The auxiliary quantity is required, and the manual shipment mode makes the requirement
         // apply.
         t.prm.vExigeInfQtdeAuxiliar = 1;
         t.novo();
         t.define("MODO_EMBARQUE", Value("B"));
       },
       "ATENÇÃO! É obrigatório informar a Quantidade Auxiliar. Por favor verifique!", MessageKind::Warning,
       TFocoItem::QtdeAuxiliar},
  };
  return casos;
}

// Runs each refusal case on each engine.
class RecusaGravacaoTest : public nexor::test::EmCadaMotorECaso<Gravacao, Recusa> {};

TEST_P(RecusaGravacaoTest, EachRuleRefusesWithItsMessage) {
  const Recusa& c = caso();
  // The case sets up the fixture, then the rules run once without a form.
  c.prepara(*this);
  const TResultadoGravacaoItem r = valida();
  ASSERT_TRUE(r.Recusa);
  EXPECT_EQ(r.Recusa->Texto, c.texto);
  EXPECT_EQ(r.Recusa->Tipo, c.tipo);
  EXPECT_EQ(r.Recusa->Foco, c.foco);
  EXPECT_EQ(r.Recusa->Excecao, c.excecao);
  EXPECT_EQ(r.Recusa->Titulo, c.titulo);
  // None of these refusals is silent; each carries a message to show.
  EXPECT_FALSE(r.Recusa->Silenciosa);
}

NEXOR_ON_EACH_ENGINE_AND_CASE(Regras, RecusaGravacaoTest, ::testing::ValuesIn(recusas()));

TEST_P(GravacaoTest, AnAcceptedItemGetsItsDerivedColumnsAndTheChangeOfTheTotal) {
  nativo("UPDATE NEXOR__CONFIG_NEXOR SET UTILIZA_TABELA_PRECO = 1");
  preco("PRECO_MINIMO", 10.0001);
  preco("PRECO_MINIMO_TABELA", 12);
  preco("PESO_MINIMO_NEGOCIADO", 3.5);
  // The minimum compares the price rounded: 10.00009 is 10.0001.
  novo(4, 10.00009);
  form.mediaQuantidade = 4;
  form.peso = 1;
  form.media = 4;
  const TResultadoGravacaoItem r = valida(&form);
  ASSERT_FALSE(r.Recusa) << r.Recusa->Texto;
  // A new item has no old total, so the change is the whole 4 × 10.0000 = 40. Each of the two
  // credit calls receives that 40.
  EXPECT_DOUBLE_EQ(r.Delta, 40);
  EXPECT_EQ(credito.valores, (std::vector<double>{40, 40}));
  EXPECT_EQ(item.fieldByName("TIPO_UNIDADE_MEDIDA").asString(), "P");
  // Stored cut to four decimals, not rounded the way the minimum check compared it.
  EXPECT_DOUBLE_EQ(item.fieldByName("VALOR_UNITARIO").asFloat(), 10.0000);
  // The stored table price is the list's minimum table price, 12.
  EXPECT_DOUBLE_EQ(item.fieldByName("VALOR_UNITARIO_TABELA").asFloat(), 12);
  EXPECT_DOUBLE_EQ(item.fieldByName("VALOR_UNITARIO_MINIMO").asFloat(), 10.0001);
  // The negotiated minimum is a weight: the list's, not a price.
  EXPECT_DOUBLE_EQ(item.fieldByName("PESO_MINIMO_NEGOCIADO").asFloat(), 3.5);
  EXPECT_DOUBLE_EQ(item.fieldByName("QUANTIDADE_ITEM").asFloat(), 4);
  EXPECT_DOUBLE_EQ(item.fieldByName("PESO_ITEM").asFloat(), 4);
  EXPECT_DOUBLE_EQ(item.fieldByName("PESO_MEDIO_ESTOQUE").asFloat(), 1);
  // A new item in mode L with no batches has nothing shipped.
  EXPECT_DOUBLE_EQ(item.fieldByName("EXPEDIDO_ITEM").asFloat(), 0);
  // A kilo sale prices the units the average shows.
  ASSERT_EQ(argumentos.size(), 1u);
  // One price lookup, for a quantity of 4 and company 1.
  EXPECT_DOUBLE_EQ(argumentos[0].Quantidade, 4);
  EXPECT_EQ(argumentos[0].Empresa.toFloat(), 1);
}

TEST_P(GravacaoTest, AChangeThatLowersTheTotalAsksNoCreditAndAHigherPriceMayGoForApproval) {
  // 50 × 10 changed to 40 × 10 drops the total by 100. The credit checks are skipped even though
  // credit is set to refuse.
  existente();
  define("QUANTIDADE", Value(40));
  define("VALOR_TOTAL", Value(400));
  credito.credito = true;
  TResultadoGravacaoItem r = valida();
  ASSERT_FALSE(r.Recusa) << r.Recusa->Texto;
  EXPECT_DOUBLE_EQ(r.Delta, -100);
  EXPECT_TRUE(credito.valores.empty());

  // Above the maximum in a category that approves: a warning, and the item goes on.
  nativo("UPDATE NEXOR__CONFIG_NEXOR SET UTILIZA_TABELA_PRECO = 1, CALCULO_FATURAMENTO = 'METODO_O'");
  nativo("UPDATE NEXOR_VEN__CATEGORIA_PEDIDO SET NECESSITA_APROVACAO = 'S' WHERE SEQUENCIAL_CATEGORIA_PEDIDO = 1");
  preco("PRECO_MAXIMO", 9);
  credito.credito = false;
  r = valida();
  ASSERT_FALSE(r.Recusa) << r.Recusa->Texto;
  // The excess becomes a warning to show instead of a refusal, and the detail's state is flagged
  // for approval.
  ASSERT_EQ(r.Avisos.size(), 1u);
  EXPECT_EQ(r.Avisos[0].Texto, "O valor máximo permitido é de R$ 9,0000. O Pedido será enviado para Aprovação!");
  EXPECT_TRUE(estado.necessitaAprovacao);
}

TEST_P(GravacaoTest, TheOpenFormsOwnChecksRefuseOnTheirOwn) {
  // An item in a table of its own: the form checks that table.
  novo();
  // Table 11 differs from the header's table 10, so the form checks the item's table. Its Abort
  // passes through the rules to the caller.
  define("SEQUENCIAL_TABELA_PRECO", Value(11));
  form.tabelaRecusa = true;
  EXPECT_THROW(valida(&form), nexor::db::Abort);
  EXPECT_EQ(form.tabelaChecada, 1);
  // The order's own table is no table of its own: the item follows the order's.
  define("SEQUENCIAL_TABELA_PRECO", Value(10));
  // The table column is cleared, and the form's check is not called again, so the count stays at
  // 1.
  EXPECT_FALSE(valida(&form).Recusa);
  EXPECT_TRUE(item.fieldByName("SEQUENCIAL_TABELA_PRECO").isNull());
  EXPECT_EQ(form.tabelaChecada, 1);

  // The form's shipment-check error passes through unchanged as an exception, not as a refusal.
  form.expedicao = "abaixo do expedido";
  try {
    valida(&form);
    ADD_FAILURE() << "the shipped-quantity check raises";
  } catch (const nexor::db::Error& e) {
    EXPECT_NE(std::string(e.what()).find("abaixo do expedido"), std::string::npos);
  }
  form.expedicao.clear();

  // The billing unit must differ from the unit of the sale.
  nativo("INSERT INTO NEXOR_MAT__UNIDADE_MEDIDA (CODIGO_UNIDADE_MEDIDA, DESCRICAO) VALUES ('UN', 'Unidade')");
  nativo("INSERT INTO NEXOR_MAT__CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO) VALUES (10, 'UN')");
  form.criterio = 1;
  define("UNIDADE_MEDIDA_FATURAMENTO", Value("UN"));
  TResultadoGravacaoItem r = valida(&form);
  ASSERT_TRUE(r.Recusa);
  EXPECT_EQ(r.Recusa->Texto,
            "A unidade de medida do critério de faturamento tem que ser diferente da unidade de medida informada no "
            "folder geral opção \"Tipo de Medida\".");
  EXPECT_EQ(r.Recusa->Foco, TFocoItem::UnidadeFaturamento);
  EXPECT_EQ(r.Recusa->Tipo, MessageKind::Error);
  // Reset so the checks later in this test see no billing criterion.
  form.criterio = 0;

  // An existing item's commission the user may not change: the form told him.
  item.cancel();
  existente();
  form.permite = false;
  r = valida(&form);
  ASSERT_TRUE(r.Recusa);
  // A silent refusal: the caller has no message of its own to show.
  EXPECT_TRUE(r.Recusa->Silenciosa);
}

// An agent paid on the table price gets it stored with the item: the list's minimum table price, or
// the table's own commission base when the company says so; any other agent gets none.
TEST_P(GravacaoTest, TheCommissionBaseIsStoredOnlyForAnAgentPaidOnTheTablePrice) {
  // Commission type 1 has composition 'O' and type 2 has 'R'. Only an agent of type 1 gets a base
  // stored.
  nativo("INSERT INTO NEXOR_FIN__TIPO_COMISSAO (ID_TIPO_COMISSAO, COMPOSICAO) VALUES (1, 'O'), (2, 'R')");
  // The price table's own figure of 19, which the 'T' setting picks over the list's 12.
  nativo("UPDATE NEXOR_VEN__PRECO SET VALOR_UNITARIO_TABELA = 19 WHERE ID_PRECO = 1");
  preco("PRECO_MINIMO_TABELA", 12);
  struct Caso {
    const char* tipo;
    const char* configuracao;
    double base;  // -1: none stored
  };
  // The cases in order: no type, type 2, then type 1 under 'M' (the list's 12) and under 'T' (the
  // table's 19).
  for (const Caso& c : std::vector<Caso>{{"NULL", "M", -1}, {"2", "T", -1}, {"1", "M", 12}, {"1", "T", 19}}) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.configuracao);
    nativo(std::string("UPDATE NEXOR_FIN__REPRESENTANTE SET ID_TIPO_COMISSAO = ") + c.tipo +
           " WHERE CODIGO_REPRESENTANTE = 7");
    nativo(std::string("UPDATE NEXOR__CONFIG_NEXOR SET VALOR_UNITARIO_TABELA_PRECO = '") + c.configuracao + "'");
    novo();
    const TResultadoGravacaoItem r = valida();
    ASSERT_FALSE(r.Recusa) << r.Recusa->Texto;
    const auto& base = item.fieldByName("VALOR_UNITARIO_TABELA");
    if (c.base < 0)
      EXPECT_TRUE(base.isNull());
    else
      EXPECT_DOUBLE_EQ(base.asFloat(), c.base);
    // Discards the appended item, so each case starts from a fresh one.
    item.cancel();
  }
}

// What an item counts as shipped: the stored figures while it has batches, nothing without them; a
// raise beyond the form's quantity is not shipped yet; a manual shipment is, unless the simplified
// process ships it; a re-invoicing list keeps the figures it came with.
struct Expedicao {
  const char* nome;
  std::function<void(Gravacao&)> prepara;
  double quantidadeExpedido, quantidadePeso, expedido;
};
void PrintTo(const Expedicao& e, std::ostream* os) { *os << e.nome; }

void comLote(Gravacao& t) {
  t.nativo("INSERT INTO NEXOR_VEN__ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO) VALUES (1, 1)");
}

class ExpedicaoGravacaoTest : public nexor::test::EmCadaMotorECaso<Gravacao, Expedicao> {};

// Item 1 in the database is shipped, with 5 and 48, while the form's quantity is 50.
TEST_P(ExpedicaoGravacaoTest, TheShippedFiguresFollowTheBatchesAndTheShipmentMode) {
  nativo(
      "UPDATE NEXOR_VEN__ITEM_PEDIDO SET EXPEDIDO = 1, QUANTIDADE_EXPEDIDO = 5, QUANTIDADE_PESO = 48 WHERE "
      "SEQUENCIAL_ITEM_PEDIDO = 1");
  form.quantidade = 50;
  caso().prepara(*this);
  const TResultadoGravacaoItem r = valida(&form);
  ASSERT_FALSE(r.Recusa) << r.Recusa->Texto;
  EXPECT_DOUBLE_EQ(item.fieldByName("QUANTIDADE_EXPEDIDO").asFloat(), caso().quantidadeExpedido);
  EXPECT_DOUBLE_EQ(item.fieldByName("QUANTIDADE_PESO").asFloat(), caso().quantidadePeso);
  EXPECT_DOUBLE_EQ(item.fieldByName("EXPEDIDO_ITEM").asFloat(), caso().expedido);
}

// Six cases against item 1's stored 5 and 48. With batches those figures are copied; without
// batches everything is 0. A raise to 60, past the form's 50, keeps the figures but clears the
// shipped flag. A new manual item is flagged as shipped unless the simplified process is on.
// Origin BO keeps the item's own 3 and 30 instead of the stored figures.
NEXOR_ON_EACH_ENGINE_AND_CASE(Regras, ExpedicaoGravacaoTest,
                              ::testing::Values(Expedicao{"batches bring the stored figures",
                                                          [](Gravacao& t) {
                                                            comLote(t);
                                                            t.existente();
                                                          },
                                                          5, 48, 1},
                                                Expedicao{"no batches, nothing shipped",
                                                          [](Gravacao& t) { t.existente(); }, 0, 0, 0},
                                                Expedicao{"a raise beyond the form's quantity",
                                                          [](Gravacao& t) {
                                                            comLote(t);
                                                            t.existente();
                                                            t.define("QUANTIDADE", Value(60));
                                                          },
                                                          5, 48, 0},
                                                Expedicao{"a manual shipment",
                                                          [](Gravacao& t) {
                                                            t.novo();
                                                            t.define("MODO_EMBARQUE", Value("B"));
                                                          },
                                                          0, 0, 1},
                                                Expedicao{"a manual shipment in the simplified process",
                                                          [](Gravacao& t) {
                                                            t.prm.ExpedicaoManualSimplificada = true;
                                                            t.novo();
                                                            t.define("MODO_EMBARQUE", Value("B"));
                                                          },
                                                          0, 0, 0},
                                                Expedicao{"a re-invoicing list",
                                                          [](Gravacao& t) {
                                                            t.prm.Origem = "BO";
                                                            t.existente();
                                                            t.define("QUANTIDADE_EXPEDIDO", Value(3));
                                                            t.define("QUANTIDADE_PESO", Value(30));
                                                            t.define("EXPEDIDO_ITEM", Value(1));
                                                          },
                                                          3, 30, 1}));

// A re-invoiced item whose quantity changed carries its weights along: by weight the boxes are the
// kilos over the gross weight (half to even), by units the kilos are the units' gross weight; the
// gross weight is the product's for the boxes.
TEST_P(GravacaoTest, AReinvoicedItemsWeightsFollowItsNewQuantity) {
  // The product's gross weight of 10.5 gives the boxes' gross weight: 4 boxes make 42 and 6 make
  // 63.
  nativo("UPDATE NEXOR_VEN__PRODUTO SET PESO_BRUTO = 10.5 WHERE SEQUENCIAL_PRODUTO = 1");
  prm.Origem = "BO";
  struct Caso {
    const char* tipo;
    const char* unidade;
    double embalagem, quantidade;
    double expedido, peso, bruto;
  };
  // By weight, 45 kg over the item's gross weight of 10 is 4.5, which rounds half to even to 4; 55
  // gives 5.5, which rounds to 6. By units, 6 pieces at 10 weigh 60, and a packaging quantity of 4
  // makes the same 6 come out as 15. The last row keeps quantity 50, which is unchanged, so the
  // list's 7 and 30 stay and no gross weight is set.
  for (const Caso& c : std::vector<Caso>{{"KG", "KG", 0, 45, 4, 45, 42},
                                         {"KG", "KG", 0, 55, 6, 55, 63},
                                         {"UN", "P", 0, 6, 6, 60, 63},
                                         {"UN", "CX", 4, 6, 6, 15, 63},
                                         {"UN", "CX", 4, 50, 7, 30, 0}}) {
    SCOPED_TRACE(std::string(c.tipo) + " " + c.unidade + " " + std::to_string(c.quantidade));
    existente();
    define("TIPO_UNIDADE_MEDIDA", Value(c.tipo));
    define("CODIGO_UNIDADE_MEDIDA", Value(c.unidade));
    // The item's own gross weight, used for the kilo and unit figures. The product's 10.5 goes
    // only into the boxes' gross weight.
    define("PESO_BRUTO", Value(10));
    define("QUANTIDADE_EMBALAGEM", Value(c.embalagem));
    // The figures the list brought; an unchanged quantity keeps them.
    define("QUANTIDADE_EXPEDIDO", Value(7));
    define("QUANTIDADE_PESO", Value(30));
    define("QUANTIDADE", Value(c.quantidade));
    const TResultadoGravacaoItem r = valida();
    ASSERT_FALSE(r.Recusa) << r.Recusa->Texto;
    EXPECT_DOUBLE_EQ(item.fieldByName("QUANTIDADE_EXPEDIDO").asFloat(), c.expedido);
    EXPECT_DOUBLE_EQ(item.fieldByName("QUANTIDADE_PESO").asFloat(), c.peso);
    if (c.bruto == 0)
      EXPECT_TRUE(item.fieldByName("QUANTIDADE_PESO_BRUTO").isNull());
    else
      EXPECT_DOUBLE_EQ(item.fieldByName("QUANTIDADE_PESO_BRUTO").asFloat(), c.bruto);
    // Drops the case's changes before the next case appends its own row.
    item.cancel();
  }
}

// Instantiates the fixture's plain tests on each engine.
NEXOR_ON_EACH_ENGINE(GravacaoTest);

}  // namespace
