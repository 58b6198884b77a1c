# Unity builds (NEXOR_UNITY): each library and test program compiles its sources in batches, so the
# Qt, JSON and standard headers are parsed and their inline code generated once per batch instead
# of once per file. Sources that cannot share a batch (two files giving one name to different
# things in anonymous namespaces, or a helper that argument-dependent lookup confuses with one of
# the standard library's) are listed here, from the project's root, and compile on their own.
set(NEXOR_UNITY_OWN_FILES
  src/platform/db/sqlite/dialect/functions/number_format.cpp
  src/platform/report/spreadsheet_cells.cpp
  src/platform/ui/db_controls.cpp
  src/platform/ui/modal.cpp
  src/sales/stock_and_manifests/U_ConsultaEstoqueVendas.cpp
  src/sales/stock_and_manifests/U_ConsultaEstoqueVendasPedido.cpp
  database/demo/demo_trade.cpp
  database/routines/session_routines.cpp
  database/routines/stock_routines.cpp
  tests/database/stock_routines_test.cpp
)

# nexor_unity_own_files(): marks the files above in every folder of the build that has targets
# (source properties belong to a folder), so a new target or folder needs nothing here.
function(nexor_unity_own_files)
  if(NOT NEXOR_UNITY)
    return()
  endif()
  set(dirs ${PROJECT_SOURCE_DIR})
  set(pending ${PROJECT_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    list(APPEND pending ${subdirs})
  endwhile()
  list(TRANSFORM NEXOR_UNITY_OWN_FILES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE files)
  set_source_files_properties(${files} DIRECTORY ${dirs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
