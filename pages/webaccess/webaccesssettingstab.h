#pragma once

// The "Settings" tab of the web-access page: the web feed's name and
// description, the WebApp idle timeout, RDP-file signing, the web
// application switch and the custom web app with its path.

#include "PageTab.h"

#include <QSet>
#include <QString>

#include <memory>

namespace Ui {
class WebAccessSettingsTab;
}

namespace veltrano::gui::webaccess {

class WebAccessSettingsTab : public veltrano::gui::PageTab
{
    Q_OBJECT

    std::unique_ptr<Ui::WebAccessSettingsTab> m_ui;
    // What the feed name's field held after its last change: what an edit
    // put in is told from it. And every text it held since it was filled,
    // which its Undo and Redo give back as they were.
    QString m_feedNameShown;
    QSet<QString> m_feedNamesHeld;

public:
    explicit WebAccessSettingsTab(PageHost& host, QWidget* parent = nullptr);
    ~WebAccessSettingsTab() override;

    Ui::WebAccessSettingsTab* ui() const { return m_ui.get(); }

    // Fillers: every field from the cached configuration; the custom web
    // app's fields, enabled as the server's web-access switch and the
    // custom switch say.
    void rdwaUpdateWebFeedSettings();
    void rdwaUpdateCustomWebApp();

    // The feed name with the characters a file or folder name cannot carry
    // replaced ("/", "\", ":", "*", "?", '"', "<", ">", "|" become "_") and
    // line feeds, carriage returns and tabs removed.
    static QString getFeedNameNormalized(QString text);

    // The fields show nothing of that server.
    void sessionEnded() override;

    // Typed characters and pasted texts reach the feed name cleaned
    // (getFeedNameNormalized), so that the field's Undo still gives back
    // what it held before.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void rdwaWebFeedNameChanged(const QString& text);
    void rdwaCustomWebAppCheckbox(int state);
    void rdwaCustomWebAppPathChanged(const QString& text);
    void rdwaWebFeedDescriptionChanged(const QString& text);
    void rdwaWebAppIdleTimeoutChanged(const QString& text);
    void rdwaSignRdpFilesCheckbox(int state);
    void rdwaWebAppDisabledCheckBox(int state);

protected:
    void build() override;
    void refill() override;
};

} // namespace veltrano::gui::webaccess
