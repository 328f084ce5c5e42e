/*
 * Turns icon files into a list of previews and hands out the bytes behind the current one.
 * selectFile() passes a path to loadIconFile(), which reads the bytes for addIcon(); there the
 * picture is decoded for display while the bytes travel with the list item, and save() copies them
 * into m_iconData.
 */
#include "iconselectordialog.h"

#include "ui_iconselectordialog.h"

#include "iconpreview.h"
#include "dialogflags.h"
#include "PickedFile.h"
#include "webaccess/QResourceIcon.h"

#include <QFileDialog>
#include <QItemSelection>
#include <QListWidgetItem>
#include <QPixmap>

namespace veltrano::gui::rdwebaccess {

namespace {

// In logical pixels; addIcon() multiplies it by the device pixel ratio.
constexpr int kPreviewHeight = 128;

} // namespace

IconSelectorDialog::IconSelectorDialog(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, f)
    , m_ui(std::make_unique<Ui::IconSelectorDialog>())
{
    qRegisterMetaType<privateData>("veltrano::gui::rdwebaccess::privateData");
    m_ui->setupUi(this);
    setWindowFlags(kDialogFlags);

    m_ui->iconListWidget->setViewMode(QListView::IconMode);
    m_ui->iconListWidget->setIconSize(QSize(kPreviewHeight, kPreviewHeight));
    m_ui->iconListWidget->setResizeMode(QListView::Adjust);

    connect(m_ui->saveButton, &QPushButton::clicked, this, &IconSelectorDialog::save);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->selectButton, &QPushButton::clicked, this, &IconSelectorDialog::selectFile);
    connect(m_ui->iconListWidget->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &IconSelectorDialog::selectionChanged);
}

// Clearing may call selectionChanged(), which uses m_ui, so it happens here, before the members
// are destroyed.
IconSelectorDialog::~IconSelectorDialog()
{
    clearIcons();
}

void IconSelectorDialog::selectFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Icon"), QString(), tr("Icons (*.ico)"));
    if (path.isEmpty()) {
        m_ui->selectLabel->setText(tr("File : <select first>"));
        return;
    }
    // Set before loading, because loadIconFile() and addIcon() append the reason for a refusal to
    // this text.
    m_ui->selectLabel->setText(tr("File : ") + path);
    if (path.endsWith(QLatin1String(".ico"), Qt::CaseSensitive))
        loadIconFile(path);
}

bool IconSelectorDialog::loadIconFile(const QString& path)
{
    // A regular file of at most the largest icon the console takes, read no
    // further than one byte beyond it; otherwise the reason beside the name.
    QByteArray bytes;
    QString reason;
    if (PickedFile::read(path, veltrano::data::rdwebaccess::kMaxIconBytes, bytes, &reason) != PickedFile::Read) {
        m_ui->selectLabel->setText(m_ui->selectLabel->text() + QStringLiteral(" — ") + reason);
        return false;
    }
    return addIcon(bytes);
}

bool IconSelectorDialog::addIcon(const QByteArray& bytes)
{
    QString refusal;
    const QImage image = iconPreviewImage(bytes, nullptr, &refusal);
    if (!refusal.isEmpty())
        m_ui->selectLabel->setText(m_ui->selectLabel->text() + QStringLiteral(" — ") + refusal);
    if (image.isNull())
        return false;

    // At a ratio of 1.5 the picture is scaled to 192 pixels high and then marked with 1.5, so it
    // takes up 128 logical pixels and stays sharp. The width follows the proportions.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(image).scaledToHeight(qRound(kPreviewHeight * ratio), Qt::FastTransformation);
    pixmap.setDevicePixelRatio(ratio);

    auto* item = new QListWidgetItem(QIcon(pixmap), QString());
    // Keeps the file's bytes, not the scaled picture. The size is taken from the same array, so
    // save() cannot copy past its end.
    item->setData(Qt::UserRole, QVariant::fromValue(privateData{static_cast<quint64>(bytes.size()), bytes}));
    m_ui->iconListWidget->addItem(item);
    return true;
}

void IconSelectorDialog::clearIcons()
{
    m_ui->iconListWidget->clear();
}

// Receives just the newly selected part of the signal: moving to another preview passes that one
// and enables Save, while clearing the selection passes nothing and disables it.
void IconSelectorDialog::selectionChanged(const QItemSelection& p_selection)
{
    m_ui->saveButton->setEnabled(!p_selection.isEmpty());
}

void IconSelectorDialog::save()
{
    const QListWidgetItem* item = m_ui->iconListWidget->currentItem();
    if (!item)
        return;
    const auto stored = item->data(Qt::UserRole).value<privateData>();
    // The explicit length matters: icon data contains zero bytes, and a plain C-string assignment
    // would stop at the first.
    m_iconData.assign(stored.data.constData(), static_cast<size_t>(stored.size));
    accept();
}

} // namespace veltrano::gui::rdwebaccess
