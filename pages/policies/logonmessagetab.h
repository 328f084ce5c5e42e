#pragma once

// The Logon Message tab the RD Gateway and the RD Web Client pages share:
// its switch, the text (stored with CR LF line ends, cut to what the page
// stores) and the preview; on the web client also the switch between its
// own message and the gateway's. The gateway edits the text in a rich-text
// editor, the web client in a plain one: each page names the one it has.
// Its form is one for both pages; each page passes the names its objects
// bear on it (a part it gives no name is not on its tab) and its message
// fields (MessageSource).

#include "messagesource.h"
#include "sharedtab.h"

#include <memory>

class QAbstractScrollArea;

namespace Ui {
class LogonMessageTab;
}

namespace veltrano::gui {

class LogonMessageTab : public SharedTab
{
    Q_OBJECT

public:
    LogonMessageTab(PageHost& host, TabObjectNames names, MessageSource source, QWidget* parent = nullptr);
    ~LogonMessageTab() override;

    // Filler: the switches and the text from the configuration, without
    // running a change slot (built tab only).
    void fill();
    void sessionEnded() override;

private slots:
    void enableCheckbox(int state);
    void textChanged();
    void preview();
    void enabledChanged(bool enabled);
    void useOwnCheckbox(int state);
    void useOwnChanged(bool own);

protected:
    void build() override;
    void refill() override;

private:
    // The editor's message as stored: as it came where nobody edited it.
    QString storedText() const;
    // Shows a stored message without running the change slot (one too long
    // to edit in place by its start, as storedplaintext.h tells).
    void showMessage(const QString& stored);

    std::unique_ptr<Ui::LogonMessageTab> m_ui;
    MessageSource m_source;
    // The editor the page has: a QTextEdit or a QPlainTextEdit.
    QAbstractScrollArea* m_edit = nullptr;
    bool m_hasSwitch = false;
    // The message shown, as stored and as the editor was given it.
    QString m_shownStored;
    QString m_shownPlain;
};

} // namespace veltrano::gui
