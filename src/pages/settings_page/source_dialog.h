#pragma once

#include "services/settings.h"

#include <QDialog>

class FolderPicker;
class QLineEdit;

// The dialog that asks for a source's name and folder. "..." opens the folder picker in the
// folder that the Path field names; a chosen folder replaces the field's text. The texts are
// handed back exactly as typed.
class SourceDialog : public QDialog
{
    Q_OBJECT
public:
    SourceDialog(const QString &title, const QString &name, const QString &path,
                 FolderPicker &picker, QWidget *parent = nullptr);

    SourceEntry entry() const;

private:
    void choosePath();

    FolderPicker &m_picker;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_path = nullptr;
};
