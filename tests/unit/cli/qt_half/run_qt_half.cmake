# No Qt among the libraries the command loads at start.
execute_process(COMMAND readelf -d ${CLI} OUTPUT_VARIABLE dyn RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${CLI}")
endif()
if(dyn MATCHES "libQt")
  message(FATAL_ERROR "huebench-cli links Qt:\n${dyn}")
endif()

# With the module: an XPM file opens and a text mark is drawn.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CLI} convert ${XPM} ${WORK}/out.png --text 0,0,A
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/out.png)
  message(FATAL_ERROR "convert with the module failed (${rc}): ${err}")
endif()

# A copy of the command without the module beside it: plain work still runs, the Qt half's
# work fails with its reason.
get_filename_component(name ${CLI} NAME)
file(MAKE_DIRECTORY ${WORK}/alone/bin)
file(COPY ${CLI} DESTINATION ${WORK}/alone/bin)
set(alone ${WORK}/alone/bin/${name})
execute_process(COMMAND ${alone} convert ${WORK}/out.png ${WORK}/plain.bmp RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a plain convert needs the module (${rc}): ${err}")
endif()
execute_process(COMMAND ${alone} convert ${WORK}/out.png ${WORK}/text.png --text 0,0,A
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "cannot draw letters: .*huebench-cli-qt.so" OR EXISTS ${WORK}/text.png)
  message(FATAL_ERROR "text without the module: status ${rc}, stderr: ${err}")
endif()
execute_process(COMMAND ${alone} convert ${XPM} ${WORK}/xpm.png RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "Cannot open image" OR EXISTS ${WORK}/xpm.png)
  message(FATAL_ERROR "XPM without the module: status ${rc}, stderr: ${err}")
endif()
