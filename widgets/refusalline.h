#pragma once

// How a dialog says why it holds OK: a red line of text just above its
// buttons (or a label of its form in that role), shown while there is a
// reason, with room for two lines kept from the opening on, so that nothing
// in the dialog moves while reasons come and go. OK is off while a reason
// stands, and its tool tip repeats the reasons. Every editor dialog uses it.
//
//   m_refusal = std::make_unique<RefusalLine>(this, okButton);
//   ...
//   m_refusal->show(reasons);   // none: OK on, the line empty

#include <QCoreApplication>
#include <QPointer>
#include <QList>
#include <QStringList>

#include <initializer_list>

class QAbstractButton;
class QDialog;
class QLabel;
class QWidget;

namespace veltrano::gui {

class RefusalLine
{
    Q_DECLARE_TR_FUNCTIONS(RefusalLine)

public:
    // A new line inserted above the last item of the dialog's layout (its
    // buttons).
    explicit RefusalLine(QDialog* dialog, QAbstractButton* ok = nullptr);
    // A label of the form takes the role where it stands.
    explicit RefusalLine(QLabel* label, QAbstractButton* ok = nullptr);
    virtual ~RefusalLine();

    // Shows the reasons, one a line; none hides the line (its room stays).
    // OK (when given) is enabled exactly when there is none.
    void show(const QStringList& reasons);
    void show(const QString& reason) { show(reason.isEmpty() ? QStringList() : QStringList{reason}); }
    QStringList reasons() const { return m_reasons; }
    bool isClear() const { return m_reasons.isEmpty(); }
    QLabel* label() const { return m_label; }

    // Keeps a label's room in its layout while it is hidden, so that
    // showing and hiding it moves nothing (for labels beside single fields).
    static void keepRoom(QLabel* label);

    // Grows a window to the height its layout needs at the window's width,
    // wrapped labels included (a window keeps the size it was given, and
    // a longer reason or a larger font would otherwise squeeze the fields
    // and cut their labels). It never shrinks: nothing moves up.
    static void growToFit(QWidget* window);

private:
    void setUp();

    QLabel* m_label;
    QPointer<QAbstractButton> m_ok;
    QStringList m_reasons;
};

// The same for a dialog whose reasons stand under the fields they belong to:
// each label keeps its room while it has nothing to say, OK is on when no
// label holds a reason, and its tool tip lists the reasons.
class FieldRefusals
{
public:
    FieldRefusals(QAbstractButton* ok, std::initializer_list<QLabel*> labels);

    // The label's reason; empty hides it (its room stays).
    void show(QLabel* label, const QString& reason);
    bool isClear() const;
    QStringList reasons() const;

private:
    void updateOk();

    QPointer<QAbstractButton> m_ok;
    QList<QLabel*> m_labels;
};

} // namespace veltrano::gui
