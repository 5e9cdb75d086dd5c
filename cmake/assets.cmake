# Copies every file under assets/art/ to <build>/assets/art/ as part of `all`, again whenever
# one changes, so the game and the tests read pictures from beside the executable.
file(GLOB_RECURSE ls_art_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*)
set(ls_art_outputs)
foreach(src IN LISTS ls_art_sources)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/art ${src})
  set(out ${CMAKE_BINARY_DIR}/assets/art/${rel})
  add_custom_command(OUTPUT ${out}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
                     DEPENDS ${src}
                     COMMENT "art ${rel}" VERBATIM)
  list(APPEND ls_art_outputs ${out})
endforeach()
add_custom_target(ls_art ALL DEPENDS ${ls_art_outputs})

# Whatever reads pictures at run time builds after the copy, even when built on its own; the
# asset tests also check that every sound of the library has been generated.
function(ls_art_consumers)
  foreach(t IN ITEMS longshot test_assets test_core test_headless contactsheet)
    if(TARGET ${t})
      add_dependencies(${t} ls_art)
    endif()
  endforeach()
  if(TARGET test_assets AND TARGET sounds)
    add_dependencies(test_assets sounds)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ls_art_consumers)
