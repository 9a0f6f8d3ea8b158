# brettwerk-cli render: a PNG of the game window's board, its size following --size, and
# refusals for a bad FEN or option.
set(png ${OUT}/render-start.png)
file(REMOVE ${png})
execute_process(COMMAND ${CLI} render "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1" ${png}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${png})
  message(FATAL_ERROR "render of the start position: rc=${rc} err='${err}'")
endif()
file(READ ${png} head LIMIT 24 HEX)
# PNG signature, then the IHDR chunk with width and height 320.
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000014000000140$")
  message(FATAL_ERROR "render wrote no 320 x 320 PNG: ${head}")
endif()

set(big ${OUT}/render-big.png)
execute_process(COMMAND ${CLI} render 4k3/8/8/8/8/8/8/4K3 w - - 0 1 ${big} --size 50 --set 3 --white-on-top
                RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${big} head LIMIT 24 HEX)
if(NOT rc EQUAL 0 OR NOT head MATCHES "^89504e470d0a1a0a0000000d49484452000001b8000001b8$")
  message(FATAL_ERROR "render with squares of 50 (440 x 440): rc=${rc} err='${err}' head=${head}")
endif()

foreach(bad "not a fen;${OUT}/bad.png" "8/8/8/8/8/8/8/8 w - - 0 1;${OUT}/bad.png;--set;7"
            "8/8/8/8/8/8/8/8 w - - 0 1;${OUT}/bad.png;--size;x" "only-one-argument")
  execute_process(COMMAND ${CLI} render ${bad} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR err STREQUAL "")
    message(FATAL_ERROR "render ${bad}: expected a refusal, got rc=${rc} err='${err}'")
  endif()
endforeach()

# An unquoted FEN without the output file is refused, not read as a FEN and a file named "1".
execute_process(COMMAND ${CLI} render 4k3/8/8/8/8/8/8/4K3 w - - 0 1 WORKING_DIRECTORY ${OUT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "\nAufruf: brettwerk-cli render FEN OUT.png" OR EXISTS ${OUT}/1)
  message(FATAL_ERROR "render without an output file: rc=${rc} err='${err}'")
endif()
