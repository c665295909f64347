/*
 * Chooses one decoder for the whole name: a single invalid UTF-8 sequence sends all of it to the
 * code page.
 */
#include "ShownName.h"

#include "NameEncoding.h"
#include "SystemCodePage.h"

QString ShownName(std::string_view bytes) {
    if (sovrell::IsValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    return FromSystemCodePage(bytes);
}
