"""The project's tests, and the Python helpers that they, the scripts and the benchmarks share."""
