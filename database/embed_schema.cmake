# Writes the schema scripts into one C++ source as raw string literals, in the order given.
# Called at build time: cmake -DOUTPUT=file.cpp -DSCRIPTS="a.sql;b.sql" -P embed_schema.cmake

set(body "// Generated from database/schema/*.sql by embed_schema.cmake; edit the scripts, not this file.\n")
string(APPEND body "#include \"database/schema_scripts.h\"\n\nnamespace nexor::database {\n\n")
string(APPEND body "const std::vector<SchemaScript>& schemaScripts() {\n  static const std::vector<SchemaScript> scripts = {\n")
foreach(script ${SCRIPTS})
  get_filename_component(name ${script} NAME)
  file(READ ${script} text)
  string(FIND "${text}" ")nexor_sql\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${script} contains the raw string delimiter")
  endif()
  string(APPEND body "      {\"${name}\", R\"nexor_sql(${text})nexor_sql\"},\n")
endforeach()
string(APPEND body "  };\n  return scripts;\n}\n\n}  // namespace nexor::database\n")

file(WRITE ${OUTPUT} "${body}")
