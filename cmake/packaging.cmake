# Installation and packaging: both programs, the conversion library with its
# headers, a package config for find_package(rate_conversion), and a .deb.
include(CMakePackageConfigHelpers)

set(rate_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/rate_conversion)

set_target_properties(rate_core PROPERTIES EXPORT_NAME core)
set_target_properties(rate_runtime PROPERTIES EXPORT_NAME runtime)
set_target_properties(rate_conversion PROPERTIES EXPORT_NAME conversion)
install(TARGETS read-rateA5a rate-inspect RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS rate-inspect-figures rate-inspect-map rate-inspect-netcdf
  LIBRARY DESTINATION ${RATE_INSPECT_MODULE_INSTALL_DIR})
install(TARGETS rate_core rate_runtime rate_conversion EXPORT rate_conversion_targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# What a consumer includes as <rate/...>; the units' other headers stay private.
set(rate_public_headers
  byte_sink.hpp
  byte_source.hpp
  fields.hpp
  grid.hpp
  line_sink.hpp
  rate_file_load.hpp
  rate_file_reader.hpp
  read_failure.hpp
  read_observer.hpp
  replaced_file.hpp
  scratch_file.hpp
  shared_module.hpp
  slip_rake.hpp
  table_writer.hpp
  whole_file.hpp
)
list(TRANSFORM rate_public_headers PREPEND ${PROJECT_SOURCE_DIR}/include/rate/)
install(FILES ${rate_public_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/rate)
install(EXPORT rate_conversion_targets NAMESPACE rate:: DESTINATION ${rate_config_dir}
  FILE rate_conversionTargets.cmake)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/rate_conversionConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/rate_conversionConfig.cmake INSTALL_DESTINATION ${rate_config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/rate_conversionConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rate_conversionConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/rate_conversionConfigVersion.cmake DESTINATION ${rate_config_dir})

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/examples/rateA.dat ${PROJECT_SOURCE_DIR}/examples/fault.toml
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

set(CPACK_PACKAGE_NAME rate-conversion)
set(CPACK_PACKAGE_VENDOR "read-rateA5a developers")
set(CPACK_PACKAGE_CONTACT "read-rateA5a developers <rate-conversion@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "time-window slip and rake tables from a kinematic rate file, and a companion to inspect it")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Data the libraries do not name: map's coastlines and the pictures' font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gmt-gshhg-low | gmt-gshhg-high, fonts-dejavu-core")
include(CPack)
