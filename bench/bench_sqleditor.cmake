# The SQL editor's grid needs the window layer.
if(TARGET ui)
  ferrolune_bench(sqleditor ui)
endif()
