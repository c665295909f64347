"""What a release's guide must say of the static Qt inside its program: the
Qt's version, and the Debian source it was built from with each fix of
Debian's made in it, as the Qt's folder lists them (sovrell-qt-source.txt,
written by scripts/qt-cache.sh), or, for a Qt whose folder lists no source,
that it has none of Debian's fixes."""
import os
import re

from tests.support.failures import check


def read_qt_source(qt_folder):
    """The Debian source version and the fixes that the Qt in QT_FOLDER was
    built with: (version, [CVE...]), or None where its folder does not say."""
    path = os.path.join(qt_folder, "sovrell-qt-source.txt")
    if not os.path.exists(path):
        return None
    version, fixes = None, []
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            words = line.split()
            if words[:2] == ["source", "qt6-base"] and len(words) == 4:
                version = words[2]
            elif len(words) == 2 and words[0] == "fix" and re.fullmatch(r"CVE-\d+-\d+", words[1]):
                fixes.append(words[1])
    check(version is not None, "%s names no source" % path)
    return version, fixes


def check_qt_notice(guide, qt_folder, qt_version, fixes_required):
    """Checks the guide's words (bytes) against the Qt in QT_FOLDER; where
    FIXES_REQUIRED, that Qt must carry at least one of Debian's fixes."""
    one_line = " ".join(guide.decode("utf-8").split())
    source = read_qt_source(qt_folder)
    expected = ["has Qt %s linked in" % qt_version, "GNU Lesser General Public License"]
    if source is None:
        check(not fixes_required, "the Qt in %s does not list the source and fixes it was built"
              " with (sovrell-qt-source.txt)" % qt_folder)
        expected.append("without Debian's fixes")
    else:
        version, fixes = source
        check(fixes or not fixes_required, "the Qt in %s carries none of Debian's fixes" % qt_folder)
        expected.append("Debian's qt6-base %s source" % version)
        expected += fixes
    for text in expected:
        check(text in one_line, "README.txt does not say %r" % text)
