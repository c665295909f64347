"""Sessions on a real X display, as a person uses the program."""
