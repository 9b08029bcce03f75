#pragma once

// Plain, slow forms of the file rules, written apart from the program's hand-made matchers so
// that the fuzzers can hold the two against each other on any input. Regular expressions here
// spell out for PCRE2 what the patterns mean in ECMAScript: "\s" as its exact class (U+FEFF in,
// U+0085 out), "." without the four line terminators, keywords folded within ASCII only, and
// "$" as the very end of the text.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace reference {

// The white space that lines are trimmed of.
inline bool isSpace(char16_t c)
{
    static const QString set = QStringLiteral(
        "\u0009\u000A\u000B\u000C\u000D\u0020\u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004"
        "\u2005\u2006\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000\uFEFF");
    return set.contains(QChar(c));
}

inline QString trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text[begin].unicode()))
        ++begin;
    while (end > begin && isSpace(text[end - 1].unicode()))
        --end;
    return text.mid(begin, end - begin);
}

// Lines at LF, CR LF and lone CR; a terminator at the very end adds no empty line.
inline QStringList lines(const QString &text)
{
    static const QRegularExpression terminator(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList result = text.split(terminator);
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

inline const QString &patternSpace()
{
    static const QString space = QStringLiteral(
        "[\\x{9}-\\x{D}\\x{20}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}"
        "\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}]");
    return space;
}

inline const QString &patternAny()
{
    static const QString any = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
    return any;
}

enum class Kind { Title, Artist, Duration, Color, Tempo, Energy, Book };

struct DirectivePattern
{
    Kind kind;
    QRegularExpression regex;
};

// The seven song directives, in the order a line is tested against them.
inline const QList<DirectivePattern> &directivePatterns()
{
    static const QList<DirectivePattern> patterns = [] {
        const auto keyword = [](const QString &word) {
            QString pattern;
            for (QChar c : word)
                pattern += u'[' + QString(c.toUpper()) + QString(c.toLower()) + u']';
            return pattern;
        };
        const auto make = [&](Kind kind, const QStringList &words) {
            QStringList alternatives;
            for (const QString &word : words)
                alternatives.append(keyword(word));
            const QString pattern = QStringLiteral("\\A\\{(?:") + alternatives.join(u'|')
                + QStringLiteral("):") + patternSpace() + QStringLiteral("*(") + patternAny()
                + QStringLiteral("+?)") + patternSpace() + QStringLiteral("*\\}\\z");
            QRegularExpression regex(pattern);
            regex.optimize();
            return DirectivePattern{kind, regex};
        };
        return QList<DirectivePattern>{make(Kind::Title, {"title", "t"}),
                                       make(Kind::Artist, {"artist", "subtitle", "st"}),
                                       make(Kind::Duration, {"duration"}),
                                       make(Kind::Color, {"color"}),
                                       make(Kind::Tempo, {"tempo"}),
                                       make(Kind::Energy, {"energy"}),
                                       make(Kind::Book, {"book", "tag"})};
    }();
    return patterns;
}

// The text between markers that fill the whole line, as "^<open>(.*)<close>$" captures it.
inline std::optional<QString> marked(const QRegularExpression &regex, const QString &line)
{
    const QRegularExpressionMatch match = regex.match(line);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

inline QRegularExpression markedPattern(const QString &open, const QString &close)
{
    QRegularExpression regex(QStringLiteral("\\A") + QRegularExpression::escape(open)
                             + QStringLiteral("(") + patternAny() + QStringLiteral("*)")
                             + QRegularExpression::escape(close) + QStringLiteral("\\z"));
    regex.optimize();
    return regex;
}

// A setlist line "--- text ---".
inline std::optional<QString> dividerText(const QString &line)
{
    static const QRegularExpression regex = markedPattern(QStringLiteral("--- "), QStringLiteral(" ---"));
    return marked(regex, line);
}

// A setlist line "- text -".
inline std::optional<QString> instructionText(const QString &line)
{
    static const QRegularExpression regex = markedPattern(QStringLiteral("- "), QStringLiteral(" -"));
    return marked(regex, line);
}

// The number rule: optional sign, decimal or 0x hexadecimal digits, 0 for anything else and for
// numbers outside 64 bits.
inline qint64 toInt(const QString &text)
{
    QString s = trim(text);
    bool negative = false;
    if (s.startsWith(u'+') || s.startsWith(u'-')) {
        negative = s.startsWith(u'-');
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(QLatin1String("0x")) || s.startsWith(QLatin1String("0X"))) {
        base = 16;
        s.remove(0, 2);
    }
    if (s.isEmpty())
        return 0;
    const __int128 bound = __int128(1) << 64;
    __int128 value = 0;
    for (QChar ch : s) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(ch.toLower());
        if (digit < 0 || digit >= base || ch.unicode() > 0x7F)
            return 0;
        value = value * base + digit;
        if (value > bound)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        return 0;
    return qint64(value);
}

// a * 60 + b, when the product and the sum each fit in 64 bits.
inline std::optional<qint64> sixty(qint64 a, qint64 b)
{
    const auto fits = [](__int128 v) {
        return v >= std::numeric_limits<qint64>::min() && v <= std::numeric_limits<qint64>::max();
    };
    const __int128 product = __int128(a) * 60;
    if (!fits(product) || !fits(product + b))
        return std::nullopt;
    return qint64(product + b);
}

// The duration rule: m:s, h:m:s, or plain seconds; with three or more colons the seconds text
// holds a colon and counts as 0. Any step that does not fit in 64 bits gives 0.
inline qint64 toDuration(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() == 1)
        return toInt(text);
    if (parts.size() == 3) {
        const auto minutes = sixty(toInt(parts[0]), toInt(parts[1]));
        const auto seconds = minutes ? sixty(*minutes, toInt(parts[2])) : std::nullopt;
        return seconds.value_or(0);
    }
    const QString rest = text.mid(text.indexOf(u':') + 1);
    return sixty(toInt(parts[0]), toInt(rest)).value_or(0);
}

} // namespace reference
