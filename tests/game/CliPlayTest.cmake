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
r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3
")
if(NOT rc EQUAL 0 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "scholar's mate: rc=${rc}\n${out}")
endif()

execute_process(COMMAND ${CLI} play 4k3/8/8/8/8/8/8/4K2R w K - 0 1 e1g1 e8e7 e2e4 a1a2
                OUTPUT_VARIABLE out RESULT_VARIABLE rc)
set(expected "e1g1: LegalMove Castle Paint
e8e7: LegalMove Paint
e2e4: illegal
8/4k3/8/8/8/8/8/5RK1 w - - 2 2
")
if(NOT rc EQUAL 1 OR NOT out STREQUAL expected)
  message(FATAL_ERROR "illegal move: rc=${rc}\n${out}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/CliExpect.cmake)
set(usage "\nAufruf: brettwerk-cli play FEN\\|startpos MOVE\\.\\.\\. \\[--back N\\]\n$")

# A move onto a rook's home square takes the castling right along: a new rook there cannot castle.
expect_cli(WHY "castling with a new rook" ARGS play "r3k3/1B6/8/8/8/8/1r6/4K3 w q - 0 1" b7a8 b2b8 e1d1 b8a8 d1e1 e8c8
           RC 1 OUT "d1e1: LegalMove Paint\ne8c8: illegal\nr3k3/8/8/8/8/8/8/4K3 b - - 1 3\n$")
# A FEN whose side not to move is in check, or with an en-passant square no pawn passed.
expect_cli(WHY "king in check on the other side's move" ARGS play "8/8/8/8/8/8/8/3kK3 w - - 0 1" e1d1 RC 2 OUT "^$"
           ERR "König steht im Schach")
expect_cli(WHY "en passant no pawn passed" ARGS moves "4k3/8/8/3pP3/8/8/8/4K3 w - f6 0 1" RC 2 OUT "^\n$"
           ERR "über das En-passant-Feld f6 ist kein Bauer gezogen")

# Surplus and misplaced arguments are errors with the usage line.
expect_cli(WHY "a move after --back" ARGS play startpos e2e4 --back 1 d2d4 RC 2 OUT "^$"
           ERR "unerwartetes Argument 'd2d4'${usage}")
expect_cli(WHY "--back without a count" ARGS play startpos e2e4 --back RC 2 OUT "^$" ERR "${usage}")
expect_cli(WHY "a word among the moves" ARGS play startpos e2e4 junk RC 2 OUT "^$" ERR "kein Zug: 'junk'${usage}")
expect_cli(WHY "no position" ARGS play RC 2 ERR "keine Stellung angegeben")

# Promotion: q, r, b or n; a queen without a letter, also after an earlier knight.
expect_cli(WHY "a king from a promotion" ARGS play "4k3/P7/8/8/8/8/8/4K3 w - - 0 1" a7a8k RC 2 OUT "^$"
           ERR "in 'a7a8k' ist der fünfte Buchstabe keine Figur \\(q, r, b oder n\\)${usage}")
expect_cli(WHY "a pawn from a promotion" ARGS play "4k3/P7/8/8/8/8/8/4K3 w - - 0 1" a7a8p RC 2 OUT "^$")
expect_cli(WHY "a piece letter on a move that promotes nothing" ARGS play startpos e2e4q RC 1
           OUT "^e2e4q: illegal\n")
expect_cli(WHY "the queen by default" ARGS play "4k3/P6P/8/8/8/8/8/4K3 w - - 0 1" a7a8n e8e7 h7h8 RC 0
           OUT "h7h8: LegalMove Promotion Paint\nN6Q/4k3/8/8/8/8/8/4K3 b - - 0 2\n$")

# The half-move clock survives and counts as chess counts it; --back restores it.
expect_cli(WHY "half-move clock" ARGS play "4k3/8/8/8/8/8/4P3/R3K3 w - - 7 30" a1a5 e8d7 e2e4 d7e7 a5a6 e7d8 a6a7
           --back 3 RC 0 OUT "\n3k4/R7/8/8/4P3/8/8/4K3 b - - 4 33\n8/4k3/8/R7/4P3/8/8/4K3 w - - 1 32\n$")
expect_cli(WHY "a capture resets the clock" ARGS play "4k3/8/8/8/8/8/r7/4K2R w - - 12 40" h1h2 e8d7 h2a2 RC 0
           OUT "h1h2: LegalMove Paint\ne8d7: LegalMove Paint\nh2a2: LegalMove Capture [^\n]*\n8/3k4/8/8/8/8/R7/4K3 b - - 0 41\n$")
# Move numbers play writes are read again; beyond the last one a FEN can carry it stops.
expect_cli(WHY "the last move number" ARGS play "4k3/8/8/8/8/8/8/4K3 w - - 0 10000" e1e2 e8e7 RC 2
           OUT "^e1e2: " ERR "nach Zug 10000 zählt keine FEN weiter")
expect_cli(WHY "move number 0" ARGS play "4k3/8/8/8/8/8/8/4K3 b - - 0 0" e8e7 RC 0 OUT "4K3 w - - 1 2\n$")

# Messages show no control bytes or broken UTF-8 and shorten long tokens.
expect_cli(WHY "control byte in a move" ARGS play startpos e2e4 "x${CONTROL_BYTE}y" RC 2 ERR "kein Zug: 'x\\\\x01y'")
expect_cli(WHY "broken UTF-8 in a move" ARGS play startpos e2e4 "${BROKEN_UTF8}" RC 2 ERR "kein Zug: '\\\\xC3'")
string(REPEAT "x" 100 long)
string(REPEAT "x" 40 shown)
expect_cli(WHY "a long token" ARGS play startpos e2e4 "${long}" RC 2 ERR "kein Zug: '${shown}…'\n")
