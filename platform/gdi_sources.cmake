# GDI over Cairo: device contexts, drawing objects, paths, text, fonts, journal.
list(APPEND PLATFORM_GDI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/gdi_device_context.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_clipping.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_path_figures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_grid_strokes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_soft_strokes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_journal.cpp
)
