#include "core/library.h"
#include "library_files.h"

#include <QTest>

using namespace quillory;


class TestLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addKeepsTitleOrder();
};

void TestLibrary::addKeepsTitleOrder()
{
    Source source;
    for (const char *title : {"b", "D", "a", "C"}) {
        const auto song = SetlistItem::song(QString(title) + ".cho", title, {}, {}, 0, 0, 0);
        source.addSong(song);
        source.addToBook("Mixed", song);
    }
    QCOMPARE(titlesOf(source.allSongs->items), (QStringList{"C", "D", "a", "b"}));
    QCOMPARE(titlesOf(source.findBook("Mixed")->items), (QStringList{"C", "D", "a", "b"}));

    source.addToSetlist("Gig", source.allSongs->items[3]);
    source.addToSetlist("Gig", source.allSongs->items[0]);
    QCOMPARE(titlesOf(source.findSetlist("Gig")->items), (QStringList{"b", "C"}));
}

QTEST_GUILESS_MAIN(TestLibrary)
#include "test_library.moc"
