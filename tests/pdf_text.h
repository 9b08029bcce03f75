#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Runs a poppler tool on the PDF and gives what it prints (scripts/install-deps installs
// poppler-utils): pdftotext for the text, pdfinfo for the document's facts.
inline QString poppler(const QString &tool, const QByteArray &pdf, const QStringList &options = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setlist.pdf");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QStringLiteral("<could not write the PDF>");
    file.close();
    QProcess process;
    process.start(tool, options + QStringList{path, "-"}.mid(0, tool == "pdfinfo" ? 1 : 2));
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}
