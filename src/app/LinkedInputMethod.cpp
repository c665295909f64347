/*
 * Collects the keys that the static plugins declare in their metadata and, in a static build,
 * checks QT_IM_MODULE against them, overwriting the variable only when InputMethodInstead returns
 * a replacement. In a shared build the request does nothing.
 */
#include "LinkedInputMethod.h"

#include "InputMethodChoice.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QString>
#include <QtGlobal>

namespace {

#ifdef QT_STATIC
// What the program asks for in place of the module named, said at the info
// level.
Q_LOGGING_CATEGORY(inputMethodLog, "sovrell.input.method", QtWarningMsg)
#endif

// The interface that Qt's input method modules declare
// (QPlatformInputContextFactoryInterface_iid, a private header's).
constexpr char kInputContextInterface[] =
    "org.qt-project.Qt.QPlatformInputContextFactoryInterface.5.1";

} // namespace

std::vector<std::string> LinkedInputMethods() {
    std::vector<std::string> keys;
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        const QJsonObject metaData = plugin.metaData();
        // Static plugins of every kind come in one list, so the interface identifier picks out the
        // input method ones; a plugin without an IID compares as empty and is skipped.
        if (metaData.value(QStringLiteral("IID")).toString() !=
            QLatin1String(kInputContextInterface)) {
            continue;
        }
        // A missing MetaData object or Keys array reads as empty, so such a plugin adds no keys.
        const QJsonArray pluginKeys = metaData.value(QStringLiteral("MetaData"))
                                          .toObject()
                                          .value(QStringLiteral("Keys"))
                                          .toArray();
        for (const QJsonValue& key : pluginKeys) {
            keys.push_back(key.toString().toStdString());
        }
    }
    return keys;
}

void AskForLinkedInputMethod() {
#ifdef QT_STATIC
    const QByteArray asked = qgetenv("QT_IM_MODULE");
    const auto instead = sovrell::InputMethodInstead(asked.toStdString(), LinkedInputMethods());
    if (!instead) {
        return;
    }
    // Hidden by default, since the category starts at the warning level; logging rules can enable
    // it.
    qCInfo(inputMethodLog, "QT_IM_MODULE names %s, which this program does not carry: %s instead",
           asked.constData(), instead->c_str());
    qputenv("QT_IM_MODULE", QByteArray::fromStdString(*instead));
#endif
}
