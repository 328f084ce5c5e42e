#pragma once

// The editor of one Wake-on-LAN proxy: its host and port; OK is enabled only
// for a host and a port from 1 to 65535. A stored host or port left as it
// came passes and goes back as stored.

#include "RejectedInput.h"
#include "server/QWOL.h"

#include <QDialog>

#include <memory>

namespace Ui {
class WOLProxyGUI;
}

namespace veltrano::gui {

class RefusalLine;

class WOLProxyDialog : public QDialog
{
    Q_OBJECT

public:
    // Whether the proxy holds values to keep: a new one has none (its blank
    // fields are checked as typed, no port starts with the default); a
    // listed one, stored or changed and not saved yet, has (a value left as
    // it came passes and goes back as it is, whatever its id and time stamp).
    enum class Kind { New, Listed };

    // The kind follows the proxy: with an id or a time stamp from the
    // server it is listed, else new.
    WOLProxyDialog(veltrano::data::QWOLProxy* proxy, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    WOLProxyDialog(veltrano::data::QWOLProxy* proxy, Kind kind, QWidget* parent = nullptr,
                   Qt::WindowFlags flags = Qt::WindowFlags());
    ~WOLProxyDialog() override;

    // The port a new proxy starts with.
    static constexpr quint16 kDefaultPort = 1444;

    // The port a field text stands for: 1 to 65535, else 0 (empty, not a
    // number or out of range).
    static quint16 portFromText(const QString& text);

private slots:
    void cancelInput();
    void save();

    void acceptInput();
    // Enables OK for a host and a valid port; an invalid field's label
    // turns red. True when the input is valid.
    bool updateOKButton();

private:
    bool isHostUnedited() const;
    bool isPortUnedited() const;

    std::unique_ptr<Ui::WOLProxyGUI> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    // Each reason on its field too, for a screen reader.
    RejectedInput m_fieldReasons;
    veltrano::data::QWOLProxy* m_proxy = nullptr;
    QString m_shownHost;
    QString m_shownPort;
    bool m_stored = false;
};

} // namespace veltrano::gui
