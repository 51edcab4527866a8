ferrolune_bench(engine engine)
