/*
 * Presents the logon hours that matter for one user as a one-column table of names beside a rich
 * text summary. Selecting a row makes the dialog fetch that row's rule from the model through
 * RuleRole and pass it to describeLogonHours, which builds the text. That function is static and
 * uses no dialog state, so the Logon Hours tab calls it for its own summary too. The rules are
 * only read here, never changed.
 */
#include "logonhoursinfodialog.h"

#include "ui_logonhoursinfodialog.h"
#include "servertext.h"
#include "QDataDisplay.h"
#include "dialogflags.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>

namespace veltrano::gui::security {

using veltrano::data::security::QLogonHours;
using veltrano::data::security::QLogonHoursPtr;

// With three days to list, the calls get 3, 2 and 1 and return a comma, " and" and a full stop.
// The result is appended directly to the day's text, which is why " and" carries its own leading
// space.
QString logonHoursDaySeparator(int remaining)
{
    if (remaining <= 0)
        return QString();
    if (remaining == 1)
        return QStringLiteral(".");
    if (remaining == 2)
        return QCoreApplication::translate("QObject", " and");
    return QStringLiteral(",");
}

// ---- the model ------------------------------------------------------------------

LogonHoursInfoModel::LogonHoursInfoModel(const QString& userName, const QStringList& groups,
                                         const QLogonHoursPtr& result, const QList<QLogonHoursPtr>& rules,
                                         QObject* parent, qreal devicePixelRatio)
    : QAbstractTableModel(parent)
    , m_userName(userName)
    , m_groups(groups)
    , m_result(result)
    , m_rules(rules)
    , m_devicePixelRatio(devicePixelRatio)
{
}

int LogonHoursInfoModel::rowCount(const QModelIndex& parent) const
{
    // Two fixed rows come before the groups, so three groups give five rows and no groups still
    // give two. A valid parent reports no rows because the table is flat.
    return parent.isValid() ? 0 : m_groups.size() + 2;
}

int LogonHoursInfoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

// The comparison is case-sensitive, and null entries are skipped. A rule marked as deleted is
// still returned; selectionChanged is what treats it as undefined.
QLogonHoursPtr LogonHoursInfoModel::findLogonHours(const QString& name) const
{
    for (const QLogonHoursPtr& rule : m_rules) {
        if (rule && rule->name() == name)
            return rule;
    }
    return QLogonHoursPtr();
}

QVariant LogonHoursInfoModel::data(const QModelIndex& index, int role) const
{
    // The last valid row is the group count plus one. This bound keeps every later m_groups.at(row
    // - 2) in range: with three groups, row 4 reads group 2 and row 5 is refused.
    if (!index.isValid() || index.model() != this || index.row() < 0 || index.row() > m_groups.size() + 1
        || index.column() < 0)
        return QVariant();
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole:
        // The names are the server's: by their start when long (a cell
        // lays out what it is given on every paint and size measure).
        if (row == 0)
            return tr("Resulting LogonHours");
        if (row == 1)
            return tr("User: ") + serverText(m_userName);
        return tr("Group: ") + serverText(m_groups.at(row - 2));
    case Qt::ToolTipRole: {
        // A name shown by its start says how long it is.
        if (row == 0)
            return QVariant();
        // An empty note becomes a null variant, so the view shows no tooltip for it.
        const QString note = serverTextNote(row == 1 ? m_userName : m_groups.at(row - 2));
        return note.isEmpty() ? QVariant() : QVariant(note);
    }
    case Qt::DecorationRole: {
        if (index.column() != 0)
            return QVariant();
        QPixmap icon(row < 2 ? QStringLiteral(":/icons/MgmtUser") : QStringLiteral(":/icons/MgmtUserGroup"));
        // The icon is scaled in device pixels and drawn at 24 logical ones: a ratio of 1.5 gives
        // an edge of 36 pixels.
        icon.setDevicePixelRatio(m_devicePixelRatio);
        const int edge = int(24 * m_devicePixelRatio);
        return icon.scaled(edge, edge, Qt::KeepAspectRatio, Qt::FastTransformation);
    }
    // The user and group rules are looked up by name on each request, while row 0 returns the
    // result given to the constructor. A missing rule arrives as a null pointer inside a valid
    // variant, so callers must test the pointer.
    case RuleRole:
        if (row == 0)
            return QVariant::fromValue(m_result);
        if (row == 1)
            return QVariant::fromValue(findLogonHours(m_userName));
        return QVariant::fromValue(findLogonHours(m_groups.at(row - 2)));
    default:
        return QVariant();
    }
}

QVariant LogonHoursInfoModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("User / Group");
    return QVariant();
}

Qt::ItemFlags LogonHoursInfoModel::flags(const QModelIndex& index) const
{
    // The root is no item.
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The model does not override setData, so the base class refuses any edit and the names stay
    // as they are.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

// ---- the dialog -----------------------------------------------------------------

LogonHoursInfoDialog::LogonHoursInfoDialog(const QString& userName, const QStringList& groups,
                                           const QLogonHoursPtr& result, const QList<QLogonHoursPtr>& rules,
                                           QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_userName(userName)
    , m_groups(groups)
    , m_result(result)
    , m_rules(rules)
    , m_ui(std::make_unique<Ui::QLogonHoursInfoDialog>())
{
    m_model = new LogonHoursInfoModel(m_userName, m_groups, m_result, m_rules, this, devicePixelRatioF());
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);
    connect(m_ui->buttonBox->button(QDialogButtonBox::Close), &QPushButton::clicked, this,
            &LogonHoursInfoDialog::acceptInput);
    // The label always interprets markup, so any name put into it must be escaped first, as
    // describeLogonHours does.
    m_ui->InfoLabel->setTextFormat(Qt::RichText);

    QTableView* view = m_ui->elementsListView;
    view->setModel(m_model);
    // The selection model exists only once setModel has run, so the connection must come after it.
    // Setting the current index at the end of the constructor then selects row 0 through this
    // connection and fills the label.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LogonHoursInfoDialog::selectionChanged);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows keep their order: the result, the user, then the groups.
    view->setSortingEnabled(false);
    view->setCurrentIndex(m_model->index(0, 0));
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
LogonHoursInfoDialog::~LogonHoursInfoDialog() = default;

void LogonHoursInfoDialog::selectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    // The argument holds only newly selected items, so it is empty when the one selected row is
    // deselected.
    if (selected.isEmpty()) {
        m_ui->InfoLabel->setText(tr("Select a user or a group."));
        return;
    }
    const QModelIndex current = m_ui->elementsListView->currentIndex();
    if (!current.isValid())
        return;
    const QLogonHoursPtr rule = m_model->data(current, LogonHoursInfoModel::RuleRole).value<QLogonHoursPtr>();
    // The tab's Remove sets lastUpdated to -1 and leaves the rule in the list, so such a rule
    // counts as none here. A new or edited rule has 0 and is described.
    const bool defined = rule && rule->lastUpdated() != -1;
    m_ui->InfoLabel->setText(defined ? describeLogonHours(rule) : tr("No LogonHours defined for user / group!"));
    // The summary quotes the rule's name by its start when long.
    noteServerText(m_ui->InfoLabel, defined ? rule->name() : QString());
}

void LogonHoursInfoDialog::acceptInput()
{
    done(QDialog::Accepted);
}

QString LogonHoursInfoDialog::describeLogonHours(const QLogonHoursPtr& logonHours)
{
    if (!logonHours)
        return QString();
    const QLogonHours& rule = *logonHours;
    // Bounded as a cell shows it: the summary is laid out in a wrapped label.
    const QString name = serverText(rule.name()).toHtmlEscaped();
    const bool group = rule.isGroup();

    if (rule.logonType() == QLogonHours::AlwaysAllowed) {
        return group ? tr("Group members of group <b>%1</b> are always allowed to logon!").arg(name)
                     : tr("User <b>%1</b> is always allowed to logon!").arg(name);
    }
    if (rule.logonType() == QLogonHours::AlwaysDenied) {
        return group ? tr("Group members of group <b>%1</b> are <b>NOT</b> allowed to logon!").arg(name)
                     : tr("User <b>%1</b> is <b>NOT</b> allowed to logon!").arg(name);
    }
    // This must come before the day list, which is meaningful only for custom hours. The type is
    // shown as a signed byte, as the editor shows it.
    if (rule.logonType() != QLogonHours::CustomHours) {
        // Its hours may mean anything: none are listed.
        const QString type = QString::number(static_cast<qint8>(rule.logonType()));
        return group ? tr("The logon hours of group <b>%1</b> are of a type unknown to this console (%2): it "
                          "cannot tell when its members are allowed to logon.")
                           .arg(name, type)
                     : tr("The logon hours of user <b>%1</b> are of a type unknown to this console (%2): it cannot "
                          "tell when the user is allowed to logon.")
                           .arg(name, type);
    }

    QString text = group ? tr("Group members of group <b>%1</b> are allowed to logon on:<br>").arg(name)
                         : tr("User <b>%1</b> is allowed to logon on:<br>").arg(name);
    text += QStringLiteral("<br>");

    // The days are counted first because each separator depends on how many follow. Sunday is
    // included: with Monday, Tuesday and Sunday enabled, Monday ends in a comma and Tuesday in "
    // and".
    int enabledDays = 0;
    for (int day = 0; day < QLogonHours::DaysPerWeek; ++day)
        enabledDays += rule.dayEnabled(QLogonHours::Weekday(day)) ? 1 : 0;
    int remaining = enabledDays;

    // Two-digit hours and minutes in the window's language, not the desktop's.
    const QLocale locale;
    const auto clock = [&locale](const QTime& time) { return locale.toString(time, QStringLiteral("hh:mm")); };
    // The array is indexed by weekday value, so its order must match the enum from Monday at 0 to
    // Saturday at 5. QT_TR_NOOP only marks the texts for translation; the tr() call in the loop
    // looks them up.
    const char* const dayLines[] = {
        QT_TR_NOOP("<b>Monday</b> between <b>%1</b> and <b>%2</b>"),
        QT_TR_NOOP("<b>Tuesday</b> between <b>%1</b> and <b>%2</b>"),
        QT_TR_NOOP("<b>Wednesday</b> between <b>%1</b> and <b>%2</b>"),
        QT_TR_NOOP("<b>Thursday</b> between <b>%1</b> and <b>%2</b>"),
        QT_TR_NOOP("<b>Friday</b> between <b>%1</b> and <b>%2</b>"),
        QT_TR_NOOP("<b>Saturday</b> between <b>%1</b> and <b>%2</b>"),
    };
    for (int day = QLogonHours::Monday; day <= QLogonHours::Saturday; ++day) {
        const auto weekday = QLogonHours::Weekday(day);
        if (!rule.dayEnabled(weekday))
            continue;
        // Both times are filled in by one arg call, and each line is completed before it is
        // appended. A percent sign in the account name, already in the text, is therefore never
        // taken for a placeholder.
        text += tr(dayLines[day]).arg(clock(rule.dayFromTime(weekday)), clock(rule.dayToTime(weekday)));
        text += logonHoursDaySeparator(remaining) + QStringLiteral("<br>");
        // Disabled days skip this step, so the count falls only for days actually listed.
        --remaining;
    }
    // Sunday can only be the last day listed, so its line takes no separator. If it is disabled,
    // the "never" line appears only when no other day is enabled either.
    if (rule.sundayEnabled()) {
        text += tr("<b>Sunday</b> between <b>%1</b> and <b>%2</b><br>")
                    .arg(clock(rule.sundayFromTime()), clock(rule.sundayToTime()));
    } else if (enabledDays == 0) {
        text += tr("<b>never</b>, all days disabled<br>");
    }
    text += QStringLiteral("<br>");

    if (group) {
        text += rule.disconnectAfterHours() ? tr("<b>Users</b> will be <b>disconnected</b> after Logon Hours have passed.")
                                            : tr("<b>Users</b> stay connected, but <b>cannot reconnect</b>.");
    } else {
        text += rule.disconnectAfterHours()
            ? tr("<b>%1</b> will be <b>disconnected</b> after Logon Hours have passed.").arg(name)
            : tr("<b>%1</b> stays connected, but <b>cannot reconnect</b>.").arg(name);
    }
    return text;
}

} // namespace veltrano::gui::security
