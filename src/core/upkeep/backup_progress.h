#pragma once

#include <QString>

namespace raz {

// The "Backup Progress Status" window as the backup and restore see it: two
// meters (the current file, the whole archive), three text panels and the
// company's name. The desktop shows a window; raz-cli and tests ignore it or
// record it.
class BackupProgress {
public:
    virtual ~BackupProgress() = default;
    virtual void showFor(const QString& caption, const QString& companyName) = 0;
    virtual void setFile(const QString& name, int percent) = 0;
    virtual void setTotal(int percent) = 0;
    virtual void setPanels(const QString& first, const QString& second, const QString& third) = 0;
    virtual void hideWindow() = 0;

    static inline const QString BackupCaption = QStringLiteral("Backup Progress Status");
    static inline const QString RestoreCaption = QStringLiteral("Restore Progress Status");
};

class NullBackupProgress : public BackupProgress {
public:
    void showFor(const QString&, const QString&) override {}
    void setFile(const QString&, int) override {}
    void setTotal(int) override {}
    void setPanels(const QString&, const QString&, const QString&) override {}
    void hideWindow() override {}
};

} // namespace raz
