# GDI over Cairo, drawn into image DCs and checked by pixel and by journal.
add_executable(platform_gdi_tests
  ${CMAKE_CURRENT_LIST_DIR}/gdi_drawing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_pixel_grid_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_soft_strokes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_objects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_journal_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_clipping_test.cpp
)
target_link_libraries(platform_gdi_tests PRIVATE platform GTest::gtest_main)
gtest_discover_tests(platform_gdi_tests)

# The bundled network's picture as the main window paints it, at the sizes a
# window is shown at.
add_executable(platform_picture_tests ${CMAKE_CURRENT_LIST_DIR}/bundled_picture_test.cpp)
target_link_libraries(platform_picture_tests PRIVATE display run_sequence app_test_support platform GTest::gtest_main)
target_compile_definitions(platform_picture_tests PRIVATE NODVAREL_EXAMPLE_FILE="${PROJECT_SOURCE_DIR}/examples/network.txt")
gtest_discover_tests(platform_picture_tests)
