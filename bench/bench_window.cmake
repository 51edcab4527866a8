# The import through the window's run path against the command line (needs the window layer).
if(TARGET ui)
  ferrolune_bench(window ui)
  add_dependencies(bench_window ferrolune)
  target_compile_definitions(bench_window PRIVATE FERROLUNE_EXE="$<TARGET_FILE:ferrolune>"
                                                  FERROLUNE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
