# The package installed into a clean Debian 12 root and removed again. Minutes long and needs
# root and Debian's mirror: it runs when JURNAL_PACKAGE_TEST=1 (scripts/test sets it) and is
# skipped (exit 77) otherwise.
if(TARGET jurnal AND TARGET jurnal-cli AND NOT JURNAL_SANITIZE)
  add_test(NAME package_clean_install COMMAND ${CMAKE_CURRENT_LIST_DIR}/clean_install.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package_clean_install PROPERTIES TIMEOUT 2400 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endif()
