# AUTOMOC hands moc the compiler's own include folders too, and moc then
# reads the whole C++ and C library behind every Qt header, which is half of
# its time: these headers define nothing that changes moc's output. AUTOMOC
# runs moc through a wrapper that leaves those folders out; the generated
# code is the same, byte for byte.
get_target_property(VELMORA_QT_MOC Qt5::moc LOCATION)
set(VELMORA_MOC_SKIPPED)
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  list(APPEND VELMORA_MOC_SKIPPED "\"-I${dir}\"")
endforeach()
list(JOIN VELMORA_MOC_SKIPPED "|" VELMORA_MOC_SKIPPED)
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmora-moc.in ${CMAKE_BINARY_DIR}/velmora-moc @ONLY)
set_target_properties(Qt5::moc PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/velmora-moc)
