# expect_cli(WHY text ARGS arg... RC code [OUT regex] [ERR regex] [INPUT text]): runs
# ${CLI} with the arguments (and the text on standard input) and fails the script when the
# exit code, standard output or standard error do not match.
function(expect_cli)
  cmake_parse_arguments(C "" "WHY;RC;OUT;ERR;INPUT" "ARGS" ${ARGN})
  set(input)
  if(DEFINED C_INPUT)
    string(MD5 name "${C_WHY}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/cli-input-${name}.txt "${C_INPUT}")
    set(input INPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/cli-input-${name}.txt)
  endif()
  execute_process(COMMAND ${CLI} ${C_ARGS} ${input} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc
                  TIMEOUT 60)
  if(NOT rc STREQUAL C_RC OR (DEFINED C_OUT AND NOT out MATCHES "${C_OUT}")
     OR (DEFINED C_ERR AND NOT err MATCHES "${C_ERR}"))
    message(FATAL_ERROR "${C_WHY}: rc=${rc}\nout='${out}'\nerr='${err}'")
  endif()
endfunction()

# Bytes no message may show as they are.
string(ASCII 1 CONTROL_BYTE)
string(ASCII 195 BROKEN_UTF8)
