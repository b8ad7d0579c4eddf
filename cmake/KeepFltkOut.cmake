# keep_fltk_out(<target>...): the targets compile as if FLTK's headers were not installed. Every
# header of FLTK's FL/ folder is shadowed, in a folder searched first, by one that stops the build
# with a clear error. Only the class library (vcl/) with its own tests and test support uses FLTK;
# the programs and their tests must not, so that a move to another FLTK touches the class library
# alone. (FLTK's headers are in the system's include folder, so leaving its include folder out of a
# target would prove nothing.)
find_path(FLTK_HEADER_DIR FL/Fl.H HINTS ${FLTK_INCLUDE_DIRS} REQUIRED)
file(GLOB fltk_headers RELATIVE ${FLTK_HEADER_DIR}/FL ${FLTK_HEADER_DIR}/FL/*)
set(FLTK_SHADOW_DIR ${CMAKE_BINARY_DIR}/fltk-shadowed)
foreach(header IN LISTS fltk_headers)
  file(CONFIGURE OUTPUT ${FLTK_SHADOW_DIR}/FL/${header}
       CONTENT "#error \"FL/${header}: FLTK stays inside the class library (vcl/)\"\n")
endforeach()

function(keep_fltk_out)
  foreach(target IN LISTS ARGN)
    target_include_directories(${target} BEFORE PRIVATE ${FLTK_SHADOW_DIR})
  endforeach()
endfunction()
