#pragma once
// The price release record editor: one release, the current record of the release list's
// dataset, every control bound to the list's data source. Opened for an order item, it takes the
// order's context (one element of vLiberacaoTelaPedido), fills the release from it and leaves to
// the user only the released price, the forced sale, the chain and the commission and cost-price
// boxes. Its save posts the list's record, so the list's save rules decide.

#include <QFrame>
#include <QLabel>
#include <string>
#include <vector>

#include "framework/C_DetailGrid5.h"
#include "platform/db/datetime.h"
#include "platform/db/query.h"
#include "platform/ui/buttons.h"
#include "platform/ui/db_controls.h"
#include "sales/orders/prices/U_LiberacaoPrecoRegras.h"

class TF_LiberacaoPreco;

// What the order hands the editor for one item.
struct TLiberacaoTelaPedido {
  double CODIGO_CLIENTE = 0;  // the customer's entity code
  double CODIGO_EMPRESA = 0;
  double CODIGO_REPRESENTANTE = 0;  // the agent's entity code
  double SEQUENCIAL_TABELA_PRECO = 0;
  std::string NUMERO_TABELA;
  // A text: product codes may keep leading zeros and letters.
  std::string CODIGO_PRODUTO;
  double PRECO_ANTERIOR = 0;
  double PRECO_LIBERADO = 0;
  nexor::db::DateTime DATA;
  double COMISSAO = 0, ALTERA_COMISSAO = 0, PRECO_CUSTO_ANTERIOR = 0, PRECO_CUSTO_LIBERADO = 0, ALTERA_PRECO_CUSTO = 0,
         VENDA_LIBERADA = 0, LIBERADO_PRECO_FORA_ALCADA = 0;
  double PESO_MINIMO_LIBERACAO = 0;
  double SEQUENCIAL_CONDICAO_PAGAMENTO = 0;  // 0: none
  std::string CODIGO_CONDICAO_PAGAMENTO;
  double SEQUENCIAL_ITEM_PEDIDO = 0;
};

class TF_LiberacaoPrecoDetalhe : public TF_DetailGrid5 {
  Q_OBJECT
 public:
  TF_LiberacaoPrecoDetalhe(TF_LiberacaoPreco& Lista, QWidget* parent = nullptr);
  ~TF_LiberacaoPrecoDetalhe() override;

  TF_LiberacaoPreco& Lista;
  nexor::db::Query Q_Entidade;

  QFrame* Panel1;
  QFrame* Panel2;
  QFrame* Panel3;
  nexor::ui::DbEdit* DBEdit1;  // customer
  nexor::ui::DbEdit* DBEdit2;  // product
  nexor::ui::DbEdit* DBEdit3;  // agent
  nexor::ui::DbDateEdit* AdrockDBDateTimeEdit1;
  nexor::ui::DbEdit* DBEdit5;  // table
  nexor::ui::DbEdit* DBEdit6;  // condition
  nexor::ui::DbCheckBox* ckhLiberarRede;
  nexor::ui::DbEdit* DBEdit9;  // expected quantity
  QLabel* Label6;
  nexor::ui::DbCurrencyEdit* DBEdit4;  // released price
  nexor::ui::DbCurrencyEdit* DBEdit7;  // commission
  nexor::ui::DbCheckBox* AdrockDBCheckBox1;
  nexor::ui::DbCurrencyEdit* DBEdit8;  // released cost price
  nexor::ui::DbCheckBox* cxDBCheckBox1;
  nexor::ui::DbCheckBox* DBChk_VendaLiberada;
  nexor::ui::DbLabel *DBText1, *DBText2, *DBText3, *DBText4, *DBText5, *DBText6, *DBText7, *DBText8;
  nexor::ui::SpeedButton* SpeedButton1;  // products
  nexor::ui::SpeedButton* SpeedButton2;  // agents
  nexor::ui::SpeedButton* SpeedButton3;  // tables
  nexor::ui::SpeedButton* SpeedButton4;  // conditions
  nexor::ui::SpeedButton* SpeedButton8;  // customers

  // Set while the form is shown; the two check-box handlers act only then.
  bool Ativo = false;
  // The order's context: the caller puts one element before opening the editor and empties it
  // afterwards.
  std::vector<TLiberacaoTelaPedido> vLiberacaoTelaPedido;
  // Whether the payment condition may be typed (the table's price type is not 'UN').
  bool CondicaoAtiva() const { return condicaoAtiva_; }

  // The list's save rules put the focus back on the field they refused.
  void FocaCampo(TRecusaLiberacao::Foco Campo);

  void FormShow(QObject* Sender) override;
  void FormClose(QObject* Sender, nexor::ui::CloseAction& Action) override;
  void SpeedButton1Click(QObject* Sender);
  void SpeedButton2Click(QObject* Sender);
  void SpeedButton3Click(QObject* Sender);
  void SpeedButton4Click(QObject* Sender);
  void SpeedButton8Click(QObject* Sender);
  // The exits refuse with a message and keep the focus (they raise the silent abort); the order
  // context runs them in a chain that the first refusal ends.
  void DBEdit1Exit(QObject* Sender);
  void DBEdit2Exit(QObject* Sender);
  void DBEdit3Exit(QObject* Sender);
  void DBEdit4Exit(QObject* Sender);
  void DBEdit5Exit(QObject* Sender);
  void DBEdit6Exit(QObject* Sender);
  void DBEdit9Exit(QObject* Sender);
  void AdrockDBDateTimeEdit1Exit(QObject* Sender);
  void AdrockDBCheckBox1Click(QObject* Sender);
  void cxDBCheckBox1Click(QObject* Sender);

 private:
  nexor::db::Value Campo(const char* Nome) const;
  void Define(const char* Nome, const nexor::db::Value& Valor);
  bool Editando() const;
  bool Inserindo() const;
  void aplicaContextoPedido();
  // Step of the order context that never fails: only the price and the boxes stay open.
  void travaContextoPedido();
  void sugereTabelaCondicao();
  void sugereTabelaPreco();
  void sugereCondicaoPagamento();
  void habilitaCondicao(bool a);
  void exibeQuantidadePrevista(bool a);
  void habilitaComissao(bool Marcado, bool Foca);
  void habilitaPrecoCusto(bool Marcado, bool Foca);
  // Fills the entity's id from its code; NULL when there is none.
  nexor::db::Value IdEntidade(const nexor::db::Value& Codigo);

  bool condicaoAtiva_ = true;
};
