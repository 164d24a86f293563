# The window half of the platform layer: messages and icons without a
# display (GoogleTest), and the demo program on the X server that `make test`
# runs the tests under, driven by xprobe.
add_executable(platform_window_tests window_messages_test.cpp window_input_test.cpp window_icon_test.cpp window_x11_test.cpp)
target_link_libraries(platform_window_tests PRIVATE GTest::gtest_main platform)
platform_embed_icon(platform_window_tests 101 demo/demo.ico)
# The pointer is one for the whole X server: tests that move it take turns.
gtest_discover_tests(platform_window_tests PROPERTIES RESOURCE_LOCK x_pointer)

add_executable(win32_demo demo/win32_demo.cpp)
target_link_libraries(win32_demo PRIVATE platform)
platform_embed_icon(win32_demo 101 demo/demo.ico)

add_test(NAME platform_window_demo
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo/window_demo_test.sh $<TARGET_FILE:win32_demo> $<TARGET_FILE:xprobe>)
set_tests_properties(platform_window_demo PROPERTIES TIMEOUT 120)
