/*
 * Checks the marks drawn between neighbouring setlist songs and the reading of credits from a song
 * file's text. A data table describes each setlist as a short string; rowsOf turns it into list
 * rows and fills a map from file name to tuning. The tests pass those rows to transitionMarks with
 * a rule that looks tunings up in that map, then expect setlistMarks to give the same texts row by
 * row.
 */
#include "core/setlist_marks.h"
#include "core/song_credits.h"
#include "core/tonight_key.h"
#include "core/transitions.h"

#include <QTest>

using namespace quillory;

// Marks between neighbouring songs: the same key three times, a capo change, a tuning change, a
// tempo jump; none without the data.

namespace {

// "G" key G; "G/2" capo 2; "G@120" tempo; "G~Drop D" tuning; "-" no key; "|" a divider;
// "!" an instruction. Parts combine: "G/2@120~Drop D".
QList<ListViewItem> rowsOf(const QString &text, QHash<QString, QString> *tunings)
{
    QList<ListViewItem> rows;
    int n = 0;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (word == u"|") {
            rows.append(ListViewItem(SetlistItem::divider("Set")));
            continue;
        }
        if (word == u"!") {
            rows.append(ListViewItem(SetlistItem::instruction("Talk")));
            continue;
        }
        QString rest = word;
        QString tuning;
        // Suffixes are cut from the back, so the order matters. "G/2@120~Drop_D" yields the tuning
        // "Drop D", then tempo 120, then capo 2, and leaves "G". Reading the capo first would hand
        // "2@120~Drop_D" to toLongLong, which gives 0.
        if (const qsizetype t = rest.indexOf(u'~'); t >= 0) {
            // Words are split at spaces, so a tuning in the table spells its space as an
            // underscore.
            tuning = rest.sliced(t + 1).replace(u'_', u' ');
            rest.truncate(t);
        }
        // Stays 0 without "@", which the "tempo unknown" row relies on as no data.
        qint64 tempo = 0;
        if (const qsizetype t = rest.indexOf(u'@'); t >= 0) {
            tempo = rest.sliced(t + 1).toLongLong();
            rest.truncate(t);
        }
        qint64 capo = 0;
        if (const qsizetype c = rest.indexOf(u'/'); c >= 0) {
            capo = rest.sliced(c + 1).toLongLong();
            rest.truncate(c);
        }
        // Only songs advance the number, so each gets its own file name, the key under which its
        // tuning is found.
        const QString file = QStringLiteral("song%1.cho").arg(n++);
        auto song = SetlistItem::song(file, file, {}, {}, 180, tempo, 0);
        song->setKey(rest == u"-" ? QString() : rest);
        song->setCapo(capo);
        if (!tuning.isEmpty())
            tunings->insert(file, tuning);
        rows.append(ListViewItem(song));
    }
    return rows;
}

} // namespace

class TestTransitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void marks_data();
    void marks();
    void tonightKeyCounts();
    void creditsOfASongFile_data();
    void creditsOfASongFile();
};

void TestTransitions::marks_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<qint64>("tempoJump");
    QTest::addColumn<QStringList>("marks"); // per row: the short texts, joined by ","

    // The fourth G still reads 3: the number does not count on with the run.
    QTest::newRow("same key three times")
        << "G G G G A" << qint64(30) << QStringList{"", "", "key\u00D73", "key\u00D73", ""};
    QTest::newRow("twice is fine") << "G G A G" << qint64(30) << QStringList{"", "", "", ""};
    QTest::newRow("an instruction between counts not")
        << "G G ! G" << qint64(30) << QStringList{"", "", "", "key\u00D73"};
    // G/3 gets no capo mark because nothing is compared across the divider; A is then compared
    // with G/3, so capo 3 to 0 counts.
    QTest::newRow("a divider starts the count afresh")
        << "G G | G/3 A~Drop_D" << qint64(30) << QStringList{"", "", "", "", "capo,tuning"};
    QTest::newRow("capo on and off")
        << "G G/2 A/2 C" << qint64(30) << QStringList{"", "capo", "", "capo"};
    QTest::newRow("a song without key or capo gives no data")
        << "- -/2 -" << qint64(30) << QStringList{"", "", ""};
    QTest::newRow("no key, no capo: no data") << "- - G" << qint64(30) << QStringList{"", "", ""};
    // A song without a tuning counts as standard, so B is marked, and case is ignored between B
    // and C.
    QTest::newRow("tuning change, and back to standard")
        << "A B~Drop_D C~drop_d D~standard" << qint64(30)
        << QStringList{"", "tuning", "", "tuning"};
    QTest::newRow("no tuning anywhere") << "A@100 B@100" << qint64(30) << QStringList{"", ""};
    // The steps are +31, -30 and -31: both directions count, but only beyond 30.
    QTest::newRow("tempo jump above the threshold")
        << "A@90 B@121 C@91 D@60" << qint64(30) << QStringList{"", "tempo", "", "tempo"};
    QTest::newRow("tempo on the threshold") << "A@90 B@120" << qint64(30) << QStringList{"", ""};
    // C is compared with B alone, not with A further back, so the 70 between A and C goes
    // unmarked.
    QTest::newRow("tempo unknown") << "A@90 B C@160" << qint64(30) << QStringList{"", "", ""};
    QTest::newRow("tempo threshold off") << "A@60 B@200" << qint64(0) << QStringList{"", ""};
    // The third G completes the run although the first has a capo; its missing tempo gives no
    // tempo mark.
    QTest::newRow("several at once") << "G/2@80 G@140 G~DADGAD" << qint64(30)
                                     << QStringList{"", "capo,tempo", "key\u00D73,tuning"};
}

void TestTransitions::marks()
{
    QFETCH(QString, rows);
    QFETCH(qint64, tempoJump);
    QFETCH(QStringList, marks);
    QHash<QString, QString> tunings;
    const QList<ListViewItem> list = rowsOf(rows, &tunings);
    TransitionRules rules;
    rules.tempoJump = tempoJump;
    // Holds the map by reference, so the map must outlive every use of the rules.
    rules.tuningOf = [&tunings](const SetlistItem &song) {
        return tunings.value(song.fileName());
    };
    QStringList shown;
    const QList<QList<TransitionMark>> found = transitionMarks(list, rules);
    for (const QList<TransitionMark> &row : found) {
        QStringList texts;
        for (const TransitionMark &mark : row) {
            texts.append(shortText(mark));
            QVERIFY(!mark.tip.isEmpty());
        }
        shown.append(texts.join(u','));
    }
    QCOMPARE(shown, marks);

    // The setlist shows them behind the title, the tooltip says what they are.
    const QList<RowMarks> rowMarks = setlistMarks(MarkContext{&list, {}, 0, nullptr, rules});
    for (qsizetype i = 0; i < list.size(); ++i)
        QCOMPARE(rowMarks[i].marks.join(u','), marks[i]);
}

void TestTransitions::tonightKeyCounts()
{
    QHash<QString, QString> tunings;
    QList<ListViewItem> rows = rowsOf("G G A", &tunings);
    // The written keys are G, G, A; only tonight's key makes the third song complete the run.
    rows[2] = ListViewItem(withTonightKey(rows[2].item, "G"));
    const QList<QList<TransitionMark>> marks = transitionMarks(rows, {});
    QCOMPARE(marks[2].size(), 1);
    QCOMPARE(marks[2][0].tip, QString("Third song in a row in G"));
}

void TestTransitions::creditsOfASongFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SongCredits>("credits");
    QTest::newRow("all three") << "{title: A}\n{composer: Ann Lee}\n{lyricist: Bo Day}\n"
                                  "{tuning: Drop D}\n[D]words"
                               << SongCredits{"Ann Lee", "Bo Day", "Drop D"};
    // The directive name matches in any case, and spaces around the value are dropped.
    QTest::newRow("meta forms") << "{meta: composer Ann Lee}\n{META: tuning  DADGAD }"
                                << SongCredits{"Ann Lee", "", "DADGAD"};
    QTest::newRow("the first of each")
        << "{tuning: Open G}\n{tuning: Drop D}" << SongCredits{"", "", "Open G"};
    QTest::newRow("empty values say nothing") << "{tuning: }\n{composer:  }" << SongCredits{};
    QTest::newRow("not a directive") << "tuning: Drop D\n{tunings: Drop D}" << SongCredits{};
}

void TestTransitions::creditsOfASongFile()
{
    QFETCH(QString, text);
    QFETCH(SongCredits, credits);
    QCOMPARE(readSongCredits(text), credits);
}

QTEST_GUILESS_MAIN(TestTransitions)
#include "test_transitions.moc"
