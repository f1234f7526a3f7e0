#pragma once

#include <QString>
#include <QTemporaryDir>

namespace raz::test {

// A fresh data root in a temporary folder, removed afterwards.
class TempRoot {
public:
    TempRoot();
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }
    void write(const QString& relative, const QByteArray& content) const;
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

} // namespace raz::test
