// The reader of ASN.1 encodings that the certificate wizard reads a PFX
// file's parts and key derivations with: DER and the BER forms of lengths,
// read whole; encodings cut short, lengths past what is there or past the
// element that holds them, and contents of indefinite length without their
// end, refused. Each encoding lies at the very end of readable memory, a
// page no program may read after it, so that a read past its last byte ends
// the program.

#include "derreader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

using veltrano::gui::DerElement;
using veltrano::gui::DerReader;

namespace {

// Bytes that end where a page that cannot be read begins.
class GuardedBytes
{
public:
    explicit GuardedBytes(const QByteArray& bytes)
    {
        const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        m_pages = (std::size_t(bytes.size()) + page - 1) / page + 1;
        void* mapped = ::mmap(nullptr, m_pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            qFatal("cannot map a page");
        m_mapped = static_cast<unsigned char*>(mapped);
        unsigned char* guard = m_mapped + (m_pages - 1) * page;
        if (::mprotect(guard, page, PROT_NONE) != 0)
            qFatal("cannot guard a page");
        m_data = guard - bytes.size();
        if (!bytes.isEmpty())
            std::memcpy(m_data, bytes.constData(), std::size_t(bytes.size()));
        m_size = std::size_t(bytes.size());
        m_pageSize = page;
    }
    ~GuardedBytes() { ::munmap(m_mapped, m_pages * m_pageSize); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    unsigned char* m_mapped = nullptr;
    unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pages = 0;
    std::size_t m_pageSize = 0;
};

// Every element the reader gives, those within constructed ones too:
// "U16{U2=01}" for a SEQUENCE holding the INTEGER 1 (class U, A, C or P and
// tag number; a primitive element's contents in hexadecimal), "!" where a
// reader failed.
QString walk(DerReader reader)
{
    QStringList elements;
    DerElement element;
    while (reader.next(element)) {
        const char* classes = "UACP";
        QString text = QLatin1Char(classes[element.tagClass >> 6]) + QString::number(element.tagNumber);
        if (element.constructed)
            text += QLatin1Char('{') + walk(DerReader::within(element)) + QLatin1Char('}');
        else
            text += QLatin1Char('=')
                    + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(element.contents),
                                                     int(element.contentsSize))
                                              .toHex());
        elements << text;
    }
    if (reader.failed())
        elements << QStringLiteral("!");
    return elements.join(QLatin1Char(' '));
}

} // namespace

class DerReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void read_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("read");

        QTest::newRow("nothing") << QByteArray() << QString();
        QTest::newRow("a SEQUENCE of an INTEGER and an empty OCTET STRING")
            << QByteArray::fromHex("3005020101" "0400") << "U16{U2=01 U4=}";
        QTest::newRow("lengths in more octets than needed")
            << QByteArray::fromHex("30820007" "02840000000101") << "U16{U2=01}";
        QTest::newRow("a length in four octets, two of them leading zeros")
            << QByteArray::fromHex("308400000003" "020101") << "U16{U2=01}";
        QTest::newRow("indefinite lengths, nested")
            << QByteArray::fromHex("3080" "3080" "020101" "0000" "0400" "0000" "0500")
            << "U16{U16{U2=01} U4=} U5=";
        QTest::newRow("an element of indefinite length holding end-of-contents octets in an OCTET STRING")
            << QByteArray::fromHex("3080" "04020000" "0000") << "U16{U4=0000}";
        QTest::newRow("a tag number of two octets") << QByteArray::fromHex("9f8100" "01ab") << "C128=ab";
        QTest::newRow("a tag number of five octets")
            << QByteArray::fromHex("bf8fffffff7f" "00") << "C4294967295{}";

        // Refused: cut short, or claiming more than there is.
        QTest::newRow("an identifier alone") << QByteArray::fromHex("30") << "!";
        QTest::newRow("a tag number cut short") << QByteArray::fromHex("9f81") << "!";
        QTest::newRow("a tag number past 32 bits") << QByteArray::fromHex("9f9080808000" "00") << "!";
        QTest::newRow("contents cut short") << QByteArray::fromHex("3005020101") << "!";
        QTest::newRow("length octets cut short") << QByteArray::fromHex("308200") << "!";
        QTest::newRow("a length of 2^31 - 1") << QByteArray::fromHex("30847fffffff" "00") << "!";
        QTest::newRow("a length of 2^64 - 1") << QByteArray::fromHex("3088ffffffffffffffff" "00") << "!";
        QTest::newRow("a length of nine octets") << QByteArray::fromHex("3089010000000000000000" "00") << "!";
        QTest::newRow("a length of 127 octets") << QByteArray::fromHex("30ff" "00") << "!";
        QTest::newRow("an element claiming more than the one holding it, bytes after that")
            << QByteArray::fromHex("3003" "040500" "00000000") << "U16{!} U0= U0=";
        QTest::newRow("an INTEGER whose length passes its SEQUENCE's end")
            << QByteArray::fromHex("3004" "04000205" "7fffffff") << "U16{U4= !} !";
        QTest::newRow("indefinite length without end-of-contents")
            << QByteArray::fromHex("3080" "020101") << "!";
        QTest::newRow("indefinite length whose end is within an element it holds")
            << QByteArray::fromHex("3080" "0402" "0000") << "!";
        QTest::newRow("indefinite lengths nested, one end-of-contents")
            << QByteArray::fromHex("3080" "3080" "020101" "0000") << "!";
        QTest::newRow("indefinite length of a primitive element") << QByteArray::fromHex("0480" "01" "0000") << "!";
        QTest::newRow("one octet of end-of-contents") << QByteArray::fromHex("3080" "00") << "!";
    }

    void read()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QString, read);
        const GuardedBytes bytes(encoding);
        QCOMPARE(walk(DerReader(bytes.data(), bytes.size())), read);
    }

    // Once it has failed, a reader gives nothing more, not the elements
    // after the one it could not read.
    void failedReaderReadsNoMore()
    {
        const GuardedBytes bytes(QByteArray::fromHex("3005020101" "0500"));
        DerReader reader(bytes.data(), bytes.size());
        DerElement element;
        QVERIFY(!reader.next(element, DerElement::Integer));
        QVERIFY(reader.failed());
        QVERIFY(!reader.next(element));
        QVERIFY(!reader.atEnd());
    }
};

QTEST_GUILESS_MAIN(DerReaderTest)
#include "tst_derreader.moc"
