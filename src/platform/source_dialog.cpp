/*
 * Builds the form for a source's name, folder and subfolder option, and turns the fields into a
 * SourceEntry. The constructor only lays out the widgets and connects the buttons; the typed path
 * is left alone until entry() is called, which expands, completes and cleans it. The browse button
 * goes back through Prompts, so a queued folder answers it without a picker.
 */
#include "platform/source_dialog.h"

#include "platform/icons.h"
#include "platform/keyboard_reach.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillory {

namespace {

constexpr int kContentWidth = 350;

// Makes the small caption above a field. Only the size changes; the family stays the one the label
// already has.
QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

} // namespace

SourceDialog::SourceDialog(const QString &title, const QString &name, const QString &path,
                           QWidget *parent, bool includeSubfolders)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("sourceDialog"));
    setWindowTitle(title);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(8);

    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("sourceDialogHeading"));
    QFont headingFont(robotoFamily());
    headingFont.setPixelSize(22);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    layout->addSpacing(8);

    auto *content = new QWidget(this);
    content->setFixedWidth(kContentWidth);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(4);

    m_name = new QLineEdit(name, content);
    m_name->setObjectName(QStringLiteral("sourceNameField"));
    fields->addWidget(fieldLabel(QStringLiteral("Name"), content));
    fields->addWidget(m_name);
    fields->addSpacing(8);

    m_path = new QLineEdit(path, content);
    m_path->setObjectName(QStringLiteral("sourcePathField"));
    auto *browse = new QPushButton(QStringLiteral("..."), content);
    browse->setObjectName(QStringLiteral("browseButton"));
    // Push buttons in a dialog are auto-default unless told otherwise and take over Enter when
    // focused; switching that off here and on "Cancel" leaves "OK" as the default.
    browse->setAutoDefault(false);
    makeKeyboardReachable(browse, 4);
    browse->setFixedWidth(40);
    connect(browse, &QPushButton::clicked, this, &SourceDialog::choosePath);
    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(8);
    // The field takes what the fixed parts leave: 350 minus 40 for the button and 8 for the gap is
    // 302 pixels.
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(browse);
    fields->addWidget(fieldLabel(QStringLiteral("Path"), content));
    fields->addLayout(pathRow);
    fields->addSpacing(8);

    m_includeSubfolders = new QCheckBox(QStringLiteral("Include subfolders"), content);
    m_includeSubfolders->setObjectName(QStringLiteral("includeSubfoldersBox"));
    m_includeSubfolders->setChecked(includeSubfolders);
    fields->addWidget(m_includeSubfolders);
    layout->addWidget(content);
    layout->addSpacing(16);

    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    makeKeyboardReachable(cancel, 23);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    makeKeyboardReachable(ok, 23);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    m_name->setFocus();
}

SourceEntry SourceDialog::entry() const
{
    const bool includeSubfolders = m_includeSubfolders->isChecked();
    QString path = m_path->text();
    // Returned early because making an empty path absolute would name the working folder instead.
    if (path.isEmpty())
        return SourceEntry{m_name->text(), path, includeSubfolders};
    // "~" is what a shell user types for the home folder.
    if (path == u"~" || path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    // A path that is already absolute is only cleaned. With the working folder /srv/app, "lib"
    // becomes /srv/app/lib; with the home folder /home/user, "~/songs/../lib" is first
    // /home/user/songs/../lib and then /home/user/lib. Cleaning works on the text alone, so the
    // folder need not exist.
    path = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    // Qt works with forward slashes internally, so the system's separators are put in last.
    return SourceEntry{m_name->text(), QDir::toNativeSeparators(path), includeSubfolders};
}

void SourceDialog::choosePath()
{
    // A cancelled picker gives nothing, and the field keeps its text.
    if (const std::optional<QString> folder = Prompts::instance().pickFolder(this, m_path->text()))
        m_path->setText(*folder);
}

} // namespace quillory
