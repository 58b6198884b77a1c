/*
 * Fills one routine registry with every routine group by calling each group's register function in
 * turn. Each group adds its own routines under their package-qualified names. A caller therefore
 * needs only this one entry point to get the whole set.
 */
#include "database/routines/database_routines.h"

#include "database/routines/checkout_routines.h"
#include "database/routines/close_routines.h"
#include "database/routines/credit_routines.h"
#include "database/routines/customer_routines.h"
#include "database/routines/discount_routines.h"
#include "database/routines/item_routines.h"
#include "database/routines/manifest_routines.h"
#include "database/routines/network_routines.h"
#include "database/routines/order_dialog_routines.h"
#include "database/routines/order_routines.h"
#include "database/routines/price_routines.h"
#include "database/routines/registry_routines.h"
#include "database/routines/release_routines.h"
#include "database/routines/session_routines.h"
#include "database/routines/stock_routines.h"

namespace nexor::database {

// The registry is taken by reference and filled in place. Every call below adds to the same
// registry, one after another, in the listed order.
void registerDatabaseRoutines(db::RoutineRegistry& registry) {
  registerSessionRoutines(registry);
  registerStockRoutines(registry);
  registerCheckoutRoutines(registry);
  registerRegistryRoutines(registry);
  registerOrderRoutines(registry);
  registerPriceRoutines(registry);
  registerManifestRoutines(registry);
  registerOrderDialogRoutines(registry);
  registerCustomerRoutines(registry);
  registerDiscountRoutines(registry);
  registerNetworkRoutines(registry);
  registerReleaseRoutines(registry);
  registerCreditRoutines(registry);
  registerItemRoutines(registry);
  // Closing orders.
  registerCloseRoutines(registry);
}

}  // namespace nexor::database
