#include <gtest/gtest.h>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_engine.h"

using namespace nexor::db;

namespace {

struct MasterDetail : ::testing::Test {
  std::shared_ptr<Connection> c = sqlite::openTrusted(":memory:", "TESTER");
  Query orders{c}, items{c};
  DataSource ordersSource{&orders};
  int detailOpens = 0;

  void SetUp() override {
    c->execute("CREATE TABLE NEXOR_VEN__PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10))");
    c->execute("CREATE TABLE NEXOR_VEN__ITEM_PEDIDO (SEQUENCIAL_PEDIDO NUMBER(10), PRODUTO VARCHAR2(10))");
    c->execute("INSERT INTO NEXOR_VEN__PEDIDO VALUES (1), (2), (3)");
    c->execute("INSERT INTO NEXOR_VEN__ITEM_PEDIDO VALUES (1, 'a'), (1, 'b'), (2, 'c')");
    orders.sql().setText("SELECT SEQUENCIAL_PEDIDO FROM NEXOR_VEN__PEDIDO ORDER BY 1");
    items.sql().setText(
        "SELECT PRODUTO FROM NEXOR_VEN__ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido ORDER BY 1");
    items.setMasterSource(&ordersSource);
    items.afterOpen = [this](Dataset&) { ++detailOpens; };
  }

  std::string products() {
    std::string out;
    for (int r = 0; r < items.rowCount(); ++r) out += items.valueAt(r, items.fieldByName("PRODUTO")).toText();
    return out;
  }
};

}  // namespace

TEST_F(MasterDetail, TheMastersRowFeedsTheDetailAndScrollingReopensIt) {
  orders.open();
  items.open();
  EXPECT_EQ(products(), "ab");
  orders.next();
  EXPECT_EQ(products(), "c");
  orders.next();
  EXPECT_EQ(products(), "");
  EXPECT_EQ(detailOpens, 3);
  orders.next();  // at the end: the row is the same, so the detail stays as it is
  EXPECT_EQ(detailOpens, 3);
}

TEST_F(MasterDetail, DisabledMasterControlsHoldTheDetailUntilEnabled) {
  orders.open();
  items.open();
  orders.disableControls();
  orders.next();
  EXPECT_EQ(products(), "ab");
  orders.enableControls();
  EXPECT_EQ(products(), "c");
}

TEST_F(MasterDetail, AClosedDetailStaysClosedAndTakesTheRowWhenOpened) {
  orders.open();
  orders.next();
  EXPECT_FALSE(items.active());
  items.open();
  EXPECT_EQ(products(), "c");
  items.setMasterSource(nullptr);
  orders.first();
  EXPECT_EQ(products(), "c") << "unlinked, the detail no longer follows";
}
