#pragma once

#include "core/settings.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quillory {

class GlobalDataManager;

// The "Sources" group of the settings screen: the heading with "Add new...", and a framed box with
// one row per source (its box icon, name, path, a pencil and a bin). Adding, editing and deleting
// go through the source dialog and change the sources of the GlobalDataManager's settings at
// once; the rows follow each change.
class SourcesSection : public QWidget
{
    Q_OBJECT
public:
    explicit SourcesSection(GlobalDataManager &gdm, QWidget *parent = nullptr);

    // How long the alert stays, in milliseconds.
    void setAlertDuration(int milliseconds);

    // Shows the sources as they are now, in the order of the settings' sorted list.
    void rebuild();

    // "Add new...": asks for a new source and adds it, or gives an existing one its new path.
    void createSource();
    // The pencil of a source row.
    void editSource(const QString &name, const QString &path, bool includeSubfolders = false);
    // The bin of a source row. The active source is never deleted.
    void deleteSource(const QString &name);
    // The source dialog: the pair as typed, or nothing when cancelled.
    std::optional<SourceEntry> sourceInfo(const QString &title, const QString &name,
                                          const QString &path, bool includeSubfolders = false);
    // The alert that the active source cannot be deleted.
    void showDeleteRefused();

private:
    QWidget *buildRow(const SourceEntry &source, bool active);

    GlobalDataManager &m_gdm;
    int m_alertDuration;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
};

} // namespace quillory
