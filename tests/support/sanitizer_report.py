"""What a program built with the sanitizers (the asan preset) says when they
find a fault: a report on its standard error, and an exit status of their
own (LeakSanitizer's 23, for one). A test that starts such a program gives
the report as the cause of its failure, not what the program then failed to
do."""
import re
import sys

from tests.support.failures import fail

# The line that begins, or sums up, a report of AddressSanitizer,
# LeakSanitizer or UndefinedBehaviorSanitizer.
_REPORT = re.compile(r"^(==\d+==ERROR: \w+Sanitizer: .*|.*: runtime error: .*"
                     r"|SUMMARY: \w+Sanitizer: .*)$", re.MULTILINE)


def first_report(text):
    """The first line of the sanitizers' report in the text a program wrote
    on its standard error, or None when they reported nothing."""
    match = _REPORT.search(text)
    return match.group(0) if match else None


def end_program(program, errors, name):
    """Ends PROGRAM (a subprocess.Popen) where it still runs, passes on what it
    wrote on its standard error (the temporary file ERRORS, which is closed),
    and fails the test where that holds a sanitizer's report, naming the
    program NAME."""
    if program.poll() is None:
        program.kill()
        program.wait()
    errors.seek(0)
    text = errors.read().decode(errors="replace")
    errors.close()
    sys.stderr.write(text)
    report = first_report(text)
    if report:
        fail("the sanitizers found a fault in %s (its report above): %s" % (name, report))
