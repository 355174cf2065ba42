# Reads the export list (src/frame/export_list.inc) so that the linker's export list and the
# Windows module-definition file come from the same lines as the entry table.

# Sets OUT to a list of "ordinal;name;slots" triples flattened as "ordinal:name:slots", for the
# built exports only.
function(zylcc_read_export_list file out)
  file(STRINGS "${file}" lines REGEX "^ZYL_BUILT\\(")
  set(result "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH
           "^ZYL_BUILT\\(([0-9]+), ([A-Za-z]+), ([A-Za-z0-9_]+), ([0-9]+), ([0-9]+), [A-Za-z0-9]+, [A-Za-z0-9]+\\)"
           matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "export list: cannot read '${line}'")
    endif()
    list(APPEND result "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}${CMAKE_MATCH_3}:${CMAKE_MATCH_5}")
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# GNU ld version script: the built exports are global, every other symbol is local.
function(zylcc_write_version_script file exports)
  set(text "{\n  global:\n")
  foreach(entry IN LISTS exports)
    string(REPLACE ":" ";" fields "${entry}")
    list(GET fields 1 name)
    string(APPEND text "    ${name};\n")
  endforeach()
  string(APPEND text "  local: *;\n};\n")
  file(GENERATE OUTPUT "${file}" CONTENT "${text}")
endfunction()

# Windows module-definition file: every built export under its stdcall symbol (name@bytes, bytes
# = 4 per argument slot) with its ordinal. The DLL is linked with --kill-at, so the export table
# holds the undecorated names; dlltool -k turns the same file into import libraries that map the
# decorated symbols callers reference onto those names.
function(zylcc_write_def_file file library exports)
  set(text "LIBRARY ${library}\nEXPORTS\n")
  foreach(entry IN LISTS exports)
    string(REPLACE ":" ";" fields "${entry}")
    list(GET fields 0 ordinal)
    list(GET fields 1 name)
    list(GET fields 2 slots)
    math(EXPR bytes "4 * ${slots}")
    string(APPEND text "  ${name}@${bytes} @${ordinal}\n")
  endforeach()
  file(GENERATE OUTPUT "${file}" CONTENT "${text}")
endfunction()
