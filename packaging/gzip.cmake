# cmake -DINPUT=file -DOUTPUT=file.gz -DGZIP=path/to/gzip -P gzip.cmake
# Compresses as Debian wants it: best compression, no name and no time stamp inside.
execute_process(COMMAND "${GZIP}" -9 -n -c "${INPUT}" OUTPUT_FILE "${OUTPUT}.tmp" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.tmp")
  message(FATAL_ERROR "gzip ${INPUT}: ${status}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
