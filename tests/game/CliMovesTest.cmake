# brettwerk-cli moves: one sorted line per FEN, a promotion once, bad FENs as empty lines.
execute_process(COMMAND ${CLI} moves 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "b7b8 e1d1 e1d2 e1e2 e1f1 e1f2\n")
  message(FATAL_ERROR "moves with an argument: rc=${rc} out='${out}'")
endif()

file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/fens.txt
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\nnot a fen\n7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\n")
execute_process(COMMAND ${CLI} moves INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/fens.txt
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
set(expected "a2a3 a2a4 b1a3 b1c3 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g1f3 g1h3 g2g3 g2g4 h2h3 h2h4\n\n\n")
if(NOT rc EQUAL 2 OR NOT out STREQUAL expected OR NOT err MATCHES "FEN")
  message(FATAL_ERROR "moves from standard input: rc=${rc} out='${out}' err='${err}'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/CliExpect.cmake)
expect_cli(WHY "moves startpos" ARGS moves startpos RC 0 OUT "^a2a3 a2a4 b1a3 b1c3 .* h2h4\n$")
expect_cli(WHY "moves with the FEN in words" ARGS moves 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 RC 0
           OUT "^b7b8 e1d1 e1d2 e1e2 e1f1 e1f2\n$")
expect_cli(WHY "moves with surplus words" ARGS moves 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 extra RC 2 OUT "^$"
           ERR "zu viele oder zu wenige Argumente\nAufruf: brettwerk-cli moves \\[FEN\\|startpos\\]\n$")
# An error about a FEN from standard input names its line and shows no raw bytes.
expect_cli(WHY "line numbers" ARGS moves RC 2 INPUT "startpos\n4k3/8/8/8/8/8/8/4K3 w - - 0 1\n4k3/8/8/8/8/8/8/4K3 ${CONTROL_BYTE} - -\n"
           OUT "^\ne1d1 e1d2 e1e2 e1f1 e1f2\n\n$"
           ERR "^moves: Zeile 1: Ungültige FEN: [^\n]*\nmoves: Zeile 3: Ungültige FEN: am Zug muss 'w' oder 'b' sein, nicht '\\\\x01'\n$")
