# The program on Windows: a GUI-subsystem executable (no console) with its
# icon, version information and manifest, and the error dialog through the
# system's task dialog.
target_sources(mf_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/task_dialog.cpp)

# The icon made from the same image as on Linux, in the sizes Windows uses.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(mf_icon ${CMAKE_CURRENT_BINARY_DIR}/windows/MAINICON.ico)
add_custom_command(
  OUTPUT ${mf_icon}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_icon.py
          ${CMAKE_CURRENT_SOURCE_DIR}/resources/MAINICON.xpm ${mf_icon}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_icon.py ${CMAKE_CURRENT_SOURCE_DIR}/resources/MAINICON.xpm
  VERBATIM)
set(mf_rc ${CMAKE_CURRENT_LIST_DIR}/monformulaire.rc)
set_source_files_properties(
  ${mf_rc} PROPERTIES OBJECT_DEPENDS "${mf_icon};${CMAKE_CURRENT_LIST_DIR}/monformulaire.manifest")
target_sources(monformulaire PRIVATE ${mf_rc})
target_include_directories(monformulaire PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/windows
                                                 ${CMAKE_CURRENT_LIST_DIR})
# It shares the C and C++ runtime DLLs with Qt's DLLs.
set_target_properties(monformulaire PROPERTIES WIN32_EXECUTABLE ON MF_SHARED_RUNTIME ON)
