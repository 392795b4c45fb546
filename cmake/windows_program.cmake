# gb_windows_program(TARGET DESCRIPTION [GUI]): on Windows, gives the program its version
# resource (product and file version from the project's version), the icon and the application
# manifest (packaging/windows), and the GUI subsystem when GUI is given (no console window;
# tools stay console programs). Elsewhere it does nothing.
set(GB_WINDOWS_PACKAGING ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)

function(gb_windows_program target description)
  cmake_parse_arguments(arg "GUI" "" "" ${ARGN})
  if(NOT WIN32)
    return()
  endif()
  set(GB_PROGRAM ${target})
  set(GB_DESCRIPTION "${description}")
  set(GB_ICON ${GB_WINDOWS_PACKAGING}/gatebridge.ico)
  set(GB_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(GB_ARCHITECTURE x86)
  else()
    set(GB_ARCHITECTURE amd64)
  endif()
  configure_file(${GB_WINDOWS_PACKAGING}/program.manifest.in ${GB_MANIFEST} @ONLY)
  configure_file(${GB_WINDOWS_PACKAGING}/program.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS ${GB_ICON} ${GB_MANIFEST})
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ${arg_GUI})
endfunction()

if(WIN32)
  enable_language(RC)
  # The sites' libraries export their stdcall routines by their plain names (GetMifareKey,
  # not GetMifareKey@8); the stand-ins the tests build do the same.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,--kill-at")
  endif()
endif()
