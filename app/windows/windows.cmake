# The program on Windows: a GUI-subsystem executable (no console) with its
# icon, version information and manifest, and the error dialog through the
# system's task dialog; the grid's system colours.
target_sources(mf_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/task_dialog.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/system_dialog_win32.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/system_colors_win32.cpp)

# The icon: the PNG sizes of the desktop icon, packed into one icon file.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(mf_icon ${CMAKE_CURRENT_BINARY_DIR}/windows/MAINICON.ico)
add_custom_command(
  OUTPUT ${mf_icon}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_icon.py ${mf_icon} ${icon_files}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_icon.py ${icon_files}
  VERBATIM)
add_custom_target(mf_windows_icon DEPENDS ${mf_icon})
set_property(GLOBAL PROPERTY MF_WINDOWS_ICON_FOLDER ${CMAKE_CURRENT_BINARY_DIR}/windows)

# The version in the program's version information: the project's MAJOR.MINOR
# and the build number that tools/windows/version.sh gives the package.
set(MF_BUILD_NUMBER 0 CACHE STRING "Third part of the Windows program's version")
set(mf_version_header ${CMAKE_CURRENT_BINARY_DIR}/windows/monformulaire_version.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/monformulaire_version.h.in ${mf_version_header} @ONLY)

# Makes target, a program built from main.cpp, the Windows program: the
# resources, the GUI subsystem, and the C and C++ runtime DLLs shared with
# Qt's DLLs. Test builds of the program use it too.
function(mf_windows_program target)
  get_property(icon_folder GLOBAL PROPERTY MF_WINDOWS_ICON_FOLDER)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  set(rc ${dir}/monformulaire.rc)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
                              "${icon_folder}/MAINICON.ico;${icon_folder}/monformulaire_version.h;${dir}/monformulaire.manifest")
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${icon_folder} ${dir})
  add_dependencies(${target} mf_windows_icon)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON MF_SHARED_RUNTIME ON)
endfunction()

mf_windows_program(monformulaire)
