# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) on the files it is about to pack, for each
# package: every file and folder takes the time SOURCE_DATE_EPOCH names (the last commit's,
# from scripts/package.sh), so that the archives hold no build time. The .deb's own entries
# follow SOURCE_DATE_EPOCH already; the portable archive takes its times from these files.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR NOT CPACK_TEMPORARY_INSTALL_DIRECTORY)
  return()
endif()
execute_process(
  COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
  RESULT_VARIABLE touched)
if(NOT touched EQUAL 0)
  message(FATAL_ERROR "could not set the packaged files' times to SOURCE_DATE_EPOCH")
endif()
