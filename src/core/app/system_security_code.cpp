#include "app/system_security_code.h"

#include <QFile>

namespace raz {

QString machineCode(quint8 seed, const QString& machineIdFile)
{
    QFile f(machineIdFile);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("BAD CODE");
    // The id is 32 hexadecimal digits; its first four bytes stand in for the
    // volume serial number other platforms use.
    const QByteArray serial = QByteArray::fromHex(f.read(8).trimmed());
    if (serial.size() != 4)
        return QStringLiteral("BAD CODE");
    QString code;
    quint8 previous = seed;
    for (char c : serial) {
        previous = quint8(c) ^ previous;
        code += QStringLiteral("%1").arg(previous, 2, 16, QLatin1Char('0')).toUpper();
    }
    return code;
}

} // namespace raz
