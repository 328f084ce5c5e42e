#include "webaccesssettingstab.h"
#include "storedtext.h"
#include "storedvalue.h"

#include "webaccesssettingstab_tabstops.h"

#include "AppContextQuorvaneAdmin.h"
#include "PageHost.h"
#include "RejectedInput.h"
#include "ui_webaccesssettingstab.h"

#include "webaccess/QServerConfig.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPair>
#include <QSignalBlocker>

namespace veltrano::gui::webaccess {

using namespace veltrano::data::rdwebaccess;

namespace {

// The largest WebApp idle timeout the field takes.
constexpr int kMaxIdleTimeout = 32000;

template <typename Widget, typename Write>
void writeQuietly(Widget* widget, Write&& write)
{
    const QSignalBlocker blocker(widget);
    write(widget);
}

} // namespace

WebAccessSettingsTab::WebAccessSettingsTab(PageHost& host, QWidget* parent)
    : PageTab(host, parent)
{
    setObjectName(QStringLiteral("webAccessSettingsTab"));
}

WebAccessSettingsTab::~WebAccessSettingsTab() = default;

void WebAccessSettingsTab::build()
{
    m_ui = std::make_unique<Ui::WebAccessSettingsTab>();
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_webaccesssettingstab);

    auto* form = ui();
    connect(form->webAccessSettingsSignCheckBox, &QCheckBox::stateChanged, this,
            &WebAccessSettingsTab::rdwaSignRdpFilesCheckbox);
    connect(form->webAccessSettingsResourceNameLineEdit, &QLineEdit::textChanged, this,
            &WebAccessSettingsTab::rdwaWebFeedNameChanged);
    form->webAccessSettingsResourceNameLineEdit->installEventFilter(this);
    connect(form->webAccessSettingsResourceDescriptionLineEdit, &QLineEdit::textChanged, this,
            &WebAccessSettingsTab::rdwaWebFeedDescriptionChanged);
    connect(form->webAccessSettingsDisableWebAccessWebAppCheckBox, &QCheckBox::stateChanged, this,
            &WebAccessSettingsTab::rdwaWebAppDisabledCheckBox);
    form->webAccessSettingsIdleTimeoutLineEdit->setValidator(new QIntValidator(0, kMaxIdleTimeout, this));
    connect(form->webAccessSettingsIdleTimeoutLineEdit, &QLineEdit::textChanged, this,
            &WebAccessSettingsTab::rdwaWebAppIdleTimeoutChanged);
    connect(form->webAccessCustomCheckBox, &QCheckBox::stateChanged, this,
            &WebAccessSettingsTab::rdwaCustomWebAppCheckbox);
    connect(form->webAccessCustomLineEdit, &QLineEdit::textChanged, this,
            &WebAccessSettingsTab::rdwaCustomWebAppPathChanged);
}

void WebAccessSettingsTab::refill()
{
    // The custom web app follows the server's web-access switch, whether or
    // not the server runs web access.
    rdwaUpdateCustomWebApp();
    if (!context()->isWebAccessSupported())
        return;
    rdwaUpdateWebFeedSettings();
}

void WebAccessSettingsTab::sessionEnded()
{
    // The tab's own slots would take the emptied fields for edits.
    auto* form = ui();
    for (QLineEdit* edit : {form->webAccessSettingsResourceNameLineEdit,
                            form->webAccessSettingsResourceDescriptionLineEdit,
                            form->webAccessSettingsIdleTimeoutLineEdit, form->webAccessCustomLineEdit}) {
        const QSignalBlocker blocker(edit);
        // Emptied as a stored text is shown: clear() would note every
        // character of a text of megabytes for its undo, and leave a long
        // text's keeper over the field.
        showStoredText(edit, QString());
    }
    m_feedNameShown.clear();
    m_feedNamesHeld.clear();
    for (QCheckBox* box : {form->webAccessSettingsSignCheckBox, form->webAccessSettingsDisableWebAccessWebAppCheckBox,
                           form->webAccessCustomCheckBox}) {
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
}

QString WebAccessSettingsTab::getFeedNameNormalized(QString text)
{
    static const QList<QPair<QString, QString>> replacements = {
        {QStringLiteral("/"), QStringLiteral("_")},  {QStringLiteral("\\"), QStringLiteral("_")},
        {QStringLiteral(":"), QStringLiteral("_")},  {QStringLiteral("*"), QStringLiteral("_")},
        {QStringLiteral("?"), QStringLiteral("_")},  {QStringLiteral("\""), QStringLiteral("_")},
        {QStringLiteral("<"), QStringLiteral("_")},  {QStringLiteral(">"), QStringLiteral("_")},
        {QStringLiteral("|"), QStringLiteral("_")},  {QStringLiteral("\n"), QString()},
        {QStringLiteral("\r"), QString()},           {QStringLiteral("\t"), QString()},
    };
    for (const auto& pair : replacements)
        text.replace(pair.first, pair.second, Qt::CaseSensitive);
    return text;
}

void WebAccessSettingsTab::rdwaUpdateWebFeedSettings()
{
    const QServerConfigPtr config = context()->rdwaServerConfig();
    if (!config)
        return;
    auto* form = ui();
    host().rejectedInput().acceptWithin(this);

    writeQuietly(form->webAccessSettingsSignCheckBox, [&](QCheckBox* box) {
        box->setEnabled(config->signRDPFilesIsSet());
        box->setChecked(config->signRDPFiles());
    });
    writeQuietly(form->webAccessSettingsResourceNameLineEdit, [&](QLineEdit* edit) {
        edit->setEnabled(config->webFeedNameIsSet());
        showStoredText(edit, config->webFeedName());
    });
    m_feedNameShown = config->webFeedName();
    m_feedNamesHeld = {m_feedNameShown};
    writeQuietly(form->webAccessSettingsResourceDescriptionLineEdit, [&](QLineEdit* edit) {
        edit->setEnabled(config->webFeedDescriptionIsSet());
        showStoredText(edit, config->webFeedDescription());
    });
    writeQuietly(form->webAccessSettingsIdleTimeoutLineEdit, [&](QLineEdit* edit) {
        edit->setEnabled(config->webAppIdleTimeoutIsSet());
        showStoredNumber(edit, static_cast<quint32>(config->webAppIdleTimeout()));
    });
    writeQuietly(form->webAccessSettingsDisableWebAccessWebAppCheckBox, [&](QCheckBox* box) {
        box->setEnabled(config->webAppDisabledIsSet());
        box->setChecked(config->webAppDisabled());
    });
    writeQuietly(form->webAccessCustomLineEdit, [&](QLineEdit* edit) { showStoredText(edit, config->customWebAppPath()); });
    writeQuietly(form->webAccessCustomCheckBox, [&](QCheckBox* box) { box->setChecked(config->customWebApp()); });
    rdwaUpdateCustomWebApp();
}

void WebAccessSettingsTab::rdwaCustomWebAppCheckbox(int state)
{
    if (const auto config = context()->rdwaServerConfig())
        config->setCustomWebApp(state == Qt::Checked);
    rdwaUpdateCustomWebApp();
    host().updateSaveEnabled();
}

void WebAccessSettingsTab::rdwaCustomWebAppPathChanged(const QString& text)
{
    if (const auto config = context()->rdwaServerConfig())
        config->setCustomWebAppPath(text);
    host().updateSaveEnabled();
}

void WebAccessSettingsTab::rdwaUpdateCustomWebApp()
{
    // Off while the server's web-access switch disables the component.
    const auto server = context()->serverConfig();
    if (!server)
        return;
    auto* form = ui();
    if (server->webAccessDisabled()) {
        form->webAccessCustomWidget->setEnabled(false);
        return;
    }
    form->webAccessCustomWidget->setEnabled(true);
    const auto webAccess = context()->rdwaServerConfig();
    form->webAccessCustomLineEdit->setEnabled(webAccess && webAccess->customWebApp());
}

bool WebAccessSettingsTab::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_ui || watched != m_ui->webAccessSettingsResourceNameLineEdit || event->type() != QEvent::KeyPress)
        return PageTab::eventFilter(watched, event);
    auto* edit = m_ui->webAccessSettingsResourceNameLineEdit;
    auto* key = static_cast<QKeyEvent*>(event);
    // A paste puts in the clipboard's text cleaned; the clipboard keeps its
    // own.
    if (key->matches(QKeySequence::Paste)) {
        const QString pasted = QGuiApplication::clipboard()->text();
        const QString cleaned = getFeedNameNormalized(pasted);
        if (cleaned == pasted || edit->isReadOnly())
            return false;
        edit->insert(cleaned);
        return true;
    }
    // A typed character the name cannot carry is typed as its replacement.
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (key->text().isEmpty() || (key->modifiers() & commands))
        return false;
    const QString cleaned = getFeedNameNormalized(key->text());
    if (cleaned == key->text() || cleaned.isEmpty())
        return false;
    QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), cleaned, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(edit, &replaced);
    return true;
}

void WebAccessSettingsTab::rdwaWebFeedNameChanged(const QString& text)
{
    QLineEdit* edit = ui()->webAccessSettingsResourceNameLineEdit;
    QString name = text;
    // What was put in by other ways than the keys (the context menu's
    // paste, a drop, a text set by a caller) is cleaned here. A text the
    // field held before, which its Undo and Redo give back (the stored
    // name whole among them), is kept as it is.
    const bool givenBack = holdsStoredValue(edit) || (!edit->isModified() && m_feedNamesHeld.contains(text));
    if (!givenBack) {
        const QString& before = m_feedNameShown;
        const int common = qMin(before.size(), text.size());
        int head = 0;
        while (head < common && before.at(head) == text.at(head))
            ++head;
        int tail = 0;
        while (tail < common - head && before.at(before.size() - 1 - tail) == text.at(text.size() - 1 - tail))
            ++tail;
        const QString put = text.mid(head, text.size() - head - tail);
        const QString cleaned = getFeedNameNormalized(put);
        if (cleaned != put) {
            name = text.left(head) + cleaned + text.right(tail);
            const int cursor = head + cleaned.size();
            writeQuietly(edit, [&](QLineEdit* e) {
                e->setText(name);
                e->setCursorPosition(cursor);
            });
        }
    }
    m_feedNameShown = name;
    m_feedNamesHeld.insert(name);
    // The stored name is taken back as it is, whatever it holds.
    if (!checkTyped(host().rejectedInput(), edit, ui()->webAccessSettingsResourceNameLabel,
                    getFeedNameNormalized(name).trimmed().isEmpty() ? tr("The WebFeed name must not be empty.")
                                                                    : QString())) {
        host().updateSaveEnabled();
        return;
    }
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setWebFeedName(name);
    host().updateSaveEnabled();
}

void WebAccessSettingsTab::rdwaWebFeedDescriptionChanged(const QString& text)
{
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setWebFeedDescription(text);
    host().updateSaveEnabled();
}

void WebAccessSettingsTab::rdwaWebAppIdleTimeoutChanged(const QString& text)
{
    // The validator lets a number above its range through on the way to
    // another one, and an emptied field is no number: both are refused, the
    // stored value stays.
    const std::optional<quint32> timeout = checkTypedNumber<quint32>(
        host().rejectedInput(), ui()->webAccessSettingsIdleTimeoutLineEdit, ui()->webAccessSettingsIdleTimeoutLabel,
        text, 0, kMaxIdleTimeout, tr("WebApp idle timeout must be a number from 0 to %1.").arg(kMaxIdleTimeout));
    if (timeout) {
        if (const QServerConfigPtr config = context()->rdwaServerConfig())
            config->setWebAppIdleTimeout(static_cast<qint32>(*timeout));
    }
    host().updateSaveEnabled();
}

void WebAccessSettingsTab::rdwaSignRdpFilesCheckbox(int)
{
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setSignRDPFiles(ui()->webAccessSettingsSignCheckBox->isChecked());
    host().updateSaveEnabled();
}

void WebAccessSettingsTab::rdwaWebAppDisabledCheckBox(int)
{
    if (const QServerConfigPtr config = context()->rdwaServerConfig())
        config->setWebAppDisabled(ui()->webAccessSettingsDisableWebAccessWebAppCheckBox->isChecked() ? 1 : 0);
    host().updateSaveEnabled();
}

} // namespace veltrano::gui::webaccess
