# Turns create.sql into a C++ source holding its text, so the program and the
# command-line tool create databases without the source tree.
# Usage: cmake -DINPUT=create.sql -DOUTPUT=creationscript_text.cpp -P embedscript.cmake
file(READ "${INPUT}" text)
string(FIND "${text}" ")nolt_sql\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw string delimiter")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from create.sql by embedscript.cmake; do not edit.\n"
  "#include \"schema/creationscript.h\"\n\n"
  "namespace nolt {\n\n"
  "const char *creationScriptText()\n{\n"
  "    return R\"nolt_sql(${text})nolt_sql\";\n"
  "}\n\n"
  "} // namespace nolt\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
