#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace raz::test {

// A private SANE configuration whose dll.conf names only SANE's own "test"
// backend, so scans need no scanner: tests/support/sane-test/ (a scan area that
// holds a letter page) with the picture asked for. Programs started with env() use it; the test
// program itself must call useInThisProcess() before SANE is first asked.
class SaneTestBackend {
public:
    // tests/support/sane-test/ with another picture when one is named.
    explicit SaneTestBackend(const QByteArray& picture = "Grid")
    {
        const QDir shipped(QStringLiteral(RAZ_SOURCE_DIR "/tests/support/sane-test"));
        QFile dll(shipped.filePath(QStringLiteral("dll.conf")));
        QFile conf(shipped.filePath(QStringLiteral("test.conf")));
        QByteArray text;
        if (dll.open(QIODevice::ReadOnly))
            write(QStringLiteral("dll.conf"), dll.readAll());
        if (conf.open(QIODevice::ReadOnly))
            text = conf.readAll();
        QList<QByteArray> lines = text.split('\n');
        for (QByteArray& line : lines)
            if (line.startsWith("test-picture "))
                line = "test-picture \"" + picture + '"';
        write(QStringLiteral("test.conf"), lines.join('\n'));
    }
    QString path() const { return m_dir.path(); }
    void useInThisProcess() const { qputenv("SANE_CONFIG_DIR", QFile::encodeName(path())); }

    // The one the test program scans with (SANE reads its configuration once per process).
    static const SaneTestBackend& forThisProcess()
    {
        static const SaneTestBackend backend;
        static const bool used = (backend.useInThisProcess(), true);
        (void)used;
        return backend;
    }

private:
    void write(const QString& name, const QByteArray& text)
    {
        QFile f(QDir(m_dir.path()).filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    QTemporaryDir m_dir;
};

} // namespace raz::test
