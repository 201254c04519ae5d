# The NetCDF export as CF tools meet it, one tool a run: ncdump lists the
# attributes they rely on, GMT takes the range of final_slip from its
# actual_range and draws it, cdo finds the curvilinear grid of latitude and
# longitude and the values.
#
#   cmake -DTOOL=gmt|ncdump|cdo -DPROGRAM=/usr/bin/gmt -DRATE_INSPECT=... -DEXAMPLE=rateA.dat
#         -DFAULT=fault.toml -DWORK_DIR=... -P netcdf_clients.cmake
#
# PROGRAM empty (not installed): skipped, with the reason, on a developer's
# machine; a failure where CI is set, since CI installs them all.

foreach(var TOOL RATE_INSPECT EXAMPLE FAULT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "netcdf_clients.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT PROGRAM)
  if(DEFINED ENV{CI})
    message(FATAL_ERROR "${TOOL} is not installed; CI installs it (.ci/run)")
  endif()
  message(STATUS "SKIPPED: ${TOOL} is not installed (tools/setup installs it)")
  return()
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# Runs a command in WORK_DIR; its standard output and error in `out`.
function(run out)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE text ERROR_VARIABLE text)
  string(REPLACE ";" " " shown "${ARGN}")
  message(STATUS "${shown}: ${status}\n${text}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${shown}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${TOOL}: ${what}: no match for '${pattern}'")
  endif()
endfunction()

run(ignored "${RATE_INSPECT}" export "${EXAMPLE}" --format netcdf --fault "${FAULT}" -o model.nc)
# The example's true range of final slip: 0 to 4.2004 m (rate-inspect check).
set(peak "4\\.2003993")
if(TOOL STREQUAL "ncdump")
  run(header "${PROGRAM}" -h model.nc)
  expect("${header}" "final_slip:actual_range = 0\\., ${peak}" "final_slip's range")
  expect("${header}" "slip:coordinates = \"time latitude longitude depth\"" "slip's coordinates")
  expect("${header}" "final_slip:coordinates = \"latitude longitude depth\"" "final_slip's")
  expect("${header}" "moment_rate:coordinates = \"time\"" "moment_rate's coordinates")
  expect("${header}" "time:standard_name = \"time\"" "time's standard name")
elseif(TOOL STREQUAL "gmt")
  run(info "${PROGRAM}" grdinfo "model.nc?final_slip")
  expect("${info}" "v_min: 0 v_max: ${peak}" "grdinfo's range")
  expect("${info}" "x_min: 1 x_max: 43" "grdinfo's columns")
  expect("${info}" "y_min: 1 y_max: 22" "grdinfo's rows")
  # GMT_END_SHOW: a one-liner would open the picture in a viewer.
  run(ignored "${CMAKE_COMMAND}" -E env GMT_END_SHOW=off "${PROGRAM}" grdimage
      "model.nc?final_slip" -JX10c/5c -Cviridis -png final-slip)
  file(SIZE "${WORK_DIR}/final-slip.png" bytes)
  if(bytes LESS 1000)
    message(FATAL_ERROR "gmt grdimage: final-slip.png holds ${bytes} bytes")
  endif()
elseif(TOOL STREQUAL "cdo")
  run(grids "${PROGRAM}" -s sinfon model.nc)
  expect("${grids}" "curvilinear +: points=946 \\(43x22\\)" "the grid of latitude and longitude")
  expect("${grids}" "latitude : 37\\.81[0-9]* to 38\\.58[0-9]* degrees_north" "latitudes")
  expect("${grids}" "47 +1 +946 +1 +F64 +: slip" "slip's 47 windows")
  run(values "${PROGRAM}" -s infon -selname,final_slip model.nc)
  expect("${values}" "946 +0 : +0\\.0000 +0\\.90533 +4\\.2004 : final_slip" "final_slip's values")
else()
  message(FATAL_ERROR "netcdf_clients.cmake: no such tool ${TOOL}")
endif()
