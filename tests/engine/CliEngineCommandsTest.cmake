# brettwerk-cli perft, search and bench: the figures other tools read from their output.

# perft: the count on the last line, time and speed before it; the FEN as one or six arguments.
execute_process(COMMAND ${CLI} perft "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 2
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^time_ms [0-9]+\nnps [0-9]+\nnodes 2039\n$")
  message(FATAL_ERROR "perft: rc=${rc} out='${out}'")
endif()
execute_process(COMMAND ${CLI} perft 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1 3
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\nnodes 2812\n$")
  message(FATAL_ERROR "perft with the FEN in words: rc=${rc} out='${out}'")
endif()
execute_process(COMMAND ${CLI} perft "not a fen" 2 OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "perft with a bad FEN: rc=${rc} out='${out}'")
endif()

# search: one line; a promotion carries its piece letter.
execute_process(COMMAND ${CLI} search "6k1/8/8/8/8/8/4pPPP/6K1 b - - 0 1" 1 OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES
   "^bestmove e2e1q score 9999 depth 1 nodes [0-9]+ time_ms [0-9]+ nps [0-9]+ pv e2e1q\n$")
  message(FATAL_ERROR "search: rc=${rc} out='${out}'")
endif()
execute_process(COMMAND ${CLI} search "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1" 3 OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^bestmove 0000 score 0 depth 3 ")
  message(FATAL_ERROR "search without a legal move: rc=${rc} out='${out}'")
endif()

# bench: one line per position, then the total.
execute_process(COMMAND ${CLI} bench 2 OUTPUT_VARIABLE out RESULT_VARIABLE rc)
string(REGEX MATCHALL "[^\n]+\n" lines "${out}")
list(LENGTH lines count)
if(NOT rc EQUAL 0 OR count LESS 21 OR NOT out MATCHES "\ntotal nodes [0-9]+ time_ms [0-9]+ nps [0-9]+\n$")
  message(FATAL_ERROR "bench: rc=${rc} lines=${count} out='${out}'")
endif()

# search: a mate proven within the searched depth ends the deepening, however deep the
# search was asked to go.
execute_process(COMMAND ${CLI} search "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1" 32 OUTPUT_VARIABLE out
                RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^bestmove d1d8 score 9999 depth 1 ")
  message(FATAL_ERROR "search of a mate in one at depth 32: rc=${rc} out='${out}'")
endif()

# uci: the end of the input ends the process during a search too, with a best move.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/uci-eof.txt
  "position fen qqqqqqqq/qqqqqqqq/8/8/8/8/QQQQQQQQ/QQQQQQQK w - - 0 1\ngo depth 30\n")
execute_process(COMMAND ${CLI} uci INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/uci-eof.txt OUTPUT_VARIABLE out
                RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "bestmove [a-h][1-8][a-h][1-8]\n$")
  message(FATAL_ERROR "uci at the end of its input: rc=${rc} out='${out}'")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../game/CliExpect.cmake)
# The double step from a pawn's first rank is no move, for the search either.
expect_cli(WHY "no double step from the first rank" ARGS search "8/8/8/8/7k/8/5K2/6P1 w - - 0 1" 2 RC 0
           OUT "^bestmove [a-h][1-8][a-h][1-8] " )
execute_process(COMMAND ${CLI} search "8/8/8/8/7k/8/5K2/6P1 w - - 0 1" 4 OUTPUT_VARIABLE out)
if(out MATCHES "g1g3")
  message(FATAL_ERROR "search plays a double step from the first rank: ${out}")
endif()
# Surplus and misplaced arguments are errors with the usage line.
expect_cli(WHY "perft without a depth" ARGS perft 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1 RC 2 OUT "^$"
           ERR "Aufruf: brettwerk-cli perft FEN DEPTH\n$")
expect_cli(WHY "perft with a surplus word" ARGS perft "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1" 2 3 RC 2 OUT "^$")
expect_cli(WHY "perft of startpos" ARGS perft startpos 3 RC 0 OUT "\nnodes 8902\n$")
expect_cli(WHY "search without a depth" ARGS search 8/8/8/8/7k/8/5K2/6P1 w - - 0 1 RC 2 OUT "^$"
           ERR "Aufruf: brettwerk-cli search FEN DEPTH\n$")
expect_cli(WHY "bench with two depths" ARGS bench 1 2 RC 2 OUT "^$" ERR "Aufruf: brettwerk-cli bench \\[DEPTH\\]\n$")
expect_cli(WHY "uci with an argument" ARGS uci now RC 2 OUT "^$" ERR "Aufruf: brettwerk-cli uci\n$")
