# Run by cpack once the package's files are installed into its staging tree
# (CPACK_TEMPORARY_DIRECTORY) and before it packs them: does to the tree what Debian's own
# packaging tools do to a package's.
#
# - Strips the programs and modules as dh_strip does: no symbol table, no debug information, and
#   neither the compiler's .comment nor the .note section. The build folder keeps them unstripped.
# - Reads the packages their libraries come from with dpkg-shlibdeps, into the package's Depends,
#   so a module's libraries count although it is loaded, not linked. CPack could read them itself
#   (CPACK_DEBIAN_PACKAGE_SHLIBDEPS), but it then adds ldconfig calls to postinst and postrm for
#   any shared object in /usr/lib or a folder right under it, with no way to say no. The modules
#   are private: the players find them through their relative run path and the media layer
#   loads them from its own folder, so the linker's cache has nothing to hold for them.
set(tree ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB_RECURSE files LIST_DIRECTORIES false ${tree}/*)
set(objects)
foreach(file IN LISTS files)
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    list(APPEND objects ${file})
  endif()
endforeach()
if(NOT objects)
  message(FATAL_ERROR "the package holds no program: nothing to strip in ${tree}")
endif()

foreach(object IN LISTS objects)
  set(options --remove-section=.comment --remove-section=.note)
  if(object MATCHES "\\.so(\\.[0-9]+)*$")
    list(APPEND options --strip-unneeded)
  endif()
  execute_process(COMMAND ${CPACK_TONEQUILL_STRIP} ${options} ${object} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${CPACK_TONEQUILL_STRIP} ${options} ${object} failed: ${result}")
  endif()
endforeach()

# dpkg-shlibdeps wants a debian/control where it runs, and a DEBIAN folder at the root of the
# package's tree to tell the package's own libraries (libmci.so) from the system's. It finds the
# players' through their run path; the modules have none (the media layer that loads them is
# loaded already), so it is told their folder.
file(WRITE ${tree}/debian/control "")
file(MAKE_DIRECTORY ${tree}/DEBIAN)
set(private_folders)
foreach(object IN LISTS objects)
  if(object MATCHES "/libmci\\.so$")
    get_filename_component(folder ${object} DIRECTORY)
    list(APPEND private_folders -l${folder})
  endif()
endforeach()
execute_process(
  COMMAND dpkg-shlibdeps ${private_folders} -O ${objects}
  WORKING_DIRECTORY ${tree}
  OUTPUT_VARIABLE found
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
file(REMOVE_RECURSE ${tree}/debian ${tree}/DEBIAN)
if(NOT result EQUAL 0 OR NOT found MATCHES "^shlibs:Depends=")
  message(FATAL_ERROR "dpkg-shlibdeps could not read the package's dependencies: ${errors}")
endif()
string(REGEX REPLACE "^shlibs:Depends=" "" CPACK_DEBIAN_PACKAGE_DEPENDS "${found}")
