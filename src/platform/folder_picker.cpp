#include "platform/folder_picker.h"

#include <QDir>
#include <QFileDialog>

namespace quillory {

std::optional<QString> QtFolderPicker::pickFolder(QWidget *parent, const QString &startFolder)
{
    m_lastStartFolder = startFolder;
    if (m_hasNextAnswer) {
        m_hasNextAnswer = false;
        return std::exchange(m_nextAnswer, std::nullopt);
    }
    const QString chosen = QFileDialog::getExistingDirectory(parent, QString(), startFolder);
    if (chosen.isEmpty())
        return std::nullopt;
    // Paths are shown and stored the way the user's system writes them (backslashes on Windows).
    return QDir::toNativeSeparators(chosen);
}

void QtFolderPicker::setNextAnswer(std::optional<QString> answer)
{
    m_hasNextAnswer = true;
    m_nextAnswer = std::move(answer);
}

} // namespace quillory
