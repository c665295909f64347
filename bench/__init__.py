"""Benchmarks and start-up measurements."""
