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

# Whatever reads pictures links the asset library, so it builds after the copy, even when
# built on its own; the asset tests also check that every sound has been generated.
add_dependencies(ls_assets ls_art)
function(ls_sound_consumers)
  if(TARGET test_assets AND TARGET sounds)
    add_dependencies(test_assets sounds)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ls_sound_consumers)
