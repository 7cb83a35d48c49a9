# dupezap_gzip_file(): compresses a file of the source tree into the build
# tree at build time, the way Debian ships documentation (gzip -9n: best
# compression, no name and no time stamp, so the result is reproducible).

find_program(DUPEZAP_GZIP gzip)

# Sets OUT_VAR to the compressed copy of SOURCE, named NAME.gz in the build
# tree, or to SOURCE itself when gzip is not available.
function(dupezap_gzip_file OUT_VAR SOURCE NAME)
  if(NOT DUPEZAP_GZIP)
    set(${OUT_VAR} "${SOURCE}" PARENT_SCOPE)
    return()
  endif()
  set(copy "${CMAKE_BINARY_DIR}/gz/${NAME}")
  add_custom_command(
    OUTPUT "${copy}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${SOURCE}" "${copy}"
    COMMAND ${DUPEZAP_GZIP} -9nf "${copy}"
    DEPENDS "${SOURCE}"
    COMMENT "Compressing ${NAME}"
    VERBATIM)
  string(MAKE_C_IDENTIFIER "${NAME}" target)
  add_custom_target(gzip_${target} ALL DEPENDS "${copy}.gz")
  set(${OUT_VAR} "${copy}.gz" PARENT_SCOPE)
endfunction()
