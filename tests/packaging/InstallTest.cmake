# Installs into a scratch prefix and checks what a desktop needs from it.
function(fail)
  message(FATAL_ERROR ${ARGN})
endfunction()
foreach(tool DESKTOP_FILE_VALIDATE APPSTREAMCLI)
  if(NOT ${tool})
    fail("${tool} missing: scripts/bootstrap installs desktop-file-utils and appstream")
  endif()
endforeach()

string(RANDOM LENGTH 8 tag)
set(prefix /tmp/brettwerk-install-${tag})
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("cmake --install failed: ${rc}")
endif()

set(id de.brettwerk.Brettwerk)
set(expected bin/brettwerk
    share/brettwerk/weiss.avi share/brettwerk/schwarz.avi share/brettwerk/Fertig.wav share/brettwerk/Invalid.wav
    share/brettwerk/weiss@2x.avi share/brettwerk/schwarz@2x.avi
    share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml share/mime/packages/${id}.xml
    share/icons/hicolor/scalable/apps/${id}.svg)
foreach(size 16 22 24 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    fail("not installed: ${f}")
  endif()
endforeach()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${id}.desktop
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  fail("desktop-file-validate: ${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${id}.metainfo.xml
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("appstreamcli validate: ${out}")
endif()

# The installed program names the prefix's data folder, and started there it loads both
# clips (a clip it cannot load is reported on standard error).
execute_process(COMMAND ${prefix}/bin/brettwerk --version OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "Zugclips und Klänge aus: ${prefix}/share/brettwerk/\n")
  fail("--version of the installed program: ${out}")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{XDG_RUNTIME_DIR} ${prefix}/runtime)
file(MAKE_DIRECTORY ${prefix}/runtime)
file(CHMOD ${prefix}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
execute_process(COMMAND timeout 4 ${prefix}/bin/brettwerk ${SOURCE}/tests/game/pgn/mates.pgn
                ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 124)
  fail("the installed program ended by itself (${rc}): ${err}")
endif()
if(err MATCHES "nicht geladen|kann nicht geladen werden")
  fail("the installed program misses a file: ${err}")
endif()
file(REMOVE_RECURSE ${prefix})

# The committed icon is what the generator draws.
set(icons /tmp/brettwerk-icons-${tag})
file(MAKE_DIRECTORY ${icons})
execute_process(COMMAND ${GEN_ICON} ${icons} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  fail("brettwerk-gen-icon failed: ${rc}")
endif()
file(GLOB drawn RELATIVE ${icons} ${icons}/*)
foreach(f ${drawn})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${icons}/${f} ${SOURCE}/resources/icons/${f}
                  RESULT_VARIABLE differs)
  if(differs)
    fail("resources/icons/${f} differs from what brettwerk-gen-icon draws")
  endif()
endforeach()
file(REMOVE_RECURSE ${icons})
