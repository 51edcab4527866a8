# The Target page needs the window layer.
if(TARGET ui)
  ferrolune_bench(target ui)
endif()
