// Two workstations on one order at once: one closes it (the close validates the order, marks it
// closed and hands it to the stores of its chain) while the other cancels it. Whichever comes
// second waits for the first (the server's row lock) or is told at once that another workstation is
// writing (a file), and then finds the order as the first left it: a cancelled order is never
// closed nor distributed, a distributed one is not cancelled twice.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "database/lock_wait.h"
#include "database/order_fixtures.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/postgres/postgres_connection.h"
#include "sales/orders/detail/U_DigitacaoPedidoDetalheFechamentoSQL.h"
#include "support/engine_database.h"
#include "support/server_test_support.h"

namespace {

using namespace nexor;

const char* const kCancelaPedido =
    "BEGIN NEXOR_VEN.PKG_PEDIDO.CANCELAR(101, TO_DATE('16/12/2026 09:15', 'DD/MM/YYYY HH24:MI'), 4); END;";
const db::BindList kPedido101 = {{"SEQUENCIAL_PEDIDO", db::Value(101)}};

class TwoSessionsClose : public test::OnEachEngine {
 protected:
  void SetUp() override {
    OnEachEngine::SetUp();
    if (IsSkipped()) return;
    for (const std::string& statement : test::distributedOrderFixture()) connection().execute(statement);
  }

  // "ORA-NNNNN: first line" of what `run` raised, "" when it went through.
  static std::string attempt(const std::function<void()>& run) {
    try {
      run();
      return "";
    } catch (const db::Error& e) {
      const std::string message = e.message();
      return message.substr(0, message.find('\n'));
    }
  }

  struct Said {
    std::string held;   // the second while the first held the order ("waited" on the server)
    std::string ended;  // the first's end
    std::string after;  // the second once the first had ended (on the server, its one attempt)
  };
  // `begin` in this session's open transaction, `second` in another session meanwhile, then `end`
  // here and the commit. A file answers the second at once, and it is tried again afterwards.
  Said interleave(const std::function<void(db::Connection&)>& begin, const std::function<void(db::Connection&)>& second,
                  const std::function<void(db::Connection&)>& end) {
    std::shared_ptr<db::Connection> other = database->connect();
    connection().startTransaction();
    begin(connection());
    Said said;
    if (!onServer()) {
      said.held = attempt([&] { second(*other); });
      said.ended = attempt([&] { end(connection()); });
      connection().commit();
      said.after = attempt([&] { second(*other); });
      return said;
    }
    dynamic_cast<db::postgres::PostgresConnection&>(*other).executeNative("SET lock_timeout = '30s'");
    std::thread workstation([&] { said.after = attempt([&] { second(*other); }); });
    const bool waited = test::someoneWaitsOnALock(*database, std::chrono::seconds(20));
    said.held = waited ? "waited" : "went through unheld";
    // Unheld, the second has gone through or failed by now: it ends first.
    if (!waited) workstation.join();
    said.ended = attempt([&] { end(connection()); });
    connection().commit();
    if (waited) workstation.join();
    return said;
  }

  // "customer:situation:closed:reason" of every order in its order, the stores' copies marked.
  std::string pedidos() {
    std::string text;
    for (const auto& r :
         connection()
             .execute("SELECT DECODE(SEQUENCIAL_PEDIDO_ORIGEM, NULL, '-', 'loja '), CODIGO_CLIENTE, SITUACAO, "
                      "NVL(FECHADO, 0), SEQUENCIAL_MOTIVO_CANCELAMENTO FROM NEXOR_VEN.PEDIDO "
                      "WHERE SEQUENCIAL_PEDIDO > 1 ORDER BY SEQUENCIAL_PEDIDO")
             .rows)
      text += (text.empty() ? "" : " ") + (r[0].toText() == "-" ? "" : r[0].toText()) + r[1].toText() + ":" +
              r[2].toText() + ":" + r[3].toText() + ":" + r[4].toText();
    return text;
  }
};

void cancela(db::Connection& session) { session.execute(kCancelaPedido); }
void fecha(db::Connection& session) { session.execute(SQL_FechaPedido, kPedido101); }
void valida(db::Connection& session) { session.execute(SQL_ValidaPedido, kPedido101); }
void nada(db::Connection&) {}

TEST_P(TwoSessionsClose, ACloseWhileTheOrderIsBeingCancelledIsRefusedAndDistributesNothing) {
  const Said said = interleave(cancela, fecha, nada);
  EXPECT_EQ(said.held.substr(0, 9), onServer() ? "waited" : "ORA-00054") << said.held;
  EXPECT_EQ(said.after, "ORA-20001: Pedido cancelado não pode ser fechado.");
  EXPECT_EQ(pedidos(), "500:C:0:4");
}

// The close has validated the order (the block's first lines) and not yet written it. On the
// server the validation holds the order, so the cancellation waits and finds it distributed (the
// distribution cancels it with its own reason). A file lets the cancellation through while the
// close has only read; the close is then told another workstation wrote, and tried again it finds
// the order cancelled.
TEST_P(TwoSessionsClose, ACancellationWhileTheOrderIsBeingClosedWaitsForTheDistribution) {
  const Said said = interleave(valida, cancela, fecha);
  EXPECT_EQ(said.held, onServer() ? "waited" : "") << said.held;
  EXPECT_EQ(said.ended.substr(0, 9), onServer() ? "" : "ORA-00054") << said.ended;
  EXPECT_EQ(said.after, "ORA-20001: Pedido 101 já está cancelado.");
  if (onServer()) {
    EXPECT_EQ(pedidos(), "loja 600:A:1: loja 601:A:1: 500:C:1:3");
  } else {
    EXPECT_EQ(pedidos(), "500:C:0:4");
    EXPECT_EQ(attempt([&] { fecha(connection()); }), "ORA-20001: Pedido cancelado não pode ser fechado.");
    EXPECT_EQ(pedidos(), "500:C:0:4");
  }
}

NEXOR_ON_EACH_ENGINE(TwoSessionsClose);

}  // namespace
