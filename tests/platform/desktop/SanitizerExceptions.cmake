# Read by ctest after the discovered tests (see CMakeLists.txt).
set_tests_properties(RendererTest.DaySkyIsBlueAboveAndPaleAtTheHorizonNightIsDark PROPERTIES
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
