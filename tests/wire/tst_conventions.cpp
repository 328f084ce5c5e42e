// Behaviour of the generated wire code that the console relies on: how the
// client reads replies, which fields go on the wire, how ports travel, how
// unknown input is skipped and how records and exceptions print.
// Everything runs over in-memory buffers; no server is involved.

#include "QuorvaneService.h"
#include "common_types.h"
#include "main_types.h"

#include <thrift/TApplicationException.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TMultiplexedProtocol.h>
#include <thrift/protocol/TProtocolException.h>
#include <thrift/transport/TBufferTransports.h>

#include <QTest>

#include <functional>
#include <memory>
#include <sstream>

using apache::thrift::TApplicationException;
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::protocol::TMessageType;
using apache::thrift::protocol::TProtocol;
using apache::thrift::protocol::TProtocolException;
using apache::thrift::protocol::TType;
using apache::thrift::transport::TMemoryBuffer;
namespace protocol = apache::thrift::protocol;
namespace vt = veltrano::thrift;
namespace vc = veltrano::thrift::common;

namespace {

// fromStdString takes the bytes as UTF-8 and uses the string's own length, so embedded zero bytes
// survive. The "Icon with data" row depends on that.
QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

// getBuffer hands out a pointer into the buffer's own storage and covers only the part not yet
// read, without consuming it. The QByteArray constructor copies those bytes, so the result
// outlives the buffer.
QByteArray bufferBytes(TMemoryBuffer& buffer)
{
    uint8_t* data = nullptr;
    uint32_t size = 0;
    buffer.getBuffer(&data, &size);
    return QByteArray(reinterpret_cast<const char*>(data), int(size));
}

// The write copies the bytes into the buffer's own storage, so the argument may go away while a
// protocol still reads from the result.
std::shared_ptr<TMemoryBuffer> bufferOf(const QByteArray& bytes)
{
    auto buffer = std::make_shared<TMemoryBuffer>();
    buffer->write(reinterpret_cast<const uint8_t*>(bytes.constData()), uint32_t(bytes.size()));
    return buffer;
}

// Only the struct body is written, with no message header. The binary protocol puts nothing on the
// wire for the struct itself, so the bytes begin with the first field header, and a record without
// any written field is a single stop byte.
template <class Record>
QByteArray serialize(const Record& record)
{
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol proto(buffer);
    record.write(&proto);
    return bufferBytes(*buffer);
}

// The record is read into as it stands and is not reset first, so fields that do not arrive keep
// what the caller had put there. Exceptions from the read pass through to the caller.
template <class Record>
void deserialize(const QByteArray& bytes, Record& record)
{
    auto buffer = bufferOf(bytes);
    TBinaryProtocol proto(buffer);
    record.read(&proto);
}

// Bytes of one struct body written by hand, so a test can put on the wire
// what the generated writers never would.
QByteArray structBody(const std::function<void(TProtocol&)>& fields)
{
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol proto(buffer);
    proto.writeStructBegin("body");
    // The callback has to write whole fields only. The stop marker after it belongs to this
    // function, and a second one from the callback would end the struct early and leave a stray
    // byte behind.
    fields(proto);
    proto.writeFieldStop();
    proto.writeStructEnd();
    return bufferBytes(*buffer);
}

// A whole reply message: header, result struct, end.
QByteArray replyMessage(const std::string& name, TMessageType type,
                        const std::function<void(TProtocol&)>& fields)
{
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol proto(buffer);
    // A sequence id other than the 0 the client sends: the client ignores it.
    proto.writeMessageBegin(name, type, 4711);
    // The result struct carries the return value in field 0 and the declared exceptions in fields
    // 1 and up. Which of these the callback writes decides how the client call ends.
    proto.writeStructBegin("result");
    fields(proto);
    proto.writeFieldStop();
    proto.writeStructEnd();
    proto.writeMessageEnd();
    return bufferBytes(*buffer);
}

// The header type T_EXCEPTION tells the client to read a TApplicationException body in place of
// the result struct, so no field 0 or declared exception can appear here.
QByteArray exceptionMessage(const std::string& name, TApplicationException::TApplicationExceptionType type,
                            const std::string& message)
{
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol proto(buffer);
    proto.writeMessageBegin(name, protocol::T_EXCEPTION, 0);
    TApplicationException(type, message).write(&proto);
    proto.writeMessageEnd();
    return bufferBytes(*buffer);
}

// The binary protocol sends a field's type and id but not its name, so "x" serves for any field.
// Since Unauthorized has no fields, an empty struct under its id is a complete Unauthorized.
void emptyStructField(TProtocol& p, int16_t id)
{
    p.writeFieldBegin("x", protocol::T_STRUCT, id);
    p.writeStructBegin("x");
    p.writeFieldStop();
    p.writeStructEnd();
    p.writeFieldEnd();
}

// An empty value still produces a field: its header followed by a length of 0. That is how a test
// tells an empty string from an absent one.
void stringField(TProtocol& p, int16_t id, const std::string& value)
{
    p.writeFieldBegin("x", protocol::T_STRING, id);
    p.writeString(value);
    p.writeFieldEnd();
}

// The wire type is fixed at T_I32, so using this on an id declared with another type yields a
// mistyped field, which several tests want.
void i32Field(TProtocol& p, int16_t id, int32_t value)
{
    p.writeFieldBegin("x", protocol::T_I32, id);
    p.writeI32(value);
    p.writeFieldEnd();
}

// An undeclared field that holds a nested struct with a list of structs,
// the kind of addition a newer server may send anywhere.
void unknownNestedField(TProtocol& p, int16_t id)
{
    p.writeFieldBegin("x", protocol::T_STRUCT, id);
    p.writeStructBegin("x");
    p.writeFieldBegin("y", protocol::T_LIST, 1);
    // The announced count must match the loop below, because a reader takes exactly that many
    // elements. List elements have no field header of their own; each struct in the list just ends
    // with its stop marker.
    p.writeListBegin(protocol::T_STRUCT, 2);
    for (int i = 0; i < 2; ++i) {
        p.writeStructBegin("z");
        stringField(p, 1, "ignored");
        p.writeFieldStop();
        p.writeStructEnd();
    }
    p.writeListEnd();
    p.writeFieldEnd();
    p.writeFieldStop();
    p.writeStructEnd();
    p.writeFieldEnd();
}

// The ids of the top-level fields of a written struct, "1,2,3".
QString fieldIds(const QByteArray& bytes)
{
    // The ids come out in wire order, not sorted, so a comparison also notices a changed order. A
    // struct that is only a stop marker gives an empty string.
    auto buffer = bufferOf(bytes);
    TBinaryProtocol proto(buffer);
    std::string name;
    TType type;
    int16_t id;
    QStringList ids;
    proto.readStructBegin(name);
    for (;;) {
        proto.readFieldBegin(name, type, id);
        if (type == protocol::T_STOP)
            break;
        ids << QString::number(id);
        // Skipping walks the whole value according to its type. The ids inside nested structs and
        // lists therefore never reach the result, and the reader stands at the next top-level
        // field.
        proto.skip(type);
        proto.readFieldEnd();
    }
    proto.readStructEnd();
    return ids.join(',');
}

// Works for each type with a stream operator, here the generated records and exceptions, and gives
// exactly the text that operator writes.
template <class T>
QString printed(const T& value)
{
    std::ostringstream out;
    out << value;
    return qs(out.str());
}

// A client that reads the given reply and writes its calls into `sent`.
struct ClientOnReply {
    // Input and output use separate protocols over separate buffers, so what the client sends
    // cannot mix with the prepared reply. The whole reply has to be there before the call, as
    // nothing adds to it later.
    explicit ClientOnReply(const QByteArray& reply)
        : in(bufferOf(reply))
        , out(std::make_shared<TMemoryBuffer>())
        , client(std::make_shared<TBinaryProtocol>(in), std::make_shared<TBinaryProtocol>(out))
    {
    }
    // Members are initialised in the order of declaration. Both buffers must stay above the
    // client, whose constructor arguments wrap them.
    std::shared_ptr<TMemoryBuffer> in;
    std::shared_ptr<TMemoryBuffer> out;
    vt::QuorvaneServiceClient client;
};

// Methods whose result struct has a field 0. The reply rows are generated from this list, so a
// name added here also needs a branch in callAndDescribe, or its rows get "no such method".
const QStringList kResultMethods = {
    "getVersion", "logon", "createSelfSignedCertificate", "uploadCertificatePEM", "uploadCertificatePFX",
    "getCertificateInfo", "downloadCertificate", "downloadChain", "downloadCertificateAsDER", "getAllData",
    "checkPort", "getInfo", "manualBackup", "getUserDatabase", "ping",
};
// Methods that return nothing. Their result struct can hold only declared exceptions, so their
// rows expect a plain "ok" with no value after it.
const QStringList kVoidMethods = {"saveAllData", "saveUserDatabase"};

// Calls `method` on the client and describes what came back or was thrown.
QString callAndDescribe(vt::QuorvaneServiceClient& c, const QString& method)
{
    // The outcome is turned into one line of text so that a single table can cover every method:
    // "ok:" with the value, "ok" for void methods, or a tag for the kind of exception. The
    // arguments are mere fillers, since the reply is fixed before the call.
    try {
        std::string s;
        const std::string token = "token";
        if (method == "getVersion") {
            vt::VersionInfo v;
            c.getVersion(v);
            return "ok:" + printed(v);
        }
        // The string methods share `s` and fall through to the common return at the end of the try
        // block. Branches with a record, a number or no result return on their own.
        if (method == "logon") {
            c.logon(s, vc::LoginAuthInfo(), true);
        } else if (method == "createSelfSignedCertificate") {
            c.createSelfSignedCertificate(s, token, "host");
        } else if (method == "uploadCertificatePEM") {
            c.uploadCertificatePEM(s, token, "c", "k", "", "", "", "");
        } else if (method == "uploadCertificatePFX") {
            c.uploadCertificatePFX(s, token, "p", "pw");
        } else if (method == "getCertificateInfo") {
            vc::CertInfo v;
            c.getCertificateInfo(v, token);
            return "ok:" + printed(v);
        } else if (method == "downloadCertificate") {
            c.downloadCertificate(s, token);
        } else if (method == "downloadChain") {
            c.downloadChain(s, token);
        } else if (method == "downloadCertificateAsDER") {
            c.downloadCertificateAsDER(s, token);
        } else if (method == "getAllData") {
            vt::AllData v;
            c.getAllData(v, token);
            return "ok:" + printed(v);
        } else if (method == "saveAllData") {
            c.saveAllData(token, vt::AllData());
            return "ok";
        } else if (method == "checkPort") {
            vt::checkPortResult v;
            c.checkPort(v, token, 443);
            return "ok:" + printed(v);
        } else if (method == "getInfo") {
            vt::ServerInfo v;
            c.getInfo(v, token);
            return "ok:" + printed(v);
        } else if (method == "manualBackup") {
            vt::backupResult v;
            c.manualBackup(v, token);
            return "ok:" + printed(v);
        } else if (method == "getUserDatabase") {
            vc::QVUserDatabase v;
            c.getUserDatabase(v, token);
            return "ok:" + printed(v);
        } else if (method == "saveUserDatabase") {
            c.saveUserDatabase(token, vc::QVUserDatabase(), false);
            return "ok";
        } else if (method == "ping") {
            // The number comes from the reply, not from the argument: a reply with 42 in field 0
            // gives "ok:42" although 0 was sent.
            return "ok:" + QString::number(c.ping(0));
        } else {
            return "no such method " + method;
        }
        return "ok:" + qs(s);
    } catch (const vc::Unauthorized&) {
        // The specific types are caught ahead of TException, their common base. With the general
        // handler first, each of them would be reported as "other:".
        return "Unauthorized";
    } catch (const vc::saveUserDatabaseException& e) {
        return "sude:" + qs(e.reason);
    } catch (const TApplicationException& e) {
        // The number is the exception type's enumerator value, so a missing result from ping reads
        // "app 5:ping failed: unknown result".
        return QString("app %1:%2").arg(int(e.getType())).arg(QString::fromUtf8(e.what()));
    } catch (const apache::thrift::TException& e) {
        // Transport and protocol errors derive from TException too and end up here. A reply cut
        // off in the middle would show as "other:" and so fail its row rather than abort the run.
        return QString("other:") + e.what();
    }
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot once per row of the
// matching _data slot. Each test builds its own buffers and clients, so none depends on what an
// earlier one left behind.
class TestConventions : public QObject {
    Q_OBJECT

private slots:
    void replyHandling_data();
    void replyHandling();
    void callMessages();
    void fieldsOnTheWire_data();
    void fieldsOnTheWire();
    void portsTravelAsSignedI16_data();
    void portsTravelAsSignedI16();
    void readingSkipsUnknownAndMistypedFields();
    void readingReplacesOnlyArrivingFields();
    void depthLimit();
    void texts_data();
    void texts();
};

void TestConventions::replyHandling_data()
{
    // The column types must match the QFETCH types in replyHandling. The last column holds the
    // text callAndDescribe is to return.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected");

    // The 5 is the value of MISSING_RESULT, and the method name is part of the message the
    // generated client builds, so a client that reports the wrong method also fails.
    const auto missing = [](const QString& m) { return QString("app 5:%1 failed: unknown result").arg(m); };
    const auto noFields = [](TProtocol&) {};

    // Every method with a result: an empty result struct is MISSING_RESULT
    // naming the method, and (apart from the two without declared
    // exceptions) field 1 raises Unauthorized.
    for (const QString& m : kResultMethods) {
        const std::string name = m.toStdString();
        QTest::addRow("%s empty result", qPrintable(m)) << m << replyMessage(name, protocol::T_REPLY, noFields) << missing(m);
        // These two declare no exceptions, so their clients do not know a field 1 and would report
        // a missing result where the others raise Unauthorized.
        if (m != "getVersion" && m != "ping") {
            QTest::addRow("%s ua", qPrintable(m))
                << m << replyMessage(name, protocol::T_REPLY, [](TProtocol& p) { emptyStructField(p, 1); })
                << "Unauthorized";
        }
    }
    // getVersion declares nothing: a field 1 is an unknown field, skipped.
    QTest::newRow("getVersion field 1 skipped")
        << "getVersion" << replyMessage("getVersion", protocol::T_REPLY, [](TProtocol& p) { emptyStructField(p, 1); })
        << missing("getVersion");

    // Void methods: an empty result is success.
    for (const QString& m : kVoidMethods) {
        // Without a field 0 in the result there is nothing whose absence the client could report,
        // so only an exception field can turn the call into a failure.
        QTest::addRow("%s empty result", qPrintable(m))
            << m << replyMessage(m.toStdString(), protocol::T_REPLY, noFields) << "ok";
        QTest::addRow("%s ua", qPrintable(m))
            << m << replyMessage(m.toStdString(), protocol::T_REPLY, [](TProtocol& p) { emptyStructField(p, 1); })
            << "Unauthorized";
    }

    // Declared exceptions in id order.
    QTest::newRow("saveUserDatabase ua and sude")
        << "saveUserDatabase"
        << replyMessage("saveUserDatabase", protocol::T_REPLY, [](TProtocol& p) {
               // Field 2 is written ahead of field 1 on purpose. The client reads the entire
               // struct first and checks the exceptions afterwards in id order, so Unauthorized
               // wins even though it arrives last.
               p.writeFieldBegin("sude", protocol::T_STRUCT, 2);
               vc::saveUserDatabaseException e;
               e.__set_reason("duplicate");
               e.write(&p);
               p.writeFieldEnd();
               emptyStructField(p, 1);
           })
        << "Unauthorized";
    QTest::newRow("saveUserDatabase sude")
        << "saveUserDatabase"
        << replyMessage("saveUserDatabase", protocol::T_REPLY, [](TProtocol& p) {
               // The exception body is written by hand here, unlike in the row above, so reading
               // is tested apart from the generated writer. Quotes and the slash must reach the
               // reason unchanged.
               p.writeFieldBegin("sude", protocol::T_STRUCT, 2);
               p.writeStructBegin("saveUserDatabaseException");
               stringField(p, 1, "Name \"a/b\" contains a forbidden character");
               p.writeFieldStop();
               p.writeStructEnd();
               p.writeFieldEnd();
           })
        << "sude:Name \"a/b\" contains a forbidden character";
    // A success beats a flagged exception.
    QTest::newRow("logon success and ua")
        << "logon" << replyMessage("logon", protocol::T_REPLY, [](TProtocol& p) {
               // The exception field goes first on the wire, so the row also shows that the order
               // of arrival does not decide. The client looks at the success flag before the
               // exception flags.
               emptyStructField(p, 1);
               stringField(p, 0, "tok");
           })
        << "ok:tok";

    // An empty string is a result, not a missing one.
    QTest::newRow("uploadCertificatePEM empty string")
        << "uploadCertificatePEM"
        << replyMessage("uploadCertificatePEM", protocol::T_REPLY, [](TProtocol& p) { stringField(p, 0, ""); })
        << "ok:";
    // A message in field 0 is an ordinary return value to the client. No exception is raised, so
    // telling a failure text from an empty result is left to the caller.
    QTest::newRow("uploadCertificatePFX error text")
        << "uploadCertificatePFX"
        << replyMessage("uploadCertificatePFX", protocol::T_REPLY, [](TProtocol& p) { stringField(p, 0, "wrong password"); })
        << "ok:wrong password";

    // Field 0 of the wrong type is skipped: MISSING_RESULT.
    QTest::newRow("logon field 0 as struct")
        << "logon" << replyMessage("logon", protocol::T_REPLY, [](TProtocol& p) { emptyStructField(p, 0); })
        << missing("logon");
    // The text "1" is not converted to a number. The reader compares the wire type with the
    // declared one and skips the value if they differ, which leaves the success flag unset.
    QTest::newRow("ping field 0 as string")
        << "ping" << replyMessage("ping", protocol::T_REPLY, [](TProtocol& p) { stringField(p, 0, "1"); })
        << missing("ping");
    QTest::newRow("getVersion field 0 as i32")
        << "getVersion" << replyMessage("getVersion", protocol::T_REPLY, [](TProtocol& p) { i32Field(p, 0, 2); })
        << missing("getVersion");

    // Unknown fields around the result do not disturb it.
    QTest::newRow("ping with unknown fields")
        << "ping" << replyMessage("ping", protocol::T_REPLY, [](TProtocol& p) {
               // Unknown fields stand both before and after the result. If skipping the nested one
               // stopped a byte too early or too late, field 0 would be misread and the 42 would
               // not come back.
               unknownNestedField(p, 9);
               i32Field(p, 0, 42);
               stringField(p, 12, "x");
           })
        << "ok:42";
    QTest::newRow("getVersion result")
        << "getVersion" << replyMessage("getVersion", protocol::T_REPLY, [](TProtocol& p) {
               p.writeFieldBegin("success", protocol::T_STRUCT, 0);
               p.writeStructBegin("VersionInfo");
               p.writeFieldBegin("version", protocol::T_BYTE, 1);
               // The version is an 8-bit integer, and streams print that type as a character. The
               // value 2 therefore appears in the expected text as the byte \x02, not as the digit
               // 2.
               p.writeByte(2);
               p.writeFieldEnd();
               p.writeFieldBegin("isWOLSupported", protocol::T_BOOL, 15);
               p.writeBool(true);
               p.writeFieldEnd();
               // This unknown field lies inside the returned record rather than beside it, so the
               // record's own reader has to skip it too.
               unknownNestedField(p, 30);
               p.writeFieldStop();
               p.writeStructEnd();
               p.writeFieldEnd();
           })
        << "ok:VersionInfo(version=\x02, isGatewaySupported=<null>, isWebAccessSupported=<null>, "
           "isUserManagementSupported=<null>, isWebAccessAddonVLWorkStationSuppored=<null>, "
           "isWorkstationConfigInterfaceSupported=<null>, isPortDisabled=<null>, isCertDisabled=<null>, "
           "isMFASupported=<null>, isBastorinSupported=<null>, isCLISupported=<null>, isNPSSupported=<null>, "
           "isWOLSupported=1, isRDWebClientSupported=<null>, isBackupSupported=<null>, "
           "isCheckPortSupported=<null>, isKDCProxySupported=<null>)";

    // A T_EXCEPTION reply raises the server's application exception.
    QTest::newRow("getAllData T_EXCEPTION")
        << "getAllData" << exceptionMessage("getAllData", TApplicationException::INTERNAL_ERROR, "boom")
        << "app 6:boom";
    // A void call still waits for its reply, so an application exception reaches the caller just
    // as it does for methods with a result.
    QTest::newRow("saveAllData T_EXCEPTION")
        << "saveAllData" << exceptionMessage("saveAllData", TApplicationException::UNKNOWN_METHOD, "no such method")
        << "app 1:no such method";
    QTest::newRow("ping T_EXCEPTION")
        << "ping" << exceptionMessage("ping", TApplicationException::PROTOCOL_ERROR, "bad") << "app 7:bad";
}

void TestConventions::replyHandling()
{
    QFETCH(QString, method);
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);

    ClientOnReply c(reply);
    // The call writes its request to c.out and then reads the reply from c.in. It has to come
    // before the check for leftover bytes, which also holds for rows that throw: the client
    // finishes reading the message before it raises anything.
    QCOMPARE(callAndDescribe(c.client, method), expected);
    // The whole reply was consumed.
    QCOMPARE(c.in->available_read(), 0u);
}

void TestConventions::callMessages()
{
    // Two calls in turn, through the multiplexed protocol as the console
    // builds it: both carry sequence id 0 and the "qv:" prefix.
    QByteArray replies = replyMessage("ping", protocol::T_REPLY, [](TProtocol& p) { i32Field(p, 0, 1); })
        + replyMessage("getVersion", protocol::T_REPLY, [](TProtocol& p) {
              // The record writes its own struct and stop marker, so only the field header for id
              // 0 is added around it.
              p.writeFieldBegin("success", protocol::T_STRUCT, 0);
              vt::VersionInfo v;
              v.__set_version(2);
              v.write(&p);
              p.writeFieldEnd();
          });
    // Both replies lie back to back in one buffer, so the calls below must come in the same order,
    // ping first. The second call works only if the first has consumed its reply exactly.
    auto in = bufferOf(replies);
    auto out = std::make_shared<TMemoryBuffer>();
    // The multiplexed protocol adds the service name and a colon to outgoing calls only. Reading
    // passes straight through, which is why the prepared replies carry the bare method names.
    auto inProto = std::make_shared<apache::thrift::protocol::TMultiplexedProtocol>(std::make_shared<TBinaryProtocol>(in), "qv");
    auto outProto = std::make_shared<apache::thrift::protocol::TMultiplexedProtocol>(std::make_shared<TBinaryProtocol>(out), "qv");
    vt::QuorvaneServiceClient client(inProto, outProto);
    QCOMPARE(client.ping(7), 1);
    vt::VersionInfo version;
    client.getVersion(version);
    QCOMPARE(int(version.version), 2);

    // A plain binary protocol reads the calls back, so the prefix shows up in the message name as
    // it went over the wire.
    TBinaryProtocol reader(out);
    std::string name;
    TMessageType type;
    // Starting from -1 makes sure that the 0 checked below was really read from the header.
    int32_t seqid = -1;

    reader.readMessageBegin(name, type, seqid);
    QCOMPARE(qs(name), QString("qv:ping"));
    QCOMPARE(type, protocol::T_CALL);
    QCOMPARE(seqid, 0);
    // The arguments are read with the generated args struct and the message is finished before the
    // next header. Both calls share one buffer, so any byte left over here would shift everything
    // that follows.
    vt::QuorvaneService_ping_args pingArgs;
    pingArgs.read(&reader);
    reader.readMessageEnd();
    QVERIFY(pingArgs.__isset.pong);
    QCOMPARE(pingArgs.pong, 7);

    // The value still holds the 0 of the first call and is reset so that the second check means
    // something.
    seqid = -1;
    reader.readMessageBegin(name, type, seqid);
    QCOMPARE(qs(name), QString("qv:getVersion"));
    QCOMPARE(seqid, 0);
    // getVersion's arguments are the stop marker alone.
    QCOMPARE(out->available_read(), 1u);
    vt::QuorvaneService_getVersion_args versionArgs;
    // Reading the empty argument struct takes the one remaining stop marker, after which nothing
    // may be left in the buffer.
    versionArgs.read(&reader);
    reader.readMessageEnd();
    QCOMPARE(out->available_read(), 0u);

    // logon sends "authinfo" (1) and "AdminAccess" (2); the record carries
    // fields 1 to 5 only when generateSSOToken was not set.
    ClientOnReply logon(replyMessage("logon", protocol::T_REPLY, [](TProtocol& p) { stringField(p, 0, "t"); }));
    vc::LoginAuthInfo auth;
    // The literals hold characters outside ASCII, which std::string carries as plain bytes. The
    // comparison further down decodes them as UTF-8, so a byte changed on the way would show.
    auth.__set_userName("Müller");
    auth.__set_domain("ŁÓDŹ");
    auth.__set_password("pw");
    std::string token;
    logon.client.logon(token, auth, true);
    TBinaryProtocol logonReader(logon.out);
    logonReader.readMessageBegin(name, type, seqid);
    // This client uses the binary protocol directly, without the multiplexed one, so the name has
    // no "qv:" prefix.
    QCOMPARE(qs(name), QString("logon"));
    vt::QuorvaneService_logon_args logonArgs;
    logonArgs.read(&logonReader);
    QVERIFY(logonArgs.__isset.authinfo && logonArgs.__isset.AdminAccess);
    QCOMPARE(logonArgs.AdminAccess, true);
    QCOMPARE(QString::fromUtf8(logonArgs.authinfo.userName.c_str()), QString("Müller"));
    QCOMPARE(QString::fromUtf8(logonArgs.authinfo.domain.c_str()), QString("ŁÓDŹ"));
    // An optional field that was never set is not written, so the reader finds nothing to flag. A
    // flag set here would mean that the client had sent a value of its own.
    QVERIFY(!logonArgs.authinfo.__isset.generateSSOToken);
}

void TestConventions::fieldsOnTheWire_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("ids");

    // Three setters are called but five ids are expected. Fields that are not optional are written
    // with their default value whether or not they were set.
    vc::LoginAuthInfo login;
    login.__set_userName("u");
    login.__set_domain("d");
    login.__set_password("p");
    QTest::newRow("LoginAuthInfo") << serialize(login) << "1,2,3,4,5";
    // The setter marks the field as set whatever the value is. An explicit false therefore goes on
    // the wire as field 6, while an untouched flag stays off it.
    login.__set_generateSSOToken(false);
    QTest::newRow("LoginAuthInfo with SSO flag false") << serialize(login) << "1,2,3,4,5,6";

    // Each field of this record is optional, so a fresh one is just the stop marker and gives no
    // ids.
    QTest::newRow("LogonExResults empty") << serialize(vc::LogonExResults()) << "";
    QTest::newRow("Icon") << serialize(vc::Icon()) << "1,2";
    QTest::newRow("UserGroupInfoResolve") << serialize(vc::UserGroupInfoResolve()) << "1,2";

    vc::RDGatewayConnectionStatistic stat;
    QTest::newRow("statistic") << serialize(stat) << "1,2,3,4,5,6,7,8,9,10,11,12";
    // One setter adds one id. The list jumps from 12 to 15 because the optional fields between
    // them are still unset.
    stat.__set_countryCodeTarget("de");
    QTest::newRow("statistic with target country") << serialize(stat) << "1,2,3,4,5,6,7,8,9,10,11,12,15";

    vc::QVUser user;
    QTest::newRow("QVUser") << serialize(user) << "1,2,3,4,5,6,7";
    // An empty list that was set is sent as a list of length 0. The reader can thus tell "no
    // groups" from "groups not given".
    user.__set_groups({});
    QTest::newRow("QVUser with empty groups") << serialize(user) << "1,2,3,4,5,6,7,8";

    vt::ServerConfig config;
    QTest::newRow("ServerConfig") << serialize(config) << "1,2,3,4,5,6,7,8";
    // Each of the three setters adds one optional id to the eight that are always written. The 0
    // and false of a default value play no part in that decision; only the set flag does.
    config.__set_sslConfig(vc::SSLConfig());
    config.__set_webLogonDisabled(2);
    config.__set_kdcProxyEnabled(false);
    QTest::newRow("ServerConfig with some optionals") << serialize(config) << "1,2,3,4,5,6,7,8,12,20,29";

    vt::VersionInfo version;
    version.__set_version(2);
    QTest::newRow("VersionInfo") << serialize(version) << "1";
    // The flags are set in the opposite order to their ids, yet 11 is expected before 20, because
    // the generated writer goes through the fields in its own fixed order.
    version.__set_isKDCProxySupported(false);
    version.__set_isBastorinSupported(true);
    QTest::newRow("VersionInfo with flags") << serialize(version) << "1,11,20";

    // The ids of this record start at 16, not at 1. A reader goes by the ids and not by the
    // position of a field, so they must not be renumbered.
    vt::ServerInfo info;
    QTest::newRow("ServerInfo") << serialize(info) << "16,17";
    info.__set_rdWebClientDisabled(true);
    QTest::newRow("ServerInfo with web client") << serialize(info) << "16,17,26";

    // Only top-level ids are listed, so the fields of the nested server configuration do not
    // appear. The optional backup and KDC proxy parts are unset and therefore absent.
    QTest::newRow("AllData") << serialize(vt::AllData()) << "1,2,3";
    QTest::newRow("backupResult") << serialize(vt::backupResult()) << "1,2";
    QTest::newRow("checkPortResult") << serialize(vt::checkPortResult()) << "1";
    vt::checkPortResult port;
    // Setting the message to an empty string is enough to send it, just as with the false flag and
    // the empty list above.
    port.__set_errorMsg("");
    QTest::newRow("checkPortResult with message") << serialize(port) << "1,2";

    QTest::newRow("Unauthorized") << serialize(vc::Unauthorized()) << "";
    QTest::newRow("saveUserDatabaseException") << serialize(vc::saveUserDatabaseException()) << "1";
}

void TestConventions::fieldsOnTheWire()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, ids);
    QCOMPARE(fieldIds(bytes), ids);
}

void TestConventions::portsTravelAsSignedI16_data()
{
    // Ports above 32767 do not fit a signed 16-bit integer and arrive as the port minus 65536:
    // 50000 becomes -15536 and 65535 becomes -1. The rows 32767 and 32768 sit on either side of
    // the change.
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("onWire");
    QTest::newRow("443") << 443 << 443;
    QTest::newRow("32767") << 32767 << 32767;
    QTest::newRow("32768") << 32768 << -32768;
    QTest::newRow("50000") << 50000 << -15536;
    QTest::newRow("65535") << 65535 << -1;
}

void TestConventions::portsTravelAsSignedI16()
{
    QFETCH(int, port);
    QFETCH(int, onWire);
    // The first cast keeps the 16 bits of the port, the second reads the same bits as signed. For
    // 50000 the bits are 0xC350, which is -15536.
    const auto wirePort = static_cast<int16_t>(static_cast<uint16_t>(port));

    vt::ServerConfig config;
    config.__set_port(wirePort);
    const QByteArray configBytes = serialize(config);
    // Field 1 (i16) comes first: type 6, id 1, then two big-endian bytes.
    QCOMPARE(configBytes.left(3), QByteArray::fromHex("060001"));
    // The casts to uchar keep a byte such as 0xC3 from being sign-extended before the two are
    // joined. Port 443 is sent as 01 BB, and 1 * 256 + 187 gives 443 again.
    QCOMPARE(int(qint16((uchar(configBytes[3]) << 8) | uchar(configBytes[4]))), onWire);
    vt::ServerConfig configBack;
    deserialize(configBytes, configBack);
    // Going through uint16_t undoes the wrap: -15536 becomes 50000. Code that shows or uses a
    // received port needs this cast, because the field itself stays negative.
    QCOMPARE(int(static_cast<uint16_t>(configBack.port)), port);

    vt::WOLProxy proxy;
    proxy.__set_port(wirePort);
    vt::WOLProxy proxyBack;
    deserialize(serialize(proxy), proxyBack);
    QCOMPARE(int(proxyBack.port), onWire);
    QCOMPARE(int(static_cast<uint16_t>(proxyBack.port)), port);

    // The same conversion is checked for a port passed as a call argument. The reply only has to
    // let the call succeed; what matters is the request left in c.out.
    ClientOnReply c(replyMessage("checkPort", protocol::T_REPLY, [](TProtocol& p) {
        p.writeFieldBegin("success", protocol::T_STRUCT, 0);
        vt::checkPortResult r;
        r.__set_success(true);
        r.write(&p);
        p.writeFieldEnd();
    }));
    vt::checkPortResult result;
    c.client.checkPort(result, "token", wirePort);
    QVERIFY(result.success);
    TBinaryProtocol reader(c.out);
    std::string name;
    TMessageType type;
    int32_t seqid;
    reader.readMessageBegin(name, type, seqid);
    vt::QuorvaneService_checkPort_args args;
    args.read(&reader);
    // The argument is still signed on the receiving side, so the negative value is expected here
    // and not the port number.
    QCOMPARE(int(args.port), onWire);
    QCOMPARE(qs(args.authToken), QString("token"));
}

void TestConventions::readingSkipsUnknownAndMistypedFields()
{
    // Unknown ids of every shape and a known id with the wrong type are
    // skipped; the declared fields around them arrive intact.
    const QByteArray domainBytes = structBody([](TProtocol& p) {
        // The fields come in the order 9, 2, 1, 10, 11, 3. The generated reader picks each field
        // by its id, so neither the order nor the gaps may matter.
        unknownNestedField(p, 9);
        i32Field(p, 2, 12345); // netBiosName is a string
        p.writeFieldBegin("localDomain", protocol::T_BOOL, 1);
        p.writeBool(true);
        p.writeFieldEnd();
        // A list and a 64-bit integer have different layouts on the wire, so each goes through its
        // own way of skipping before the last declared field is read.
        p.writeFieldBegin("x", protocol::T_LIST, 10);
        p.writeListBegin(protocol::T_STRING, 2);
        p.writeString("a");
        p.writeString("b");
        p.writeListEnd();
        p.writeFieldEnd();
        p.writeFieldBegin("x", protocol::T_I64, 11);
        p.writeI64(-1);
        p.writeFieldEnd();
        stringField(p, 3, "łódź.example");
    });
    vc::DomainInfo domain;
    // Assigned directly instead of through the setter, so the set flag stays false. That lets the
    // checks below show both that the old value was kept and that the mistyped field raised no
    // flag.
    domain.netBiosName = "OLD";
    deserialize(domainBytes, domain);
    QVERIFY(domain.localDomain);
    QVERIFY(domain.__isset.localDomain);
    QCOMPARE(qs(domain.netBiosName), QString("OLD"));
    QVERIFY(!domain.__isset.netBiosName);
    QCOMPARE(QString::fromUtf8(domain.dnsName.c_str()), QString("łódź.example"));
    QVERIFY(domain.__isset.dnsName);

    // An exception without fields skips whatever a newer server puts in it.
    vc::Unauthorized ua;
    // Field 1 is a string here although the record declares no fields at all. Reading must run to
    // the stop marker without keeping anything, so the printed form stays empty.
    deserialize(structBody([](TProtocol& p) {
                    stringField(p, 1, "message");
                    unknownNestedField(p, 2);
                }),
                ua);
    QCOMPARE(printed(ua), QString("Unauthorized()"));

    // A whole reply record with an unknown nested field in a list element.
    const QByteArray allDataBytes = structBody([](TProtocol& p) {
        p.writeFieldBegin("wolProxies", protocol::T_LIST, 3);
        p.writeListBegin(protocol::T_STRUCT, 1);
        p.writeStructBegin("WOLProxy");
        // The unknown field comes first within the list element. Were it not skipped in full, the
        // host and port after it would be read from the wrong place.
        unknownNestedField(p, 7);
        stringField(p, 3, "proxy.example");
        p.writeFieldBegin("port", protocol::T_I16, 4);
        // This is port 50000 as it travels, 50000 - 65536.
        p.writeI16(-15536);
        p.writeFieldEnd();
        p.writeFieldStop();
        p.writeStructEnd();
        p.writeListEnd();
        p.writeFieldEnd();
        unknownNestedField(p, 99);
    });
    vt::AllData all;
    deserialize(allDataBytes, all);
    QCOMPARE(int(all.wolProxies.size()), 1);
    QCOMPARE(qs(all.wolProxies[0].host), QString("proxy.example"));
    QCOMPARE(int(static_cast<uint16_t>(all.wolProxies[0].port)), 50000);
    // The set flags record what arrived in this read. Only field 3 and an unknown id were sent, so
    // both of these records count as absent.
    QVERIFY(!all.__isset.backupInfo);
    QVERIFY(!all.__isset.serverConfig);

    // An enumeration value without a name is taken as it is.
    vc::Icon icon;
    // The number is cast to the enumeration without a range check. Printing then finds no name for
    // 5 and falls back to the number itself.
    deserialize(structBody([](TProtocol& p) { i32Field(p, 1, 5); }), icon);
    QCOMPARE(int(icon.iconType), 5);
    QCOMPARE(printed(icon), QString("Icon(iconType=5, data=)"));
}

void TestConventions::readingReplacesOnlyArrivingFields()
{
    vc::QVGroup group;
    group.__set_gid(7);
    group.__set_name("Vertrieb");
    group.__set_groupUsers({"anna", "bernd", "carla"});
    vc::QVGroup received;
    received.__set_groupUsers({"dora"});
    // Only the user list of `received` was set, but its untouched fields travel as well with their
    // defaults. The group id 7 is therefore overwritten by 0.
    deserialize(serialize(received), group);
    // Every default field of `received` was written, so all arrive...
    QCOMPARE(group.gid, 0);
    QCOMPARE(int(group.groupUsers.size()), 1);
    QCOMPARE(qs(group.groupUsers[0]), QString("dora"));

    // ...but a record that carries only the list leaves the rest alone.
    group.__set_gid(7);
    group.__set_name("Vertrieb");
    deserialize(structBody([](TProtocol& p) {
                    p.writeFieldBegin("groupUsers", protocol::T_LIST, 5);
                    // Only field 5 is in this struct, so the group id and name set just above have
                    // to survive the read.
                    p.writeListBegin(protocol::T_STRING, 2);
                    p.writeString("eva");
                    p.writeString("frank");
                    p.writeListEnd();
                    p.writeFieldEnd();
                }),
                group);
    QCOMPARE(group.gid, 7);
    QCOMPARE(qs(group.name), QString("Vertrieb"));
    // The list is replaced, not appended to: "dora" from the previous read is gone, and two
    // entries remain instead of three.
    QCOMPARE(int(group.groupUsers.size()), 2);
    QCOMPARE(qs(group.groupUsers[1]), QString("frank"));

    // A reply element without the optional type leaves it at 0 and unset.
    vc::UserGroupInfoResolve resolve;
    deserialize(structBody([](TProtocol& p) { stringField(p, 1, "anna"); }), resolve);
    // The 0 comes from the record's constructor, not from the wire. The value alone cannot tell
    // "type 0" from "no type", so a caller has to ask the set flag.
    QCOMPARE(int(resolve.type), 0);
    QVERIFY(!resolve.__isset.type);
    QVERIFY(!resolve.__isset.nameResolved);
}

void TestConventions::depthLimit()
{
    // AllData > ServerConfig > SSLConfig is three levels deep.
    vt::AllData all;
    // The nested record is optional and has to be set. Without it the data would be only two
    // levels deep, and neither the write nor the read below would reach the limit.
    all.serverConfig.__set_sslConfig(vc::SSLConfig());
    auto buffer = std::make_shared<TMemoryBuffer>();
    TBinaryProtocol proto(buffer);
    // The misspelt name is the Thrift library's own. Each generated read and write counts one
    // level while it runs, so with a limit of 2 the third nested struct raises DEPTH_LIMIT.
    proto.setRecurisionLimit(2);
    try {
        all.write(&proto);
        // Reached only if the write returned normally. QFAIL records the failure and leaves the
        // test function, so the catch below is not involved.
        QFAIL("write beyond the recursion limit succeeded");
    } catch (const TProtocolException& e) {
        QCOMPARE(e.getType(), TProtocolException::DEPTH_LIMIT);
    }

    // The failed write left an incomplete record in its buffer. The bytes for the read test are
    // therefore produced anew through serialize, whose protocol keeps the default limit.
    auto in = bufferOf(serialize(all));
    TBinaryProtocol reader(in);
    reader.setRecurisionLimit(2);
    vt::AllData back;
    try {
        // The limit belongs to the protocol object and not to the data, so the same bytes that
        // were written without trouble are refused by this reader.
        back.read(&reader);
        QFAIL("read beyond the recursion limit succeeded");
    } catch (const TProtocolException& e) {
        QCOMPARE(e.getType(), TProtocolException::DEPTH_LIMIT);
    }
}

void TestConventions::texts_data()
{
    // The texts are produced while the table is built, and texts() only compares the two columns.
    // A new case needs just a row here.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    vc::DomainInfo domain;
    // Booleans print as 1 or 0 and strings without quotes, so an empty string leaves nothing after
    // the equals sign. The name and order of the fields are part of the expected text.
    domain.__set_localDomain(true);
    domain.__set_netBiosName("SALES");
    QTest::newRow("DomainInfo") << printed(domain) << "DomainInfo(localDomain=1, netBiosName=SALES, dnsName=)";

    vc::SSLConfig ssl;
    ssl.__set_tlsv11(true);
    ssl.__set_tlsv12(true);
    ssl.__set_tlsv13(true);
    QTest::newRow("SSLConfig") << printed(ssl) << "SSLConfig(tlsv10=0, tlsv11=1, tlsv12=1, tlsv13=1)";

    vc::LoginAuthInfo login;
    login.__set_userName("admin");
    login.__set_password("secret");
    QTest::newRow("LoginAuthInfo")
        << printed(login)
        << "LoginAuthInfo(useOtherAuthInfo=0, userName=admin, domain=, password=secret, otherAuthInfo=, generateSSOToken=<null>)";

    // An enumeration prints its enumerator's name when it has one. A fresh record holds TYPE_NONE.
    QTest::newRow("Icon") << printed(vc::Icon()) << "Icon(iconType=TYPE_NONE, data=)";
    vc::Icon icon;
    icon.__set_iconType(vc::ResourceType::TYPE_ICON);
    // The length is given because the data starts with a zero byte; built from the literal alone,
    // the string would be empty. The expected text appends the two characters one by one for the
    // same reason.
    icon.__set_data(std::string("\x00\x01", 2));
    QTest::newRow("Icon with data") << printed(icon) << QString("Icon(iconType=TYPE_ICON, data=") + QChar(0) + QChar(1) + ")";
    // The first two values have names, while 5 and 511 lie between and beyond them without one and
    // come back as decimal numbers. An unknown value thus never yields an empty text.
    QTest::newRow("ResourceType 3") << qs(vc::to_string(vc::ResourceType::TYPE_ICON)) << "TYPE_ICON";
    QTest::newRow("ResourceType 256") << qs(vc::to_string(vc::ResourceType::TYPE_PNG_256)) << "TYPE_PNG_256";
    QTest::newRow("ResourceType 5") << qs(vc::to_string(static_cast<vc::ResourceType::type>(5))) << "5";
    QTest::newRow("ResourceType 511") << qs(vc::to_string(static_cast<vc::ResourceType::type>(511))) << "511";

    vc::UserGroupInfoResolve resolve;
    // An unset field that is not optional prints as empty, whereas an unset optional one prints as
    // <null>. Both cases meet in this record.
    resolve.__set_name2resolve("anna");
    QTest::newRow("UserGroupInfoResolve without type")
        << printed(resolve) << "UserGroupInfoResolve(name2resolve=anna, nameResolved=, type=<null>)";
    // The type is an 8-bit integer and prints as a character, so 65 shows up as A.
    resolve.__set_type(65);
    QTest::newRow("UserGroupInfoResolve type 65")
        << printed(resolve) << "UserGroupInfoResolve(name2resolve=anna, nameResolved=, type=A)";

    QTest::newRow("LogonExResults")
        << printed(vc::LogonExResults())
        << "LogonExResults(authToken=<null>, twoFARequestID=<null>, twoFAauthToken=<null>, encryptedData=<null>)";

    vc::QVUser user;
    user.__set_name("müller");
    user.__set_password("pw");
    QTest::newRow("QVUser")
        << printed(user)
        << "QVUser(uid=0, lastUpdated=0, disabled=0, name=müller, description=, passwordSet=0, password=pw, groups=<null>)";
    // A set list prints in brackets with a comma and a space between the entries, where the unset
    // one above gave <null>.
    user.__set_groups({"a", "b"});
    // section() with index 1 returns everything after the first separator, which spares the row
    // from repeating the fields checked just before.
    QTest::newRow("QVUser with groups")
        << printed(user).section("password=pw, ", 1) << "groups=[a, b])";

    QTest::newRow("ServerInfo") << printed(vt::ServerInfo())
                                << "ServerInfo(gatewayDisabled=0, webAccessDisabled=0, rdWebClientDisabled=<null>)";
    // The server configuration prints first and its text ends in "), ". Cutting there leaves the
    // fields after it, so this row need not change when the configuration gains a field.
    QTest::newRow("AllData")
        << printed(vt::AllData()).section("), ", 1)
        << "wolEntries=[], wolProxies=[], backupInfo=<null>, kdcProxyInfo=<null>)";
    vt::checkPortResult port;
    port.__set_errorMsg("in use");
    QTest::newRow("checkPortResult") << printed(port) << "checkPortResult(success=0, errorMsg=in use)";

    // what() puts this text in front of the same form that printing the exception gives, so the
    // rows below combine the prefix with the printed record.
    const QString prefix = "TException - service has thrown: ";
    vc::Unauthorized ua;
    QTest::newRow("Unauthorized what") << QString(ua.what()) << prefix + "Unauthorized()";
    vc::InvalidData id;
    // The first text is copied into a QString before what() is called again, so the comparison
    // does not depend on the first pointer staying valid. A second call must give the same text,
    // not a longer one.
    const QString first = id.what();
    QTest::newRow("InvalidData what twice") << QString(id.what()) << first;
    QTest::newRow("InvalidData what") << first << prefix + "InvalidData()";
    // Both objects are const, so what() and printing must work on an exception that cannot be
    // changed, as is usual in a catch by const reference. The copy has to give its full text as
    // well.
    const vc::DirecotryServiceQueryPermission original;
    const vc::DirecotryServiceQueryPermission copy(original);
    QTest::newRow("copied DirecotryServiceQueryPermission what")
        << QString(copy.what()) << prefix + "DirecotryServiceQueryPermission()";
    QTest::newRow("copied DirecotryServiceQueryPermission printTo")
        << printed(copy) << "DirecotryServiceQueryPermission()";
    vc::saveUserDatabaseException sude;
    // The reason set here must appear in all three forms below: printed, through what(), and
    // through what() on the base class.
    sude.__set_reason("abc");
    QTest::newRow("saveUserDatabaseException printTo") << printed(sude) << "saveUserDatabaseException(reason=abc)";
    QTest::newRow("saveUserDatabaseException what") << QString(sude.what()) << prefix + "saveUserDatabaseException(reason=abc)";
    // Through a base reference the dynamic type's text is used.
    const apache::thrift::TException& base = sude;
    // what() is virtual, so a handler that catches only TException still gets the exception's name
    // and its fields.
    QTest::newRow("what through TException") << QString(base.what()) << prefix + "saveUserDatabaseException(reason=abc)";
}

void TestConventions::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// This main function creates no application object, which suffices because the tests need neither
// an event loop nor a window. The moc output is included after the class, since a Q_OBJECT class
// declared in a .cpp file needs it there.
QTEST_APPLESS_MAIN(TestConventions)
#include "tst_conventions.moc"
