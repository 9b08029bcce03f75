/*
 * Edits the date, venue and curfew of a setlist's plan in three labelled fields. The plan in the
 * document is what counts: sync copies it into the fields, and the end of an edit, by Return or
 * loss of focus, runs that field's take method. That method offers the text to the document and
 * then fills the field from the plan again. The document is held by reference and must outlive the
 * bar.
 */
#include "pages/home_page/gig_bar.h"

#include "core/plan_format.h"
#include "core/setlist_document.h"
#include "pages/home_page/late_clear_button.h"
#include "platform/alert_bar.h"
#include "platform/keyboard_reach.h"
#include "platform/theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quillory {

namespace {

// No curfew gives an empty text, the same that the user leaves in the field to have none.
QString curfewText(const SetPlan &plan)
{
    return plan.curfew ? exactClockText(*plan.curfew) : QString();
}

} // namespace

GigBar::GigBar(SetlistDocument &document, QWidget *parent)
    : QWidget(parent),
      m_document(document)
{
    setObjectName(QStringLiteral("gigBar"));
    // The line never widens the setlist's half of a narrow window; its fields give way instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(1);
    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(6);
    // Appends a caption and its field, so the order of the calls below is the order on the line.
    const auto field = [this, bar](const QString &label, const QString &name,
                                   const QString &placeholder, const QString &tip) {
        auto *caption = new QLabel(label, this);
        caption->setFont(theme::bodyFont(14));
        auto *edit = new TypingField(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        edit->setToolTip(tip);
        // Reached by a click; Tab keeps to the commands of the screen.
        edit->setFocusPolicy(Qt::ClickFocus);
        bar->addWidget(caption);
        bar->addWidget(edit);
        return edit;
    };
    m_date = field(QStringLiteral("Date"), QStringLiteral("gigDateField"),
                   QStringLiteral("yyyy-mm-dd"), QStringLiteral("The day of the gig"));
    m_date->setFixedWidth(104);
    bar->addSpacing(4);
    m_venue = field(QStringLiteral("Venue"), QStringLiteral("venueField"), QString(),
                    QStringLiteral("Where the gig is"));
    m_venue->setMinimumWidth(60);
    // The other two fields have fixed widths, so the venue takes up the spare room.
    bar->setStretchFactor(m_venue, 1);
    bar->addSpacing(4);
    m_curfew
        = field(QStringLiteral("Curfew"), QStringLiteral("curfewField"), QStringLiteral("hh:mm"),
                QStringLiteral("When the last song must be over; empty for no curfew"));
    m_curfew->setFixedWidth(84);

    connect(m_date, &QLineEdit::editingFinished, this, &GigBar::takeDate);
    connect(m_venue, &QLineEdit::editingFinished, this, &GigBar::takeVenue);
    connect(m_curfew, &QLineEdit::editingFinished, this, &GigBar::takeCurfew);
    sync();
}

GigBar::~GigBar()
{
    // A field with the focus reports its edit as it loses the focus, after this part is gone.
    for (QLineEdit *edit : {m_date, m_venue, m_curfew})
        edit->disconnect(this);
}

void GigBar::sync()
{
    const SetPlan &plan = m_document.plan();
    // A field with the focus is skipped, or a change of the plan would wipe out half-typed text.
    // It catches up when its edit ends.
    if (!m_date->hasFocus())
        m_date->setText(gigDateText(plan.date));
    if (!m_venue->hasFocus())
        m_venue->setText(plan.venue);
    if (!m_curfew->hasFocus())
        m_curfew->setText(curfewText(plan));
}

void GigBar::takeDate()
{
    const QString text = m_date->text().trimmed();
    const QDate date = readGigDate(text);
    // setGig takes date and venue together. The venue comes from the plan, not from its field,
    // which may hold text not yet taken.
    if (text.isEmpty() || date.isValid())
        m_document.setGig(date, m_document.plan().venue);
    else
        refuse(u'\u201C' + text + QStringLiteral("\u201D is not a date. Type it as 2026-12-19."));
    // Runs after a refusal too: the rejected text gives way to the plan's date. setText does not
    // emit editingFinished, so this starts no second round.
    m_date->setText(gigDateText(m_document.plan().date));
}

void GigBar::takeVenue()
{
    // Unlike the date and the curfew, the venue is neither trimmed nor checked here.
    m_document.setGig(m_document.plan().date, m_venue->text());
    m_venue->setText(m_document.plan().venue);
}

void GigBar::takeCurfew()
{
    const QString text = m_curfew->text().trimmed();
    const TypedClockTime typed = readTypedClockTime(text);
    // When the text cannot be read, the plan keeps its old curfew and the reader's own reason is
    // shown.
    if (text.isEmpty() || typed.seconds)
        m_document.setCurfew(typed.seconds);
    else
        refuse(typed.refusal);
    m_curfew->setText(curfewText(m_document.plan()));
}

void GigBar::refuse(const QString &why)
{
    AlertBar::showAlert(this, why, AlertBar::warningColor(), 6000);
}

} // namespace quillory
