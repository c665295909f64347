"""The project's scripts; its Python ones run as modules from the clone's root (python3 -m scripts.NAME)."""
