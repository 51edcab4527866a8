ferrolune_bench(sqlite sqlite)
