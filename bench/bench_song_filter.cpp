// The search field and undo on large lists. Each benchmark times the operation and a floor in the
// same iteration (AgainstFloor) and reports op_ms, floor_ms and their ratio.
#include "against_floor.h"
#include "core/global_data.h"
#include "core/home_page_logic.h"
#include "core/setlist_document.h"
#include "core/source_loader.h"
#include "library_generator.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace quillory;

namespace {

constexpr int libraryRows = 100000;
constexpr int editedRows = 5000;
constexpr int millionRows = 1000000;

// Titles and artists of made-up words, some with accents, each song in one of 200 books.
std::shared_ptr<Source> makeLibrary(int count)
{
    static const QStringList syllables{"la", "mo", "ké",  "ran", "tor", "vel", "pi", "sun",
                                       "dé", "ka", "rim", "o",   "ne",  "bas", "lu", "ther"};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, int(syllables.size()) - 1);
    const auto word = [&] {
        QString text;
        for (int s = 0; s < 3; ++s)
            text += syllables[pick(random)];
        text[0] = text[0].toUpper();
        return text;
    };
    auto library = std::make_shared<Source>();
    for (int i = 0; i < count; ++i) {
        const SetlistItemPtr song = SetlistItem::song(
            QStringLiteral("song %1.cho").arg(i), word() + u' ' + word() + u' ' + word(),
            QStringLiteral("The ") + word(), QString(), 200, 100, 5);
        library->addSong(song);
        library->addToBook(QStringLiteral("Book ") + word(), song);
    }
    library->sortByTitle();
    return library;
}

GlobalDataManager &globalWith(int songs)
{
    static GlobalDataManager global;
    static int installed = -1;
    if (installed != songs) {
        global.dataLayer.installSource(makeLibrary(songs));
        installed = songs;
    }
    return global;
}

// Reads every code unit of every song's title and artist once: what any search of these texts
// must at least do.
qsizetype readAllTexts(const QList<SetlistItemPtr> &songs)
{
    qsizetype sum = 0;
    for (const SetlistItemPtr &song : songs) {
        for (const QChar c : std::as_const(song->title()))
            sum += c.unicode();
        for (const QChar c : std::as_const(song->artist()))
            sum += c.unicode();
    }
    return sum;
}

// One keystroke that has to look at every row of range(0) songs: the text changes to a word that
// the rows found so far do not narrow. Floor: one pass over the rows' titles and artists.
void BM_filterKeystroke(benchmark::State &state)
{
    GlobalDataManager &global = globalWith(int(state.range(0)));
    HomePageManager manager(global);
    manager.loadSourceAll();
    manager.setSourceFilterText(QStringLiteral("ran"));

    const QList<SetlistItemPtr> &songs = global.dataLayer.source->allSongs->items;
    const QStringList texts{QStringLiteral("ke"), QStringLiteral("mo")};
    int turn = 0;
    qsizetype shown = 0;
    AgainstFloor timing;
    timing.run(
        state,
        [&] {
            benchmark::DoNotOptimize(readAllTexts(songs));
        },
        [&] {
            manager.setSourceFilterText(texts[turn % 2]);
            shown = manager.sourceItems().size();
            ++turn;
        });
    timing.report(state, "filter");
    state.counters["shown"] = double(shown);
}

// The first keystroke after a load of range(0) songs from files (in range(1) × range(1) album
// folders, or flat for 0), as the program makes them: each round installs the loaded library anew
// (a new list of songs, as every load gives) and shows all songs untimed, then times typing one
// word. Floor: one pass over the titles and artists, as above. Its ratio should be that of
// BM_filterKeystroke: nothing is built at that moment.
void BM_firstKeystrokeAfterLoad(benchmark::State &state)
{
    const int spread = int(state.range(1));
    const QString folder = persistentBenchLibrary(int(state.range(0)), spread);
    if (folder.isEmpty()) {
        state.SkipWithError("the library could not be generated");
        return;
    }
    ReadOptions options;
    options.includeSubfolders = spread > 0;
    const SourceLoad loaded = readSource(folder, nullptr, options);
    GlobalDataManager global;
    HomePageManager manager(global);
    const QList<SetlistItemPtr> &songs = loaded.source->allSongs->items;
    qsizetype shown = 0;
    AgainstFloor timing;
    timing.run(
        state,
        [&] {
            benchmark::DoNotOptimize(readAllTexts(songs));
        },
        [&] {
            manager.setSourceFilterText(QStringLiteral("ri"));
            shown = manager.sourceItems().size();
        },
        [&] {
            manager.setSourceFilterText(QString());
            auto fresh = std::make_shared<Source>(*loaded.source);
            fresh->allSongs = std::make_shared<Setlist>(*loaded.source->allSongs);
            global.dataLayer.installSource(fresh);
            manager.loadSourceAll();
        });
    timing.report(state, "filter");
    state.counters["shown"] = double(shown);
}

// Typing a word letter by letter into 100,000 songs, then clearing the field: seven filterings,
// most of which look only at the rows the letters before found. Floor: seven passes over the
// texts as above.
void BM_filterTyping(benchmark::State &state)
{
    GlobalDataManager &global = globalWith(libraryRows);
    HomePageManager manager(global);
    manager.loadSourceAll();
    manager.setSourceFilterText(QStringLiteral("x"));
    manager.setSourceFilterText(QString());

    const QList<SetlistItemPtr> &songs = global.dataLayer.source->allSongs->items;
    const QStringList typed{"k", "ke", "ké", "kér", "kéra", "kéran", ""};
    AgainstFloor timing;
    timing.run(
        state,
        [&] {
            for (qsizetype i = 0; i < typed.size(); ++i)
                benchmark::DoNotOptimize(readAllTexts(songs));
        },
        [&] {
            for (const QString &text : typed)
                manager.setSourceFilterText(text);
        });
    timing.report(state, "typing");
}

// Undoes a change to a setlist of 5,000 rows and does it again. Floor: building the 5,000 rows
// of a setlist state from its songs twice, which showing two other states needs at least.
template<typename Setlist>
void timeUndoRedo(benchmark::State &state, Setlist &setlist, const QList<SetlistItemPtr> &items)
{
    AgainstFloor timing;
    timing.run(
        state,
        [&] {
            for (int shown = 0; shown < 2; ++shown) {
                QList<ListViewItem> rows;
                rows.reserve(items.size());
                for (const SetlistItemPtr &item : items)
                    rows.append(ListViewItem(item));
                benchmark::DoNotOptimize(rows.constData());
            }
        },
        [&] {
            setlist.undo();
            setlist.redo();
        });
    timing.report(state, "undo_redo");
    state.counters["rows"] = double(items.size());
}

// In the view model.
void BM_undoRedo(benchmark::State &state)
{
    GlobalDataManager &global = globalWith(editedRows);
    HomePageManager manager(global);
    manager.loadSourceAll();
    manager.sourceSelectBetween(0, int(manager.sourceItems().size()) - 1);
    manager.addSelectedToList();
    manager.moveItem(0, editedRows);

    QList<SetlistItemPtr> items;
    for (const ListViewItem &row : std::as_const(manager.setlistItems()))
        items.append(row.item);
    timeUndoRedo(state, manager, items);
}

// Through the setlist document, whose every edit and undo goes through one gate.
void BM_undoRedoDocument(benchmark::State &state)
{
    GlobalDataManager &global = globalWith(editedRows);
    SetlistDocument document(global.settings);
    document.appendSongs(global.getAllSongs()->items);
    document.moveRow(0, editedRows);
    timeUndoRedo(state, document, document.items());
}

} // namespace

BENCHMARK(BM_filterKeystroke)
    ->Arg(libraryRows)
    ->Arg(millionRows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
// {songs, spread}: 100,000 songs in one folder, a million in one folder and in 32 × 32 folders.
BENCHMARK(BM_firstKeystrokeAfterLoad)
    ->Args({libraryRows, 0})
    ->Args({millionRows, 0})
    ->Args({millionRows, 32})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_filterTyping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_undoRedo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_undoRedoDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_MAIN();
