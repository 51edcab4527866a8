ferrolune_bench(json json)
