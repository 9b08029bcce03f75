#pragma once

#include "core/settings.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace quillory {

// The dialog that asks for a source's name and folder. "..." opens the folder picker in the
// folder that the Path field names; a chosen folder replaces the field's text. The name is
// handed back exactly as typed. The Path field is free text: a relative path ("lib") is handed
// back made absolute against the working folder, and cleaned, so that the source names the same
// folder wherever the program is started later. An empty path stays empty. "Include subfolders"
// is the source's option to read the songs of every folder below its own.
class SourceDialog : public QDialog
{
    Q_OBJECT
public:
    SourceDialog(const QString &title, const QString &name, const QString &path,
                 QWidget *parent = nullptr, bool includeSubfolders = false);

    SourceEntry entry() const;

private:
    void choosePath();

    QLineEdit *m_name = nullptr;
    QLineEdit *m_path = nullptr;
    QCheckBox *m_includeSubfolders = nullptr;
};

} // namespace quillory
