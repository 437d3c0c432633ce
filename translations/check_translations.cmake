# Fails when a text of the sources is not translated: lupdate brings copies of the .ts files up to
# date with the sources (a text it did not know is added unfinished), then qz_ts_table counts what is
# unfinished, empty, short of plural forms or with other %-arguments than its source.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(failed FALSE)
foreach(language ru en)
  file(COPY ${TS_DIR}/qz_${language}.ts DESTINATION ${WORK})
  set(extra)
  if(language STREQUAL "en")
    set(extra -pluralonly)
  endif()
  execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${extra} ${SOURCES} -ts ${WORK}/qz_${language}.ts
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on qz_${language}.ts")
  endif()
  execute_process(COMMAND ${TS_TABLE} check ${WORK}/qz_${language}.ts RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "texts without translation; translate them in translations/qz_*.ts "
                      "(cmake --build build --target update_translations adds the new ones)")
endif()
