#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace quillory {

// Asks the user for a folder.
class FolderPicker
{
public:
    virtual ~FolderPicker() = default;
    // The chosen folder's full path, or nothing when the user cancels or no picker can be shown.
    // The picker opens in startFolder.
    virtual std::optional<QString> pickFolder(QWidget *parent, const QString &startFolder) = 0;
};

// The platform's folder dialog.
class QtFolderPicker : public FolderPicker
{
public:
    std::optional<QString> pickFolder(QWidget *parent, const QString &startFolder) override;

    // For tests only: the next pickFolder gives this answer instead of showing the dialog.
    void setNextAnswer(std::optional<QString> answer);
    // For tests only: the folder the last pickFolder was asked to start in.
    QString lastStartFolder() const { return m_lastStartFolder; }

private:
    bool m_hasNextAnswer = false;
    std::optional<QString> m_nextAnswer;
    QString m_lastStartFolder;
};

} // namespace quillory
