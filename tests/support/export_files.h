#pragma once

#include "ui/export_button.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// Reading back the files a screen exported, and the save dialog answered in a folder
// (ExportButton::setPathChooser).
namespace test_support {

// A spreadsheet file's records (RFC 4180): quoted fields may hold the separator, quotes
// doubled and line breaks; the byte-order mark is dropped.
inline QList<QStringList> parseCsv(QByteArray bytes, QChar separator)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"')
                field += c, ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            record << field, field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            record << field, field.clear();
            records << record, record.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return records;
}

// The lines of a calendar file with the folded ones joined again.
inline QStringList icsLines(const QByteArray& bytes)
{
    QStringList out;
    for (const QString& line : QString::fromUtf8(bytes).split(QStringLiteral("\r\n"))) {
        if ((line.startsWith(u' ') || line.startsWith(u'\t')) && !out.isEmpty())
            out.last() += line.mid(1);
        else if (!line.isEmpty())
            out << line;
    }
    return out;
}

inline QStringList icsValues(const QByteArray& bytes, const QString& name)
{
    QStringList out;
    for (const QString& line : icsLines(bytes))
        if (line.startsWith(name + u':'))
            out << line.mid(name.size() + 1);
    return out;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The save dialog answered with a file of `dir`, its proposed name recorded.
inline QCoro::Task<std::optional<QString>> chooseIn(QString dir, QStringList* proposed, QString name)
{
    proposed->append(QFileInfo(name).fileName());
    co_return dir + u'/' + QFileInfo(name).fileName();
}

// While it lives, the save dialog of every Export button answers with a file of a new
// temporary folder of the proposed name; `proposed` collects the names offered.
struct SaveAnswers {
    QTemporaryDir dir;
    QStringList proposed;
    SaveAnswers()
    {
        ExportButton::setPathChooser([this](QWidget*, QString name, ExportFormat) {
            return chooseIn(dir.path(), &proposed, name);
        });
    }
    ~SaveAnswers() { ExportButton::setPathChooser({}); }
    SaveAnswers(const SaveAnswers&) = delete;
    SaveAnswers& operator=(const SaveAnswers&) = delete;
    // The files written into the folder.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files); }
};

} // namespace test_support
