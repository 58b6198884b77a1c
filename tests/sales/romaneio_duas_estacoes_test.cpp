// A load manifest from two workstations at once: one empties it (and so deletes it) while the other
// adds an order to it. They go one after the other on the manifest's row: the order is never left
// on a manifest that no longer exists.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <thread>

#include "platform/db/error.h"
#include "romaneio_fixture.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioRegras.h"
#include "sales/stock_and_manifests/U_AdicionaPedidoRomaneioSQL.h"

namespace romaneio_testing {
namespace {

using nexor::db::Value;

class RomaneioDuasEstacoes : public nexor::test::EmCadaMotor<RomaneioTest> {
 protected:
  // A file, so that the other workstation reaches the same data on the embedded engine.
  std::string arquivoBanco() override { return pasta.filePath("nexor.db").toStdString(); }

  // "ORA-NNNNN: first line" or the message of what `run` raised, "" when it went through.
  template <class F>
  static std::string tentativa(F run) {
    try {
      run();
      return "";
    } catch (const nexor::db::Error& e) {
      const std::string m = e.what();
      return m.substr(0, m.find('\n'));
    }
  }

  // The other workstation adds 1001 to manifest 9001 with the screen's statements, in its open
  // transaction.
  static void incluiNaOutra(nexor::db::Connection& outra) {
    outra.startTransaction();
    EXPECT_EQ(outra.execute(SQL_TravaRomaneio, {{"sequencial_romaneio", Value(9001)}}).rowsAffected, 1);
    EXPECT_EQ(outra
                  .execute(SQL_IncluiPedidoRomaneio, {{"sequencial_romaneio", Value(9001)},
                                                      {"usuario_inclusao_romaneio", Value("OUTRO")},
                                                      {"data_inclusao_romaneio", Value()},
                                                      {"sequencial_pedido", Value(1001)}})
                  .rowsAffected,
              1);
  }

  QTemporaryDir pasta;
};

TEST_P(RomaneioDuasEstacoes, EmptyingAManifestTheOtherIsFillingKeepsItWithTheNewOrder) {
  auto outra = outraConexao();
  incluiNaOutra(*outra);
  std::string disse;
  if (noServidor()) {
    // The emptying waits on the manifest's row until the other commits.
    std::thread estacao([&] { disse = tentativa([&] { RemovePedidosRomaneio(9001, 1, {1006, 1013}, false); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    outra->commit();
    estacao.join();
  } else {
    // A file tells at once that the other is writing; tried again after its commit, it goes.
    EXPECT_EQ(tentativa([&] { RemovePedidosRomaneio(9001, 1, {1006, 1013}, false); }).substr(0, 9), "ORA-00054");
    outra->commit();
    disse = tentativa([&] { EXPECT_EQ(RemovePedidosRomaneio(9001, 1, {1006, 1013}, false), 1); });
  }
  EXPECT_EQ(disse, "");
  EXPECT_EQ(ordens(9001), "1001:1");
  EXPECT_EQ(valor("SELECT COUNT(*) FROM NEXOR_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 9001").toFloat(), 1);
}

TEST_P(RomaneioDuasEstacoes, AddingToAManifestAnotherDeletedWritesNothing) {
  EXPECT_EQ(RemovePedidosRomaneio(9001, 1, {1006, 1013}, false), 0);
  const std::vector<TInclusaoRomaneio> inclusoes = {{1001, "VENDAS", Value(agora), 1.0}};
  EXPECT_EQ(tentativa([&] { IncluiPedidosRomaneio(9001, 1, inclusoes, std::nullopt, true, false); }),
            MSG_RomaneioExcluidoOutroUsuario);
  EXPECT_TRUE(valor("SELECT SEQUENCIAL_ROMANEIO FROM NEXOR_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001").isNull());
}

NEXOR_ON_EACH_ENGINE(RomaneioDuasEstacoes);

}  // namespace
}  // namespace romaneio_testing
