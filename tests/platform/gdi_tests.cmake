# GDI over Cairo, drawn into image DCs and checked by pixel and by journal.
add_executable(platform_gdi_tests
  ${CMAKE_CURRENT_LIST_DIR}/gdi_drawing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_objects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_journal_test.cpp
)
target_link_libraries(platform_gdi_tests PRIVATE platform GTest::gtest_main)
gtest_discover_tests(platform_gdi_tests)
