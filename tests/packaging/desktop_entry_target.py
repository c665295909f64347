"""Checks that a desktop entry starts the program of a release folder, in that
folder: its Exec and Path keys, unescaped as the desktop entry rules say,
give FOLDER/kesp and FOLDER. Says what differs and fails otherwise.

Usage: python3 tests/packaging/desktop_entry_target.py ENTRY FOLDER
"""
import sys


def read_keys(entry):
    """{key: value} of the entry's lines, as written."""
    keys = {}
    with open(entry, encoding="utf-8", newline="\n") as lines:
        for line in lines:
            key, _, value = line.rstrip("\n").partition("=")
            keys[key] = value
    return keys


def unescape_string(value):
    """The escapes of a string value: \\s \\n \\t \\r and \\\\."""
    escapes = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    out, i = "", 0
    while i < len(value):
        if value[i] == "\\":
            if value[i + 1 : i + 2] not in escapes:
                sys.exit(f"bad string escape at {i} in {value!r}")
            out += escapes[value[i + 1]]
            i += 2
        else:
            out += value[i]
            i += 1
    return out


def unquote_exec_argument(value):
    """One argument of the Exec key, in double quotes: \\" \\` \\$ \\\\ and %%."""
    if len(value) < 2 or value[0] != '"' or value[-1] != '"':
        sys.exit(f"the Exec argument is not in double quotes: {value!r}")
    inner, out, i = value[1:-1], "", 0
    while i < len(inner):
        char = inner[i]
        if char == "\\":
            if inner[i + 1 : i + 2] not in ('"', "`", "$", "\\"):
                sys.exit(f"bad escape in the Exec argument {value!r}")
            out += inner[i + 1]
            i += 2
        elif char in '"`$':
            sys.exit(f"unescaped {char} in the Exec argument {value!r}")
        elif char == "%":
            if inner[i + 1 : i + 2] != "%":
                sys.exit(f"a field code in the Exec argument {value!r}")
            out += "%"
            i += 2
        else:
            out += char
            i += 1
    return out


def main():
    entry, folder = sys.argv[1], sys.argv[2]
    keys = read_keys(entry)
    exec_value = unescape_string(keys["Exec"])
    if "%" in folder:
        # A program path with a percent sign is handed to env (see the script).
        if not exec_value.startswith("env "):
            sys.exit(f"the Exec key {exec_value!r} does not start with env")
        exec_value = exec_value[len("env ") :]
    program = unquote_exec_argument(exec_value)
    path = unescape_string(keys["Path"])
    if program != folder + "/kesp" or path != folder:
        sys.exit(f"Exec names {program!r} and Path {path!r}; the folder is {folder!r}")


if __name__ == "__main__":
    main()
