# USER32 over X11: window classes, windows, the message queue, painting,
# the message box, resources, and the entry point.
list(APPEND PLATFORM_WINDOW_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/window_class.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_lifetime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/warm_up.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_x11.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_pointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_offscreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_default.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resources.cpp
)

include(${CMAKE_CURRENT_LIST_DIR}/embed_resources.cmake)

# main (which calls WinMain) in a library of its own, linked after the
# platform library: a program without a main of its own gets it, one with
# its own main (tests, gtest_main) does not.
function(platform_attach_entry)
  add_library(platform_entry STATIC ${CMAKE_CURRENT_LIST_DIR}/entry_main.cpp)
  target_include_directories(platform_entry PUBLIC ${PROJECT_SOURCE_DIR})
  # main tells the layer's warm-up (warm_up.h) that windows will come.
  target_link_libraries(platform_entry PRIVATE platform)
  target_link_libraries(platform INTERFACE platform_entry)
  # The C++ runtime linked in: loading and relocating libstdc++.so takes some
  # two milliseconds of every start, before main. Not with the sanitizers,
  # which bring their own runtime.
  if(NOT NODVAREL_SANITIZE AND NOT NODVAREL_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(platform INTERFACE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
cmake_language(DEFER CALL platform_attach_entry)
