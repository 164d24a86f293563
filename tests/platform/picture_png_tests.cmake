# The painted picture as PNG, on both platforms: the Windows build's test
# program runs under Wine (tests/windows/run-under-wine.sh).
add_executable(picture_png_test ${CMAKE_CURRENT_LIST_DIR}/picture_png_test.cpp)
target_link_libraries(picture_png_test PRIVATE picture_png GTest::gtest_main)
gtest_discover_tests(picture_png_test)
