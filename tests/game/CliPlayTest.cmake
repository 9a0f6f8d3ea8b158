# brettwerk-cli play: one line of events per move, the final FEN, --back, and an illegal move.
execute_process(COMMAND ${CLI} play startpos e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7 --back 2
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
set(expected "e2e4: LegalMove Paint
e7e5: LegalMove Paint
f1c4: LegalMove Paint
b8c6: LegalMove Paint
d1h5: LegalMove Paint
g8f6: LegalMove Paint
h5f7: LegalMove Capture Check Mate Paint
r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4
r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 3
")
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "scholar's mate: rc=${rc}\n${out}")
endif()

execute_process(COMMAND ${CLI} play 4k3/8/8/8/8/8/8/4K2R w K - 0 1 e1g1 e8e7 e2e4 a1a2
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
set(expected "e1g1: LegalMove Castle Paint
e8e7: LegalMove Paint
e2e4: illegal
8/4k3/8/8/8/8/8/5RK1 w - - 0 2
")
if(NOT rc EQUAL 1 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "illegal move: rc=${rc}\n${out}")
endif()
