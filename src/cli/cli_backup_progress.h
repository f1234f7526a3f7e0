#pragma once

#include "upkeep/backup_progress.h"

#include <QTextStream>

namespace raz::cli {

// The backup and restore's progress as lines on standard output: each step
// with the file it works on.
class CliBackupProgress : public BackupProgress {
public:
    explicit CliBackupProgress(QTextStream& out) : m_out(out) {}
    void showFor(const QString& caption, const QString&) override { line(caption); }
    void setFile(const QString&, int) override {}
    void setTotal(int) override {}
    void setPanels(const QString& first, const QString& second, const QString& third) override
    {
        line(QStringList{first, second, third}.join(QLatin1Char(' ')).trimmed());
    }
    void hideWindow() override {}

private:
    void line(const QString& text)
    {
        if (text == m_last)
            return;
        m_last = text;
        m_out << text << '\n';
        m_out.flush();
    }
    QTextStream& m_out;
    QString m_last;
};

} // namespace raz::cli
