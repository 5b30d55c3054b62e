# Read by cpack for each generator: only the zip unpacks into a folder of
# its own; the installer has its own folder already.
if(CPACK_GENERATOR MATCHES "NSIS")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
