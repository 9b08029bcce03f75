#pragma once

#include <QWidget>

class QLineEdit;

namespace quillory {

class SetlistDocument;

// The line under the plan bar that says when and where the gig is and when it must be over:
// Date, Venue and Curfew. Each field goes into the setlist's plan when its editing ends, as one
// step that undo takes back; a text that is no date or time is refused with a message.
class GigBar : public QWidget
{
    Q_OBJECT
public:
    explicit GigBar(SetlistDocument &document, QWidget *parent = nullptr);
    ~GigBar() override;

    QLineEdit *dateField() const { return m_date; }
    QLineEdit *venueField() const { return m_venue; }
    QLineEdit *curfewField() const { return m_curfew; }
    // Shows the plan as the setlist has it, in the fields that are not being typed in.
    void sync();

private:
    void takeDate();
    void takeVenue();
    void takeCurfew();
    void refuse(const QString &why);

    SetlistDocument &m_document;
    QLineEdit *m_date = nullptr;
    QLineEdit *m_venue = nullptr;
    QLineEdit *m_curfew = nullptr;
};

} // namespace quillory
