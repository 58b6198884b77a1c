#pragma once
// The session user's prohibitions to insert, update and delete, as the host set them up for the
// running program. The list base reads them at every show, the record editor at every opening.

#include "platform/db/database.h"

// True = prohibited. Until they are read everything is prohibited, so a failed read leaves no
// button open that the user may not use.
struct TPermissoes {
  bool NO_Insert = true;
  bool NO_Update = true;
  bool NO_Delete = true;
};

// Runs the permission statement on its own query of `Banco`; each prohibition is set exactly when
// its column is 1 (NULL counts as allowed). Failures reach the caller.
TPermissoes LePermissoes(nexor::db::Database& Banco);
