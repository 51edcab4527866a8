if(TARGET ui)
  ferrolune_bench(ui ui)
endif()
