#pragma once

// Asks for the host name of a self-signed certificate that the server is to
// create, and warns that the server restarts for it.

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CreateSelfSignedCert;
}

namespace veltrano::gui {

class RefusalLine;

class QSelfSignedCert : public QDialog
{
    Q_OBJECT

public:
    // hostName is proposed in the field.
    explicit QSelfSignedCert(const QString& hostName, QWidget* parent = nullptr,
                             Qt::WindowFlags flags = Qt::WindowFlags());
    ~QSelfSignedCert() override;

    // The host name as last confirmed with OK (the proposal until then).
    QString hostName() const { return m_hostNameText; }

private slots:
    void save();

private:
    std::unique_ptr<Ui::CreateSelfSignedCert> m_ui;
    std::unique_ptr<RefusalLine> m_refusal;
    QString m_hostNameText;
};

} // namespace veltrano::gui
