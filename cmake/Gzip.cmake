# gzip_files(<variable> <file>...): compresses each file of the calling folder into the calling
# folder's build folder as <name>.gz, as Debian compresses manual pages and changelogs: gzip -9n,
# the best compression with neither the name nor a time stamp inside, so that the same file always
# gives the same bytes. <variable> receives the paths of the compressed files.
find_program(GZIP_PROGRAM gzip REQUIRED)

function(gzip_files variable)
  set(outputs)
  foreach(file IN LISTS ARGN)
    get_filename_component(source ${file} ABSOLUTE)
    get_filename_component(name ${file} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
    add_custom_command(
      OUTPUT ${copy}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
      COMMAND ${GZIP_PROGRAM} -9nf ${copy}
      DEPENDS ${source}
      COMMENT "Compressing ${name}"
      VERBATIM)
    list(APPEND outputs ${copy}.gz)
  endforeach()
  set(${variable} ${outputs} PARENT_SCOPE)
endfunction()
