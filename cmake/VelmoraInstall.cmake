# Install layout: `cmake --install build --prefix <prefix>` puts the programs
# in bin, the project's libraries in lib/velmora and the files the programs
# read in share/velmora. Run paths are relative, so the tree can move; the
# program tells that it runs installed from this layout (a folder named bin
# with share/velmora beside it, platform/win/programfolder.cpp).

set(VELMORA_INSTALL_BINDIR bin)
set(VELMORA_INSTALL_LIBDIR lib/velmora)
set(VELMORA_INSTALL_DATADIR share/velmora)

# velmora_shared_libraries(<out> <target>...): the project's shared libraries
# the targets link, directly or through one another.
function(velmora_shared_libraries out)
  set(seen)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending target)
    get_target_property(type ${target} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface)
      if(TARGET ${link} AND NOT link IN_LIST seen)
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          list(APPEND seen ${link})
          list(APPEND pending ${link})
        endif()
      endif()
    endforeach()
  endwhile()
  set(libraries)
  foreach(target IN LISTS seen)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND libraries ${target})
    endif()
  endforeach()
  set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# velmora_install_programs(<program>...): installs those of the programs
# that are built, with the libraries they need. Call once, after every
# program's folder.
function(velmora_install_programs)
  set(programs)
  foreach(program IN LISTS ARGN)
    if(TARGET ${program})
      list(APPEND programs ${program})
    endif()
  endforeach()
  velmora_shared_libraries(libraries ${programs})
  set_target_properties(${programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../${VELMORA_INSTALL_LIBDIR}")
  set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${programs} RUNTIME DESTINATION ${VELMORA_INSTALL_BINDIR})
  install(TARGETS ${libraries} LIBRARY DESTINATION ${VELMORA_INSTALL_LIBDIR})
endfunction()
