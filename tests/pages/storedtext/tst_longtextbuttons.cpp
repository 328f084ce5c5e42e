// The editors a button opens (standard settings, Wake-on-LAN proxies, the
// web client's origins, the ACME host names, contacts, provider and DNS
// records, the single-sign-on token) over stored texts of megabytes in every
// field they show: each opens, lays out and paints within a bound side by
// side with the same editor over short texts, and an untouched OK gives the
// stored values back whole (nothing is marked for Save).

#include "SideBySideBound.h"
#include "ThreadClock.h"
#include "WindowTestSupport.h"

#include "main/MainStandin.h"
#include "security/SecurityStandin.h"
#include "webaccess/WebAccessStandin.h"
#include "webclient/WebClientStandin.h"
#include "StandinLongTexts.h"

#include "AppContextQuorvaneAdmin.h"
#include "storedtext.h"

#include "longtexts.h"

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

using veltrano::gui::keepsLongStoredText;
using veltrano::gui::MainWindowRoute;
using veltrano::kmqquorvane::AppContextQuorvaneAdmin;

namespace {

// As much slower as the long texts may make an editor, and a floor for
// timer and machine noise far below the seconds a text laid out whole
// costs.
constexpr sidebyside::Allowance kAllowance{4, std::chrono::milliseconds(1000)};

AppContextQuorvaneAdmin* ctx()
{
    return AppContextQuorvaneAdmin::instance();
}

// Keeps the first record of a list.
template <typename List>
void keepFirst(List& list)
{
    if (list.size() > 1)
        list.resize(1);
}

// A reply of the server to `method` that carries one string.
std::string stringReply(const char* method, const std::string& text)
{
    auto buffer = std::make_shared<apache::thrift::transport::TMemoryBuffer>();
    apache::thrift::protocol::TBinaryProtocol writer(buffer);
    writer.writeMessageBegin(method, apache::thrift::protocol::T_REPLY, 0);
    writer.writeStructBegin("result");
    writer.writeFieldBegin("success", apache::thrift::protocol::T_STRING, 0);
    writer.writeString(text);
    writer.writeFieldEnd();
    writer.writeFieldStop();
    writer.writeStructEnd();
    writer.writeMessageEnd();
    return buffer->getBufferAsString();
}

QPushButton* okOf(QDialog* dialog, const char* name)
{
    if (auto* box = dialog->findChild<QDialogButtonBox*>(QLatin1String(name)))
        return box->button(QDialogButtonBox::Ok);
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// An editor a button opens.
struct Editor {
    const char* name;
    MainWindowRoute route;
    const char* button;
    // The button that takes the editor untouched; none for a view that
    // writes nothing back (it is closed).
    const char* ok;
    // What the editor is given to show after it opened, if anything.
    std::function<void(QDialog*)> inside;
    // The stored value the cache holds after the editor closed.
    std::function<QString()> stored;
};

const Editor kEditors[] = {
    {"standard settings", veltrano::gui::WebAccessRemoteConnections, "StandardSettingsButton", "saveButton", {},
     [] { return ctx()->rdwaStandardSettings().value(0) ? ctx()->rdwaStandardSettings().value(0)->name() : QString(); }},
    {"Wake-on-LAN proxies", veltrano::gui::ServerAdvancedWOL, "serverWOLProxiesPushButton", "wolProxiesButtonBox", {},
     [] { return ctx()->wolProxies().value(0) ? ctx()->wolProxies().value(0)->host() : QString(); }},
    {"web client origins", veltrano::gui::WebClientSecuritySettings, "webclientSettingsOriginsConfigurePushButton",
     "ButtonFrameSaveButton", {}, [] { return ctx()->rdwcServerConfig()->extraCORSOrigins().value(0); }},
    {"ACME host names", veltrano::gui::BastorinAutomaticCertificate, "bastorinACMEEditHostnamesPushButton",
     "ButtonFrameSaveButton", {}, [] { return ctx()->rdsecServerConfig()->acmeHosts().value(0); }},
    {"ACME contacts", veltrano::gui::BastorinAutomaticCertificate, "bastorinACMEEditEmailsPushButton",
     "ButtonFrameSaveButton", {}, [] { return ctx()->rdsecServerConfig()->acmeContactEmails().value(0); }},
    {"ACME provider", veltrano::gui::BastorinAutomaticCertificate, "bastorinACMEProviderPushButton",
     "AcmeProviderSelectButtonFrameExitButton", {},
     [] {
         const auto& providers = ctx()->rdsecServerConfig()->acmeProviders();
         return providers.isEmpty() ? QString() : providers.first()->externalAccountBindingHMAC();
     }},
    {"ACME DNS records", veltrano::gui::BastorinAutomaticCertificate, "bastorinACMEPeristentDNSSetStatusPushButton",
     nullptr, {}, [] { return ctx()->rdsecServerConfig()->acmeHosts().value(0); }},
    {"single-sign-on token", veltrano::gui::WebClientCustomIntegration, "webclientCustomIntegrationSSOPushButton",
     nullptr,
     [](QDialog* dialog) {
         QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("userNameLineEdit")), QStringLiteral("anna"));
         QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("userPasswordLineEdit")),
                          QStringLiteral("Pass word 1"));
         dialog->findChild<QPushButton*>(QStringLiteral("generatePushButton"))->click();
     },
     {}},
};

} // namespace

Q_DECLARE_METATYPE(const Editor*)

class LongTextButtonsTest : public QObject
{
    Q_OBJECT

    template <typename Service>
    Service& service(const char* name)
    {
        return m_session.service<Service>(name);
    }

    // `text` in every text field of the records these editors show; the
    // window connected to it.
    bool load(const std::string& longText)
    {
        using namespace quorvane::standin;
        m_loadedLength = 0;
        m_session.disconnect();
        m_session.server().reset();
        // A long text is stored as a mark that the stand-in writes as the
        // text, from one copy shared by every reply: the records it keeps
        // and copies into each reply stay small.
        const std::string text = m_session.server().longTexts().storedFor(longText);

        auto webAccess = service<WebAccessStandin>("waa").data();
        keepFirst(webAccess.stdValues);
        for (auto& setting : webAccess.stdValues)
            setting = longtexts::withText(setting, text);
        webAccess.config.__set_webFeedName(text);
        webAccess.config.__set_webFeedDescription(text);
        webAccess.config.__set_customWebAppPath(text);
        service<WebAccessStandin>("waa").setData(webAccess);

        auto main = service<MainStandin>("qv").allData();
        keepFirst(main.wolProxies);
        for (auto& proxy : main.wolProxies)
            proxy = longtexts::withText(proxy, text);
        main.serverConfig.__set_overwriteHostname(text);
        service<MainStandin>("qv").setAllData(main);

        auto webClient = service<WebClientStandin>("wca").data();
        webClient.serverConfig.__set_extraCORSOrigins({text});
        webClient.serverConfig.__set_customCoreWebAppPath(text);
        webClient.serverConfig.__set_customClientWebAppPath(text);
        webClient.serverConfig.__set_customPortalWebAppPath(text);
        webClient.serverConfig.__set_customCustomIntegrationWebAppPath(text);
        webClient.serverConfig.__set_customIntegrationExtraServerPath(text);
        service<WebClientStandin>("wca").setData(webClient);
        m_session.server().faults().rawReply("wca:generateCustomIntegrationSSOToken",
                                             stringReply("generateCustomIntegrationSSOToken", longText), 3);

        auto& security = service<SecurityStandin>("sec");
        security.setAcmeRequestTypeSupported(true);
        security.setAcmeAccount(text, text);
        auto config = security.config();
        config.__set_acmeEnabled(true);
        config.__set_acmeHosts({text});
        config.__set_acmeContactEmails({text});
        keepFirst(config.acmeProviders);
        for (auto& provider : config.acmeProviders) {
            provider = longtexts::withText(provider, text);
            provider.__set_externalAccountBinding(true);
        }
        if (!config.acmeProviders.empty())
            config.__set_selectedAcmeProvider(config.acmeProviders.front().id);
        config.__set_acmeRequestType(2);
        config.__set_acmePersistentChallengeInstalled(false);
        security.setConfig(config);

        // A reply of such texts is larger than the console takes by default.
        ctx()->setMaxMessageSize(2000 * 1024 * 1024);
        return m_session.connect();
    }

    // Opens the editor by its button; how much of the window thread's
    // processor time it took until it was laid out and painted (with what it
    // was given inside): the console's own work, which other programs on a
    // busy machine do not lengthen as they do the wall time. Closes it by
    // its OK, or without a choice where it has none.
    std::chrono::milliseconds open(const Editor& editor, bool* opened)
    {
        *opened = false;
        if (!m_session.window()->switchToPage(editor.route))
            return {};
        QCoreApplication::processEvents();
        auto* button = m_session.window()->findChild<QPushButton*>(QLatin1String(editor.button));
        if (!button || !button->isEnabled())
            return {};
        std::optional<threadclock::ThreadClock> clock;
        std::chrono::milliseconds time{};
        windowtest::whenModal<QDialog>(
            [&](QDialog* dialog) {
                if (editor.inside)
                    editor.inside(dialog);
                dialog->grab();
                time = clock->elapsedMs();
                *opened = true;
                QPushButton* ok = editor.ok ? okOf(dialog, editor.ok) : nullptr;
                if (ok && ok->isEnabled())
                    ok->click();
                else
                    dialog->reject();
                *opened = !editor.ok || ok;
            });
        clock.emplace();
        button->click();
        return time;
    }

    QPushButton* saveButton() const
    {
        return m_session.window()->findChild<QPushButton*>(QStringLiteral("saveButton"));
    }

    windowtest::WindowSession m_session;
    // Each editor's time over short texts, all taken in one session: the
    // lesser of two openings after a first one that builds its page.
    QHash<const Editor*, std::chrono::milliseconds> m_plain;
    // The length of the long texts the window is connected to (0: none),
    // which the rows of that length share, and the texts.
    int m_loadedLength = 0;
    std::string m_longText;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        QVERIFY(m_session.showSized());
    }

    // A failed row's session may hold what it left: the next row loads
    // its own.
    void cleanup()
    {
        if (!QTest::currentTestFailed())
            return;
        m_session.disconnect();
        m_loadedLength = 0;
    }
    void cleanupTestCase() { m_session.stop(); }

    void opensWithinABound_data()
    {
        QTest::addColumn<const Editor*>("editor");
        QTest::addColumn<int>("length");
        for (const Editor& editor : kEditors) {
            QTest::newRow(qPrintable(QStringLiteral("%1, 4M").arg(QLatin1String(editor.name))))
                << &editor << 4 * 1024 * 1024;
        }
        for (const Editor& editor : kEditors) {
            QTest::newRow(qPrintable(QStringLiteral("%1, 16M").arg(QLatin1String(editor.name))))
                << &editor << 16 * 1024 * 1024;
        }
    }

    // The rows of one length share one load of the long texts (each load
    // carries hundreds of megabytes through TLS, the bulk of the program's
    // time), and every editor's short side is taken once, in one session.
    void opensWithinABound()
    {
        QFETCH(const Editor*, editor);
        QFETCH(int, length);
        bool opened = false;
        if (m_plain.isEmpty()) {
            QVERIFY(load(u8"Eintrag für Łódź"));
            for (const Editor& each : kEditors) {
                // Once before it is timed: the first opening builds the page.
                open(each, &opened);
                QVERIFY2(opened, qPrintable(QStringLiteral("%1 did not open over short texts").arg(each.name)));
                // The lesser of two openings: a poll of the server's data
                // that lands in one of them is not the editor's.
                m_plain.insert(&each, std::min(open(each, &opened), open(each, &opened)));
            }
        }
        const auto plain = m_plain.value(editor);

        if (m_loadedLength != length) {
            m_longText = longtexts::text(length);
            QVERIFY(load(m_longText));
            m_loadedLength = length;
        }
        const std::string& text = m_longText;
        const auto first = open(*editor, &opened);
        QVERIFY2(opened, "the editor did not open over long texts");
        const auto underTest = std::min(first, open(*editor, &opened));
        QVERIFY2(opened, "the editor did not open again over long texts");
        const auto limit = sidebyside::bound(plain, kAllowance);
        const QString sides = sidebyside::sides(editor->name, sidebyside::Millis(plain), sidebyside::Millis(underTest),
                                                sidebyside::Millis(limit));
        std::printf("%s\n", qPrintable(sides));
        QVERIFY2(underTest <= limit, qPrintable(sides));

        // Nothing marked, the stored value whole.
        QVERIFY(!saveButton()->isEnabled());
        if (editor->stored)
            QVERIFY(editor->stored() == QString::fromStdString(text));
    }

    // The session ends within a bound after a tab showed texts of
    // megabytes in its fields, side by side with short ones (the window
    // thread's processor time on both sides, which a busy machine does not
    // lengthen), and its fields are left empty, their own again.
    void sessionEndsWithinABound_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("ACME") << int(veltrano::gui::BastorinAutomaticCertificate)
                              << QStringList{QStringLiteral("bastorinACMEHostNamesLineEdit"),
                                             QStringLiteral("bastorinACMEContactEmailLineEdit"),
                                             QStringLiteral("bastorinACMEProviderLineEdit")};
        QTest::newRow("web access settings")
            << int(veltrano::gui::WebAccessSettings)
            << QStringList{QStringLiteral("webAccessSettingsResourceNameLineEdit"),
                           QStringLiteral("webAccessSettingsResourceDescriptionLineEdit"),
                           QStringLiteral("webAccessCustomLineEdit")};
        QTest::newRow("web client web apps")
            << int(veltrano::gui::WebClientWebAppSettings)
            << QStringList{QStringLiteral("webclientSettingsCoreCustomWebAppLineEdit"),
                           QStringLiteral("webclientSettingsClientCustomWebAppLineEdit"),
                           QStringLiteral("webclientSettingsPortalCustomWebAppLineEdit"),
                           QStringLiteral("webclientSettingsCustomIntegrationCustomWebAppLineEdit")};
        QTest::newRow("web client custom integration")
            << int(veltrano::gui::WebClientCustomIntegration)
            << QStringList{QStringLiteral("webclientSettingsCustomIntegrationExtraServerLineEdit")};
        QTest::newRow("server certificate")
            << int(veltrano::gui::ServerCertificate) << QStringList{QStringLiteral("overwriteHostnameLineEdit")};
    }

    void sessionEndsWithinABound()
    {
        QFETCH(int, route);
        QFETCH(QStringList, fields);
        const auto endAfterShowing = [&](const std::string& text) {
            if (!load(text) || !m_session.window()->switchToPage(static_cast<veltrano::gui::MainWindowRoute>(route)))
                return std::chrono::milliseconds(-1);
            QCoreApplication::processEvents();
            return sidebyside::threadTimed([&] { m_session.disconnect(); });
        };
        endAfterShowing(u8"Eintrag für Łódź");
        const auto plain = endAfterShowing(u8"Eintrag für Łódź");
        const auto underTest = endAfterShowing(longtexts::text(16 * 1024 * 1024));
        QVERIFY(plain.count() >= 0 && underTest.count() >= 0);
        const auto limit = sidebyside::bound(plain, kAllowance);
        const QString sides = sidebyside::sides("the end of a session", sidebyside::Millis(plain),
                                                sidebyside::Millis(underTest), sidebyside::Millis(limit));
        std::printf("%s\n", qPrintable(sides));
        QVERIFY2(underTest <= limit, qPrintable(sides));
        for (const QString& name : qAsConst(fields)) {
            auto* field = m_session.window()->findChild<QLineEdit*>(name);
            QVERIFY2(field, qPrintable(name));
            QVERIFY2(field->text().isEmpty(), qPrintable(name));
            QVERIFY2(!keepsLongStoredText(field), qPrintable(name));
        }
    }
};

QTEST_MAIN(LongTextButtonsTest)
#include "tst_longtextbuttons.moc"
