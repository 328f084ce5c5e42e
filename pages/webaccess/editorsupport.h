#pragma once

#include "storedtext.h"

// Pieces shared by the web-access editor dialogs: the red or black label of
// a checked field, port numbers, and the text form of a server address
// ("host" or "host:port", the default port left out).

#include "refusalline.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QDialog;
class QLabel;
class QLineEdit;

namespace veltrano::gui::rdwebaccess {

// Red window text for a field that failed its check, black for one that
// passed, in every colour group.
void markLabel(QLabel* label, bool valid);

// A port as typed: a number from 1 to 65535 in digits, nothing around it.
bool readPort(const QString& text, int* port = nullptr);

// A line break, tab or other control character, or a Unicode line or
// paragraph separator: text that goes into an RDP file as a setting's value
// holds none, or it could start a line of its own.
bool holdsControlCharacters(const QString& text);

using veltrano::gui::showStoredText;

// Why `host` (blanks around it ignored) cannot be stored as a server's host,
// naming the field by `fieldName`; empty when it can: a name or an IPv4
// address without ":", or an IPv6 literal (with or without brackets).
QString hostProblem(const QString& host, const QString& fieldName);

// The host as it is stored: blanks around it removed, an IPv6 literal
// without brackets.
QString normalizedHost(const QString& host);

// The dialogs' refusal line (refusalline.h), under the name the editors use.
class RefusalLine : public veltrano::gui::RefusalLine
{
public:
    using veltrano::gui::RefusalLine::RefusalLine;
};

// The host and port fields of an address as the editors show them.
struct ServerAddress {
    QString host;
    QString port;
};

// Reads a stored address. "host" and "host:port" split at the colon; an
// address with more than one colon and no brackets is an IPv6 literal
// without port; "[v6]:port" splits at "]:" and "[v6]" is the literal alone.
// Without a port the port field shows defaultPort.
ServerAddress splitServerAddress(const QString& stored, int defaultPort);

// The text to store for the fields (the port must pass readPort): the host
// (normalizedHost) when the port is the default one, otherwise host, ":" and
// the port, an IPv6 literal in brackets.
QString joinServerAddress(const QString& host, const QString& port, int defaultPort);

// One address field pair of an editor: remembers what was loaded, so that an
// address the administrator did not edit is stored back exactly as it came.
class ServerAddressField {
public:
    explicit ServerAddressField(int defaultPort)
        : m_defaultPort(defaultPort)
    {
    }

    // isStored: the address of a stored record, which passes the checks
    // while its fields are left as they came.
    ServerAddress load(const QString& stored, bool isStored = false);
    QString store(const QString& host, const QString& port) const;
    // The fields still hold what load showed.
    bool isUnedited(const QString& host, const QString& port) const;
    // A stored address whose fields still hold what load showed.
    bool isStoredUnedited(const QString& host, const QString& port) const
    {
        return m_isStored && isUnedited(host, port);
    }
    // hostProblem for the host field; a stored address left as it came
    // passes, any other unedited one is refused only for control characters.
    QString hostProblem(const QString& host, const QString& port, const QString& fieldName) const;
    const QString& loadedText() const { return m_loaded; }
    int defaultPort() const { return m_defaultPort; }

private:
    int m_defaultPort;
    QString m_loaded;
    ServerAddress m_loadedFields;
    bool m_isStored = false;
};

} // namespace veltrano::gui::rdwebaccess
