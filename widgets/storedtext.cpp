#include "storedtext.h"

#include <QLineEdit>
#include <QString>

namespace veltrano::gui {

void showStoredText(QLineEdit* edit, const QString& text)
{
    edit->setMaxLength(qMax(edit->maxLength(), text.size()));
    edit->setText(text);
}

} // namespace veltrano::gui
