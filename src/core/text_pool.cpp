#include "core/text_pool.h"

#include <QHash>
#include <QMutex>

#include <array>
#include <atomic>
#include <memory>

namespace quillory::text_pool {

namespace {

// Texts stand in blocks that never move once made, so a text can be read without the lock while
// another thread adds one: a number tells its block and its place there.
constexpr quint32 kBlockBits = 12;
constexpr quint32 kBlockSize = 1u << kBlockBits;
constexpr quint32 kBlocks = 1u << 14; // 67 million texts

struct Pool
{
    QMutex mutex;
    quint32 count = 1; // number 0 is the empty text
    QHash<QStringView, quint32> numbers; // each key views a text of the blocks
    std::array<std::atomic<QString *>, kBlocks> blocks{};
};

Pool &pool()
{
    // Never destroyed: songs still read their texts while the program shuts down.
    static Pool *const instance = [] {
        auto *made = new Pool;
        made->blocks[0].store(new QString[kBlockSize], std::memory_order_release);
        return made;
    }();
    return *instance;
}

} // namespace

TextId idOf(QStringView text)
{
    if (text.isEmpty())
        return TextId::Empty;
    Pool &texts = pool();
    const QMutexLocker lock(&texts.mutex);
    if (const auto found = texts.numbers.constFind(text); found != texts.numbers.cend())
        return TextId(found.value());
    const quint32 number = texts.count;
    const quint32 block = number >> kBlockBits;
    // Beyond that many different texts a library would not fit in memory anyway.
    if (block >= kBlocks)
        qFatal("More different song texts than the program can name");
    QString *blockTexts = texts.blocks[block].load(std::memory_order_relaxed);
    if (!blockTexts) {
        blockTexts = new QString[kBlockSize];
        texts.blocks[block].store(blockTexts, std::memory_order_release);
    }
    QString &stored = blockTexts[number & (kBlockSize - 1)];
    stored = text.toString();
    texts.numbers.insert(QStringView(stored), number);
    ++texts.count;
    return TextId(number);
}

const QString &textOf(TextId id)
{
    const quint32 number = quint32(id);
    const QString *block = pool().blocks[number >> kBlockBits].load(std::memory_order_acquire);
    return block[number & (kBlockSize - 1)];
}

} // namespace quillory::text_pool
