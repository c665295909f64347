// How weapon names are shown on Linux: valid UTF-8 as UTF-8, anything else in
// the locale's character set, or in code page 932 where the locale is UTF-8.
// Qt's decoders and the C library's iconv must show well-formed names alike,
// since either may be the one that decodes, depending on how Qt was built.
#include "ShownName.h"
#include "CodePageDecoder.h"

#include <QTest>

namespace {

std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

class ShownNameTest : public QObject {
    Q_OBJECT

  private slots:
    void validUtf8ShowsAsUtf8AndAnythingElseInCodePage932() {
        // The tests run in a UTF-8 locale, which cannot hold such bytes.
        const std::pair<const char*, QString> cases[] = {
            {"Long Bow", QStringLiteral("Long Bow")},
            {"\xE5\xBC\x93", QStringLiteral("\u5F13")},
            {"\x8B\x7C", QStringLiteral("\u5F13")},
            {"\xE9\x95\xB7", QStringLiteral("\u9577")},                     // UTF-8
            {"\xE9\x95\xB7\xE9\x95", QStringLiteral("\u9ADF\uFF77\u9ADF")}, // not: code page 932
        };
        for (const auto& [bytes, shown] : cases) {
            QCOMPARE(ShownName(bytes), shown);
        }
    }

    void qtAndIconvDecodeAlike_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Shift-JIS")
            << QByteArray("\x92\xB7\x8B\x7C") << "CP932" << QStringLiteral("\u9577\u5F13");
        QTest::newRow("Shift-JIS half-width kana, trail byte 0x5C")
            << QByteArray("\xB8\xDB\xBD\xCE\xDE\xB3\x95\x5C") << "CP932"
            << QStringLiteral("\uFF78\uFF9B\uFF7D\uFF8E\uFF9E\uFF73\u8868");
        QTest::newRow("Latin-1") << QByteArray("Arc \xE9l\xE9gant") << "ISO-8859-1"
                                 << QStringLiteral("Arc \u00E9l\u00E9gant");
        QTest::newRow("Latin-1 as code page 932")
            << QByteArray("Arc \xE9l\xE9gant") << "CP932" << QStringLiteral("Arc \u99D8\u99AEant");
        QTest::newRow("EUC-JP") << QByteArray("\xC4\xB9\xB5\xDD") << "EUC-JP"
                                << QStringLiteral("\u9577\u5F13");
        QTest::newRow("Cyrillic") << QByteArray("\xEB\xF3\xEA") << "CP1251"
                                  << QStringLiteral("\u043B\u0443\u043A");
    }

    void qtAndIconvDecodeAlike() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, encoding);
        QFETCH(QString, shown);
        for (const auto means :
             {CodePageDecoder::Means::QtWhereKnown, CodePageDecoder::Means::Iconv}) {
            CodePageDecoder decoder(encoding.toStdString(), means);
            // Twice: each text is decoded on its own.
            QCOMPARE(decoder.Decode(View(bytes)), shown);
            QCOMPARE(decoder.Decode(View(bytes)), shown);
        }
    }

    // A sequence cut short at the end of one name must not swallow the start
    // of the next one.
    void aNameCutShortLeavesTheNextNameWhole() {
        for (const auto means :
             {CodePageDecoder::Means::QtWhereKnown, CodePageDecoder::Means::Iconv}) {
            CodePageDecoder decoder("CP932", means);
            QVERIFY(decoder.Decode("Bow\x8B").startsWith(QStringLiteral("Bow")));
            QCOMPARE(decoder.Decode("A\x8B\x7C"), QStringLiteral("A\u5F13"));
        }
        CodePageDecoder iconv("CP932", CodePageDecoder::Means::Iconv);
        QCOMPARE(iconv.Decode("Bow\x8B"), QStringLiteral("Bow\uFFFD"));
    }

    void anEncodingNobodyKnowsShowsOnlyTheAsciiBytes() {
        CodePageDecoder decoder("NO-SUCH-ENCODING");
        QCOMPARE(decoder.Decode("Bow \xE9\xE9"), QStringLiteral("Bow \uFFFD\uFFFD"));
    }
};

QTEST_GUILESS_MAIN(ShownNameTest)
#include "ShownNameTest.moc"
