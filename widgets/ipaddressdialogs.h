#pragma once

// Dialogs that ask for one IP address. IpAddress hands back an IPv4 or IPv6
// network in its normalised form "address/prefix"; Ipv4Orv6 hands back a
// single address as IPv6 text (IPv4 in the mapped form "::ffff:a.b.c.d").
// Both show the address as it will be taken while the user types and paint
// an unusable entry red.

#include <QDialog>

namespace Ui {
class IpAddressDiag;
class Ipv4Orv6Diag;
}

class IpAddress : public QDialog
{
    Q_OBJECT
public:
    explicit IpAddress(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~IpAddress() override;

    QString address() const;
    void setAddress(const QString& address);
    Ui::IpAddressDiag* form() const { return m_ui; }

public slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& p_text);

private:
    QString m_detected;
    Ui::IpAddressDiag* m_ui;
};

class Ipv4Orv6 : public QDialog
{
    Q_OBJECT
public:
    explicit Ipv4Orv6(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~Ipv4Orv6() override;

    QString address() const;
    Ui::Ipv4Orv6Diag* form() const { return m_ui; }

public slots:
    void acceptInput();
    void cancelInput();
    void textChanged(const QString& p_text);

private:
    QString m_detected;
    Ui::Ipv4Orv6Diag* m_ui;
};
