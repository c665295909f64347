"""Tests of the project's own tools: the facts that its three readers share."""
