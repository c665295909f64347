"""What the tests, the scripts and the benchmarks share: the X display and Wine, the shared facts, the release roots."""
