# The exports of the bundled example as their users meet them: rate-inspect
# export writes every format with one fault description, read-rateA5a the
# tables, rate-inspect summary the per-window table and the totals; then the
# two real clients load them (exports_client_test.py: pandas and xarray;
# exchange_reader_test.py: an independent SRF and FSP reader) and compare.
#
#   cmake -DRATE_INSPECT=... -DCONVERTER=... -DEXAMPLE=rateA.dat -DFAULT=fault.toml
#         -DPYTHON=/usr/bin/python3 -DSCRIPTS=tests -DWORK_DIR=... [-DPLAIN=ON]
#         -P export_clients.cmake
#
# PLAIN also exports without the description, which the clients check too.

foreach(var RATE_INSPECT CONVERTER EXAMPLE FAULT PYTHON SCRIPTS WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "export_clients.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
# The converter reads rateA.dat where it runs.
file(COPY "${EXAMPLE}" DESTINATION "${WORK_DIR}")

# Runs a command in WORK_DIR; standard output goes to OUTPUT_FILE when given.
function(run)
  cmake_parse_arguments(RUN "" "OUTPUT_FILE" "COMMAND" ${ARGN})
  if(RUN_OUTPUT_FILE)
    set(output OUTPUT_FILE "${WORK_DIR}/${RUN_OUTPUT_FILE}")
  endif()
  execute_process(COMMAND ${RUN_COMMAND} WORKING_DIRECTORY "${WORK_DIR}" ${output}
                  RESULT_VARIABLE status)
  string(REPLACE ";" " " shown "${RUN_COMMAND}")
  message(STATUS "${shown}: ${status}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${shown}")
  endif()
endfunction()

run(COMMAND "${CONVERTER}")
set(with --fault "${FAULT}")
run(COMMAND "${RATE_INSPECT}" export --format csv ${with} -o model.csv)
run(COMMAND "${RATE_INSPECT}" export --format netcdf ${with} -o model.nc)
run(COMMAND "${RATE_INSPECT}" export --format srf ${with} -o model.srf)
run(COMMAND "${RATE_INSPECT}" export --format srf ${with} --one-component -o model-one.srf)
run(COMMAND "${RATE_INSPECT}" export --format srf ${with} --for instaseis -o model-strict.srf)
run(COMMAND "${RATE_INSPECT}" export --format srf ${with} --for seissol -o model-padded.srf)
run(COMMAND "${RATE_INSPECT}" export --format srf ${with} --for faultplane -o model-one-line.srf)
run(COMMAND "${RATE_INSPECT}" export --format fsp ${with} -o model.fsp)
run(COMMAND "${RATE_INSPECT}" summary ${with} --csv OUTPUT_FILE summary.csv)
run(COMMAND "${RATE_INSPECT}" summary ${with} OUTPUT_FILE summary.txt)

run(COMMAND "${PYTHON}" "${SCRIPTS}/exports_client_test.py" --tables rateA-out5.csv
            --csv model.csv --netcdf model.nc --summary summary.csv --summary-text summary.txt)
run(COMMAND "${PYTHON}" "${SCRIPTS}/exchange_reader_test.py" --srf model.srf
            --srf-one model-one.srf --srf-strict model-strict.srf --srf-padded model-padded.srf
            --srf-one-line model-one-line.srf --fsp model.fsp
            --netcdf model.nc --tables rateA-out5.csv --rate-file rateA.dat
            --summary-text summary.txt)

if(PLAIN)
  run(COMMAND "${RATE_INSPECT}" export --format csv -o plain.csv)
  run(COMMAND "${RATE_INSPECT}" export --format netcdf -o plain.nc)
  run(COMMAND "${RATE_INSPECT}" summary --csv OUTPUT_FILE plain-summary.csv)
  run(COMMAND "${RATE_INSPECT}" summary OUTPUT_FILE plain-summary.txt)
  run(COMMAND "${PYTHON}" "${SCRIPTS}/exports_client_test.py" --tables rateA-out5.csv
              --csv plain.csv --netcdf plain.nc --summary plain-summary.csv
              --summary-text plain-summary.txt)
endif()
