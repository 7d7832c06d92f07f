# The office tests run against a private CUPS daemon with the PDF queue TallyleafPDF, started once
# before the first of them and stopped after the last. They take turns (RESOURCE_LOCK office);
# other tests run beside them.
set(TALLYLEAF_PRIVATE_CUPS_DIR ${CMAKE_CURRENT_BINARY_DIR}/private-cups)

target_sources(tallyleaf_office_tests PRIVATE
  cups_queue_office_test.cpp
  report_outputs_office_test.cpp
)

add_test(NAME private_cups_start
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/private-cups.sh start ${TALLYLEAF_PRIVATE_CUPS_DIR})
set_tests_properties(private_cups_start PROPERTIES
  FIXTURES_SETUP private_cups LABELS office TIMEOUT 60)
add_test(NAME private_cups_stop
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/private-cups.sh stop ${TALLYLEAF_PRIVATE_CUPS_DIR})
set_tests_properties(private_cups_stop PROPERTIES
  FIXTURES_CLEANUP private_cups LABELS office TIMEOUT 60)

gtest_discover_tests(tallyleaf_office_tests DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS office FIXTURES_REQUIRED private_cups RESOURCE_LOCK office)

# gtest_discover_tests passes each item of a list value as an argument of its own, so that
# ENVIRONMENT "A=1;B=2" would keep only A. The discovered tests get their environment from a file
# that CTest reads after the list of them.
set(office_environment
  QT_QPA_PLATFORM=offscreen
  CUPS_SERVER=${TALLYLEAF_PRIVATE_CUPS_DIR}/cups.sock
  TALLYLEAF_TEST_PDF_DIR=${TALLYLEAF_PRIVATE_CUPS_DIR}/pdf
  TALLYLEAF_TEST_PRINTER=TallyleafPDF
)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/office_tests_environment.cmake
  "if(tallyleaf_office_tests_TESTS)\n"
  "  set_tests_properties(\${tallyleaf_office_tests_TESTS}\n"
  "    PROPERTIES ENVIRONMENT [==[${office_environment}]==])\n"
  "endif()\n")
set_property(DIRECTORY APPEND PROPERTY
  TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/office_tests_environment.cmake)
