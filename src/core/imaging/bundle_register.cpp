/*
 * Each call opens the register file anew through TMoxIniFile, so nothing is held between calls.
 */
#include "imaging/bundle_register.h"

#include "app/mox_ini_file.h"

#include <QDir>

namespace raz {

namespace {
QString key(const QString& control)
{
    // Control "123" gives the key "123BundleId".
    return control + QStringLiteral("BundleId");
}
} // namespace

TBundleRegister::TBundleRegister(QString dataRoot) : m_path(QDir(dataRoot).filePath(FileName)) {}

QString TBundleRegister::bundleId(const QString& cmf, const QString& control) const
{
    // An empty CMF or control number gives no bundle without opening the file; setBundleId has no
    // such check.
    if (cmf.isEmpty() || control.isEmpty())
        return {};
    return TMoxIniFile(m_path, true).readText(key(control), QString(), cmf).trimmed();
}

void TBundleRegister::setBundleId(const QString& cmf, const QString& control, const QString& bundleId)
{
    TMoxIniFile(m_path).writeText(key(control), bundleId, cmf);
}

} // namespace raz
