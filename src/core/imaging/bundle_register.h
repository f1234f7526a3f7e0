#pragma once

#include <QString>

namespace raz {

// The bundle register "ImageData.Ini" in the data root: section = the
// company's CMF code, key = control number + "BundleId", value = the
// document service's bundle of that transaction.
class TBundleRegister {
public:
    static inline const QString FileName = QStringLiteral("ImageData.Ini");

    explicit TBundleRegister(QString dataRoot);

    QString bundleId(const QString& cmf, const QString& control) const;
    void setBundleId(const QString& cmf, const QString& control, const QString& bundleId);

private:
    QString m_path;
};

} // namespace raz
