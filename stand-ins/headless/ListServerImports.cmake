# Writes SERVER_IMPORT(name) to OUTPUT for each GL function that the program SERVER imports.

execute_process(
    COMMAND ${NM} --dynamic --undefined-only ${SERVER}
    OUTPUT_VARIABLE symbols
    COMMAND_ERROR_IS_FATAL ANY)

string(REGEX MATCHALL " gl[A-WYZ][A-Za-z0-9_]*" imports "${symbols}")
list(TRANSFORM imports REPLACE " (.+)" "SERVER_IMPORT(\\1)\n")
file(WRITE ${OUTPUT} ${imports})
