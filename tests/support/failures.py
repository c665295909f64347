"""The failures of a test or script that checks several things: each check
that fails is gathered and the test goes on, and all of them are said at the
end, not only the first.

    check(condition, message)   gathers message when condition is false
    fail(message)               ends now, with every failure so far and this
                                one, where nothing further can be checked
    end_on_failures()           ends with the failures, if there are any

A test that ends with failures gathered and not yet said still says them and
fails."""
import atexit
import os
import sys

# The failures so far, not yet said.
failures = []


def check(condition, message):
    """Gathers MESSAGE as a failure unless CONDITION holds."""
    if not condition:
        failures.append(message)


def _said():
    said = "FAIL: " + "\nFAIL: ".join(failures)
    failures.clear()
    return said


def fail(message):
    """Ends the test now with MESSAGE, after the failures gathered before it."""
    failures.append(message)
    sys.exit(_said())


def end_on_failures():
    """Ends the test with its failures, if there are any."""
    if failures:
        sys.exit(_said())


@atexit.register
def _unsaid_failures():
    if failures:
        print(_said(), file=sys.stderr, flush=True)
        os._exit(1)
