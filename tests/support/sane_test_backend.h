#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace raz::test {

// A private SANE configuration whose dll.conf names only SANE's own "test"
// backend, so scans need no scanner. Its test.conf sets the picture and a scan
// area that holds a letter page. Programs started with env() use it; the test
// program itself must call useInThisProcess() before SANE is first asked.
class SaneTestBackend {
public:
    explicit SaneTestBackend(const QByteArray& picture = "Grid")
    {
        write(QStringLiteral("dll.conf"), "test\n");
        write(QStringLiteral("test.conf"),
              "number_of_devices 2\nmode Gray\ndepth 8\nresolution 200.0\ntest-picture \"" + picture
                  + "\"\ngeometry_min 0.0\ngeometry_max 300.0\ngeometry_quant 1.0\ntl_x 0.0\ntl_y 0.0\n"
                    "br_x 215.0\nbr_y 279.0\n");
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
