# Installs the build tree into a fresh prefix, builds the consumer project
# against it with find_package, and runs both installed programs and the
# consumer on the bundled example; then builds the .deb, unpacks it, and
# builds and runs the consumer against what the package holds.
#   -DBUILD_DIR= -DSOURCE_DIR= -DWORK_DIR= -DGENERATOR= -DCXX= -DCXX_FLAGS=
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# The consumer project built in `dir` against the library under `root`.
function(build_consumer dir root)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/package -B ${dir} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" -DCMAKE_PREFIX_PATH=${root})
  run(${CMAKE_COMMAND} --build ${dir})
endfunction()
build_consumer(${WORK_DIR}/consumer ${prefix})

file(GLOB example ${prefix}/share/doc/*/examples/rateA.dat)
if(NOT example)
  message(FATAL_ERROR "the example was not installed")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/run)
file(COPY ${example} DESTINATION ${WORK_DIR}/run)
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/run ${prefix}/bin/read-rateA5a)
file(SIZE ${WORK_DIR}/run/rateA-out5.csv size)
if(NOT size EQUAL 1009551)
  message(FATAL_ERROR "the installed converter wrote ${size} bytes")
endif()

# The library agrees with the converter: window 7 is block 7, whose slip row
# W12 is line 14 and rake row W12 line 37 of the block; L15 is field 16.
file(STRINGS ${WORK_DIR}/run/rateA-out5.csv lines)
math(EXPR slip_line "6 * 47 + 13")
math(EXPR rake_line "6 * 47 + 36")
list(GET lines ${slip_line} slip_row)
list(GET lines ${rake_line} rake_row)
string(REPLACE "," ";" slip_fields "${slip_row}")
string(REPLACE "," ";" rake_fields "${rake_row}")
list(GET slip_fields 15 slip)
list(GET rake_fields 15 rake)
run(${WORK_DIR}/consumer/consumer ${example})
if(NOT out STREQUAL "${slip},${rake}\n")
  message(FATAL_ERROR "consumer printed '${out}', the tables hold '${slip},${rake}'")
endif()
run(${CMAKE_COMMAND} -E chdir ${WORK_DIR}/run ${prefix}/bin/rate-inspect check)
if(NOT out MATCHES "946 subfaults, 13244 read steps")
  message(FATAL_ERROR "the installed rate-inspect said\n${out}")
endif()

# The same consumer against the unpacked .deb.
get_filename_component(cmake_bin ${CMAKE_COMMAND} DIRECTORY)
find_program(CPACK cpack HINTS ${cmake_bin} REQUIRED)
run(${CPACK} -G DEB -B ${WORK_DIR}/deb --config ${BUILD_DIR}/CPackConfig.cmake)
file(GLOB deb ${WORK_DIR}/deb/*.deb)
run(dpkg-deb -x ${deb} ${WORK_DIR}/unpacked)
build_consumer(${WORK_DIR}/deb-consumer ${WORK_DIR}/unpacked/usr)
run(${WORK_DIR}/deb-consumer/consumer ${example})
if(NOT out STREQUAL "${slip},${rake}\n")
  message(FATAL_ERROR "consumer from the .deb printed '${out}'")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
