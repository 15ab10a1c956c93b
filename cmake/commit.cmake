# Writes the source revision of ROOT to the header OUTPUT, which is touched only when that has changed.
execute_process(COMMAND git --git-dir=${ROOT}/.git rev-parse --verify --quiet HEAD OUTPUT_VARIABLE commit ERROR_QUIET)
if(NOT commit)
    set(commit 0000000)  # Not a checkout.
endif()
string(SUBSTRING ${commit} 0 7 commit)
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "#define LIRABEL_COMMIT \"${commit}\"\n")
