# The key-mapping keyboard backend and the log book on a private headless weston (skipped,
# exit 77, when weston or Qt's Wayland platform is not installed).
if(TARGET tests_entry AND TARGET jurnal)
  add_test(NAME tests_entry_wayland
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/run_wayland_test.sh $<TARGET_FILE:tests_entry> $<TARGET_FILE:jurnal>)
  set_tests_properties(tests_entry_wayland PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 ENVIRONMENT "LC_ALL=C.UTF-8;ASAN_OPTIONS=detect_leaks=0")
endif()
