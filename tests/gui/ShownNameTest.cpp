// How weapon names are shown on Linux: valid UTF-8 as UTF-8, anything else in
// the locale's character set, or in code page 932 where the locale is UTF-8
// (decoded by the program itself). Qt's decoders and the C library's iconv
// must show well-formed names of the locale's character set alike, since
// either may be the one that decodes, depending on how Qt was built.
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
    void validUtf8ShowsAsUtf8AndAnythingElseInCodePage932_data() {
        // The tests run in a UTF-8 locale, which cannot hold such bytes.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ASCII") << QByteArray("Long Bow") << QStringLiteral("Long Bow");
        QTest::newRow("UTF-8") << QByteArray("\xE5\xBC\x93") << QStringLiteral("\u5F13");
        QTest::newRow("code page 932") << QByteArray("\x8B\x7C") << QStringLiteral("\u5F13");
        QTest::newRow("UTF-8 of three bytes")
            << QByteArray("\xE9\x95\xB7") << QStringLiteral("\u9577");
        QTest::newRow("not UTF-8: code page 932")
            << QByteArray("\xE9\x95\xB7\xE9\x95") << QStringLiteral("\u9ADF\uFF77\u9ADF");
        // Code page 932 as Windows decodes it, whatever the system's
        // converters: the bytes that it maps though its table names nothing
        // there, and U+FFFD for a lead byte without its trail byte.
        QTest::newRow("bytes that Windows maps")
            << QByteArray("\x80\xA0\xFD") << QStringLiteral("\u0080\uF8F0\uF8F1");
        QTest::newRow("lead byte at the end")
            << QByteArray("Bow\x8B") << QStringLiteral("Bow\uFFFD");
        QTest::newRow("lead byte before a blank")
            << QByteArray("\x8B\x20\x8B\x7C") << QStringLiteral("\uFFFD \u5F13");
    }

    void validUtf8ShowsAsUtf8AndAnythingElseInCodePage932() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(ShownName(View(bytes)), shown);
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
