/*
 * Decodes the system's byte strings into QString, the title by the same route as paths.
 */
#include "SystemText.h"

#include "DString.h"
#include "PlatformFile.h"

QString ShownApplicationTitle() {
    return FromSystemText(sovrell::ApplicationTitle(sovrell::RunningProgramPath()));
}

QString FromSystemText(const std::string& text) {
#ifdef _WIN32
    // Paths and system messages are UTF-8 there.
    return QString::fromStdString(text);
#else
    // Bytes here follow the locale's encoding; the explicit size keeps embedded zeros.
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
#endif
}
