# Library layout and program helpers.
#
# qx_split_library(<dir> CORE <core> WIDGETS <widgets> [EXCLUDE <file>...]):
# every *.cpp/*.h below <dir> but the EXCLUDE files (relative to <dir>: a
# program's main) goes into one of two static libraries. A file whose path has
# a folder named "widgets" or "ui" goes into <widgets> (Qt Gui and Widgets);
# everything else goes into <core>, which gets no Gui or Widgets, so a widget
# include there does not build. Link further dependencies with
# target_link_libraries.
function(qx_split_library dir)
  cmake_parse_arguments(ARG "" "CORE;WIDGETS" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.ui)
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${file})
  endforeach()
  set(core_sources ${sources})
  set(widget_sources ${sources})
  set(widget_path ".*/(widgets|ui)/.*")
  list(FILTER core_sources EXCLUDE REGEX "${widget_path}")
  list(FILTER widget_sources INCLUDE REGEX "${widget_path}")
  add_library(${ARG_CORE} STATIC ${core_sources})
  target_include_directories(${ARG_CORE} PUBLIC ${PROJECT_SOURCE_DIR})
  add_library(${ARG_WIDGETS} STATIC ${widget_sources})
  target_link_libraries(${ARG_WIDGETS} PUBLIC ${ARG_CORE} Qt6::Gui Qt6::Widgets)
  qx_publish_forms(${ARG_WIDGETS})
endfunction()

# qx_publish_forms(<lib>): a window inherits its Designer form, so its header
# includes the generated ui_<form>.h; whoever includes the header finds it.
# (Form file names are unique across the project.)
function(qx_publish_forms lib)
  target_include_directories(${lib} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${lib}_autogen/include)
endfunction()

# qx_program(LIBRARY <lib> DIR <dir> MAIN <main.cpp>... PROGRAMS <name>...
#            LINKS <targets>...): a program as a library plus a thin main.
# Every *.cpp/*.h below DIR except the mains goes into <lib>, which links
# LINKS; each PROGRAMS name is built from the MAIN at the same position.
function(qx_program)
  cmake_parse_arguments(ARG "" "LIBRARY;DIR" "MAIN;PROGRAMS;LINKS" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.h ${ARG_DIR}/*.ui)
  # Compare normalized paths: DIR "." globs as ".../client/./main/main.cpp",
  # and a main left in the library would be linked into the tests instead of
  # theirs.
  set(sources "")
  foreach(file IN LISTS found)
    cmake_path(NORMAL_PATH file)
    list(APPEND sources ${file})
  endforeach()
  foreach(main IN LISTS ARG_MAIN)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${main})
    cmake_path(NORMAL_PATH path)
    list(FIND sources ${path} at)
    if(at EQUAL -1)
      message(FATAL_ERROR "qx_program: ${main} is not below ${ARG_DIR}")
    endif()
    list(REMOVE_ITEM sources ${path})
  endforeach()
  if(sources)
    add_library(${ARG_LIBRARY} STATIC ${sources})
    target_link_libraries(${ARG_LIBRARY} PUBLIC ${ARG_LINKS})
    qx_publish_forms(${ARG_LIBRARY})
  else()
    add_library(${ARG_LIBRARY} INTERFACE)
    target_link_libraries(${ARG_LIBRARY} INTERFACE ${ARG_LINKS})
  endif()
  foreach(main name IN ZIP_LISTS ARG_MAIN ARG_PROGRAMS)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY})
  endforeach()
endfunction()
