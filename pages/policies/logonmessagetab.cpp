#include "logonmessagetab.h"

#include "logonmessagetab_tabstops.h"

#include "PageHost.h"
#include "QDataDisplay.h"
#include "previewdialog.h"
#include "storedplaintext.h"
#include "ui_logonmessagetab.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace veltrano::gui {

using veltrano::data::QMessageSettings;

namespace {

QTextDocument* documentOf(QAbstractScrollArea* edit)
{
    if (auto* text = qobject_cast<QTextEdit*>(edit))
        return text->document();
    return qobject_cast<QPlainTextEdit*>(edit)->document();
}

// The longest start of an editor text whose stored form fits in `limit`.
int fittingLength(const QString& plain, int limit)
{
    int stored = 0;
    int i = 0;
    for (; i < plain.size(); ++i) {
        const bool lineFeed = plain.at(i) == QLatin1Char('\n') && (i == 0 || plain.at(i - 1) != QLatin1Char('\r'));
        const int cost = lineFeed ? 2 : 1;
        if (stored + cost > limit)
            break;
        stored += cost;
    }
    // Never split a surrogate pair.
    return veltrano::data::textStartLength(plain, i);
}

} // namespace

LogonMessageTab::LogonMessageTab(PageHost& host, TabObjectNames names, MessageSource source, QWidget* parent)
    : SharedTab(host, names, parent)
    , m_ui(std::make_unique<Ui::LogonMessageTab>())
    , m_source(std::move(source))
{
}

LogonMessageTab::~LogonMessageTab() = default;

void LogonMessageTab::build()
{
    m_ui->setupUi(this);
    setFocusChainSegment(kFormTabStops_logonmessagetab);
    nameObjects();
    // The switch to the gateway's message is there where the source has one.
    m_hasSwitch = bool(m_source.ownLogon);
    if (!m_hasSwitch)
        leaveOutPart(m_ui->logonMessageUseGateway);
    if (m_source.logonPlainEditor) {
        m_edit = m_ui->logonMessagePlainEdit;
        connect(m_ui->logonMessagePlainEdit, &QPlainTextEdit::textChanged, this, &LogonMessageTab::textChanged);
    } else {
        m_edit = m_ui->logonMessageRichEdit;
        // The messages are plain text: typed or pasted markup is stored as
        // typed.
        m_ui->logonMessageRichEdit->setAcceptRichText(false);
        connect(m_ui->logonMessageRichEdit, &QTextEdit::textChanged, this, &LogonMessageTab::textChanged);
    }
    connect(m_ui->logonMessageEnable, &QCheckBox::stateChanged, this, &LogonMessageTab::enableCheckbox);
    if (m_hasSwitch)
        connect(m_ui->logonMessageUseGateway, &QCheckBox::stateChanged, this, &LogonMessageTab::useOwnCheckbox);
    connect(m_ui->logonMessagePreview, &QPushButton::clicked, this, &LogonMessageTab::preview);
}

void LogonMessageTab::refill()
{
    fill();
}

void LogonMessageTab::fill()
{
    const QMessageSettings* messages = m_source.messages();
    if (!m_edit || !messages)
        return;
    showMessage(messages->consentMessage());
    const bool enabled = messages->consentEnabled();
    {
        const QSignalBlocker blocker(m_ui->logonMessageEnable);
        m_ui->logonMessageEnable->setChecked(enabled);
    }
    // Enabled states; the switch to the own message wins where both set
    // one widget.
    enabledChanged(enabled);
    if (m_hasSwitch) {
        const bool own = m_source.ownLogon();
        {
            const QSignalBlocker blocker(m_ui->logonMessageUseGateway);
            m_ui->logonMessageUseGateway->setChecked(own);
        }
        useOwnChanged(own);
    }
}

void LogonMessageTab::sessionEnded()
{
    // No text of the server stays behind.
    if (m_edit)
        showMessage(QString());
}

void LogonMessageTab::enableCheckbox(int state)
{
    QMessageSettings* messages = m_source.messages();
    if (!messages)
        return;
    messages->setConsentEnabled(state != Qt::Unchecked);
    enabledChanged(state != Qt::Unchecked);
    host().updateSaveEnabled();
}

void LogonMessageTab::enabledChanged(bool enabled)
{
    // A tab not built yet shows the cache when it is.
    if (!m_edit)
        return;
    m_ui->logonMessagePreview->setEnabled(enabled);
    m_edit->setEnabled(enabled);
    if (m_source.logonSwitchGreysHint)
        m_ui->logonMessageHint->setEnabled(enabled);
}

void LogonMessageTab::useOwnCheckbox(int state)
{
    if (!m_hasSwitch || !m_source.messages())
        return;
    const bool own = state != Qt::Unchecked;
    m_source.setOwnLogon(own);
    useOwnChanged(own);
    host().updateSaveEnabled();
}

void LogonMessageTab::useOwnChanged(bool own)
{
    if (!m_edit || !m_hasSwitch)
        return;
    m_ui->logonMessageEnable->setEnabled(own);
    m_ui->logonMessageButtonFrame->setEnabled(own);
    m_edit->setEnabled(own);
}

QString LogonMessageTab::storedText() const
{
    // What nobody edited goes back as stored.
    const QString plain = storedPlainText(m_edit);
    return plain == m_shownPlain ? m_shownStored : messageToStored(plain);
}

void LogonMessageTab::showMessage(const QString& stored)
{
    m_shownStored = stored;
    m_shownPlain = messageForEditor(stored);
    const QSignalBlocker blocker(m_edit);
    showStoredPlainText(m_edit, m_shownPlain);
}

void LogonMessageTab::textChanged()
{
    QMessageSettings* messages = m_source.messages();
    if (!m_edit || !messages)
        return;
    // The limit is for what is typed: the message as stored (shown, or
    // given back by Undo) stays whole.
    const QString plain = storedPlainText(m_edit);
    const bool asStored = plain == m_shownPlain;
    QString stored = asStored ? m_shownStored : messageToStored(plain);
    const int limit = m_source.logonLimit;
    if (!asStored && limit > 0 && stored.size() > limit) {
        // The editor keeps only what is stored, so what is shown is what is
        // saved; the cut goes with the edit that made it (Undo takes both
        // back), and the editor tells why.
        const int keep = fittingLength(documentOf(m_edit)->toPlainText(), limit);
        {
            const QSignalBlocker blocker(m_edit);
            QTextCursor cursor(documentOf(m_edit));
            cursor.joinPreviousEditBlock();
            cursor.setPosition(keep);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            cursor.endEditBlock();
        }
        stored = messageToStored(storedPlainText(m_edit)).left(limit);
        refuseTypedText(m_edit, tr("The logon message holds at most %L1 characters; what was typed past them was "
                                   "not added.")
                                    .arg(limit));
    }
    messages->setConsentMessage(stored);
    host().updateSaveEnabled();
}

void LogonMessageTab::preview()
{
    const QMessageSettings* messages = m_source.messages();
    if (!messages)
        return;
    rdgateway::PreviewDialog dialog(shownPlainText(messageForEditor(messages->consentMessage())), tr("Logon Message"),
                                    host().dialogParent(), Qt::WindowFlags());
    dialog.exec();
}

} // namespace veltrano::gui
