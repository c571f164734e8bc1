# The sanitized build's tests: every test of this folder runs with the same
# sanitizer settings, and the programs a test starts inherit them. A report
# ends its process with a failing status (an undefined-behaviour finding at
# once, a leak at exit), which fails the test, or the test that checks how the
# program it started ended. Reports go to the process's standard error: GCC's
# UndefinedBehaviorSanitizer, linked beside AddressSanitizer, does not follow
# log_path.
get_property(pruebas DIRECTORY PROPERTY TESTS)
set_property(TEST ${pruebas} APPEND PROPERTY ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1")
