// The editing context: the detail is reachable only while it lives, and the header rules read it
// through values.
#include <gtest/gtest.h>

#include "platform/db/mem_dataset.h"
#include "sales/orders/context/U_ContextoPedido.h"

namespace {

// A fake detail with fixed answers: Texto gives "7" only for DBEdit1 and Visivel is true only for
// Tab_Exp. Three setters record what they receive in public fields, so a test can see that a call
// made through the context arrived.
class DetalheFalso : public IDetalhePedido {
 public:
  std::string Texto(const std::string& Componente) const override { return Componente == "DBEdit1" ? "7" : ""; }
  nexor::db::Value Data(const std::string&) const override { return {}; }
  bool Marcado(const std::string&) const override { return false; }
  bool Visivel(const std::string& Componente) const override { return Componente == "Tab_Exp"; }
  nexor::db::Value Valor(const std::string&) const override { return {}; }
  nexor::db::Dataset& Q_LocalEntrega() override { return vazio; }
  nexor::db::Dataset& Q_Item_Pedido() override { return vazio; }
  void DefineSituacaoConsultaSefaz(const std::string& Texto) override { sefaz = Texto; }
  void HabilitaPedido(bool Habilitado) override { habilitado = Habilitado; }
  void DefineCategoriaOK(bool) override {}
  void HabilitaAgente() override {}
  void DefineRealizaConsulta(bool Realiza) override { consulta = Realiza; }
  bool UltrapassouLimiteCredito(double, bool) override { return false; }
  bool UltrapassouLimitePedido(double) override { return false; }
  bool UltrapassouLimiteDia(double) override { return false; }
  bool ativaConsultaSEFAZ(double) override { return true; }
  bool Habilitado(const std::string&) const override { return true; }
  void Foca(const std::vector<std::string>&) override {}
  void MostraPagina(const std::string&) override {}
  void HabilitaCampo(const std::string&, bool) override {}
  void Marca(const std::string&, bool) override {}
  void AtualizaCreditoCliente() override {}

  // One Integer field X and no rows; both dataset accessors hand back this same object.
  nexor::db::MemDataset vazio{{{"X", nexor::db::FieldType::Integer, 0}}};
  std::string sefaz;
  bool habilitado = true;
  bool consulta = false;
};

TEST(ContextoPedidoTest, TheDetailIsReachableOnlyWhileItIsRegistered) {
  TContextoPedido contexto;
  EXPECT_EQ(contexto.Detalhe(), nullptr);
  {
    DetalheFalso detalhe;
    // Registration lasts only as long as registro. Leaving the block destroys it together with the
    // fake, and the context then answers nullptr again.
    TRegistroDetalhePedido registro(contexto, detalhe);
    ASSERT_EQ(contexto.Detalhe(), &detalhe);
    EXPECT_EQ(contexto.Detalhe()->Texto("DBEdit1"), "7");
    EXPECT_TRUE(contexto.Detalhe()->Visivel("Tab_Exp"));
    // A call made through the context reaches the fake, as its habilitado field shows.
    contexto.Detalhe()->HabilitaPedido(false);
    EXPECT_FALSE(detalhe.habilitado);
  }
  // Between two details none may be used.
  EXPECT_EQ(contexto.Detalhe(), nullptr);
}

TEST(ContextoPedidoTest, StartsAsANewListLeavesIt) {
  // A default-constructed context has an empty origem, is not view-only, has index code 0 and has
  // no MainTable or Romaneio.
  const TContextoPedido contexto;
  EXPECT_EQ(contexto.origem, "");
  EXPECT_FALSE(contexto.PedidoSomenteVisualizacao);
  EXPECT_EQ(contexto.CodigoIndicePedido, 0);
  EXPECT_EQ(contexto.MainTable, nullptr);
  EXPECT_EQ(contexto.Romaneio, nullptr);
}

}  // namespace
