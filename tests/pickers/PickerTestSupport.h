#pragma once

// Shared pieces of the picker tests: settings kept away from the user's own,
// a logged-on context on the stand-in, a way to act inside modal dialogs, the
// formatting of the picker's text, and a record of every log message.

#include "AppContextQuorvaneAdmin.h"
#include "ModalGuard.h"
#include "StandinTestSupport.h"
#include "gateway/DirectorySample.h"
#include "gateway/GatewayStandin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace pickertest {

using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

inline AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

// Call before the first QSettings or context use of a test program.
inline void isolateSettings()
{
    static QTemporaryDir dir;
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
}

// Connects the context to the stand-in (trusting its certificate) and logs on.
inline bool connectAndLogon(quorvane::testsupport::StandinFixture& fixture)
{
    using veltrano::kmqquorvane::ConnectResult;
    const QString host = QString::fromStdString(fixture.host());
    ConnectResult result = ctx()->connectServer(host, fixture.port());
    if (result.status == ConnectResult::UntrustedCertificate || result.status == ConnectResult::ChangedCertificate) {
        if (!ctx()->trustServerCertificate(result.certificate))
            return false;
        result = ctx()->connectServer(host, fixture.port());
    }
    bool noValidAnswer = false;
    if (!result || !ctx()->checkVersion(noValidAnswer))
        return false;
    const auto account = fixture.server().adminAccount();
    return ctx()->logon(QString::fromStdString(account.user), QString::fromStdString(account.domain),
                        QString::fromStdString(account.password));
}

inline quorvane::standin::GatewayStandin& gateway(quorvane::testsupport::StandinFixture& fixture)
{
    return fixture.server().service<quorvane::standin::GatewayStandin>("gw");
}

// The string list argument of a journaled call, as QStrings.
inline QStringList texts(const quorvane::standin::CallValue& list)
{
    QStringList out;
    for (const auto& item : list.items)
        out << QString::fromStdString(item.text);
    return out;
}

inline QString text(const quorvane::standin::CallValue& value)
{
    return QString::fromStdString(value.text);
}

// Runs `step` once a modal dialog of class T (other than `outer`) is on top.
// Gives up after five seconds, rejecting whatever is modal so the test does
// not hang; `*missed` then tells.
template <class T>
void onModal(std::function<void(T*)> step, bool* missed = nullptr, QWidget* outer = nullptr)
{
    auto* timer = new QTimer;
    auto deadline = QDeadlineTimer(5000);
    QPointer<QWidget> skip(outer);
    QObject::connect(timer, &QTimer::timeout, [timer, step, missed, skip, deadline]() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog != skip.data() && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            modalguard::claim(dialog);
            step(dialog);
            return;
        }
        if (deadline.hasExpired()) {
            timer->stop();
            timer->deleteLater();
            if (missed)
                *missed = true;
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
        }
    });
    timer->start(5);
}

// The picker's text with its marks: _resolved_ (underlined) and !unresolved!
// (red); separators and anything else plain.
inline QString marked(const QTextEdit* edit)
{
    QString out;
    const QTextDocument* doc = edit->document();
    for (QTextBlock block = doc->begin(); block != doc->end(); block = block.next()) {
        if (block != doc->begin())
            out += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            QString piece = fragment.text();
            if (format.fontUnderline())
                piece = QLatin1Char('_') + piece + QLatin1Char('_');
            if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().color() == QColor(Qt::red))
                piece = QLatin1Char('!') + piece + QLatin1Char('!');
            out += piece;
        }
    }
    return out;
}

// Every Qt log message of the program, for checks that nothing secret is logged.
class MessageLog {
public:
    static QStringList& messages()
    {
        static QStringList all;
        return all;
    }
    // Keeps the handler in place (the test log) and records beside it.
    static void install()
    {
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            messages() << message;
            if (previous)
                previous(type, context, message);
        });
    }
};

} // namespace pickertest
