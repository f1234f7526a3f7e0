#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace raz::testhost {

// The test host's own SQLite store ("testhost.sqlite" in its data folder): companies,
// users, tokens, tickets, terminals, sessions, messages, password resets, the outbox
// of codes sent to users, the jobs the certificate printer stand-in received, and the
// host's settings.
class HostStore {
public:
    struct SettingDefinition {
        const char* name;
        const char* defaultValue;
        qint64 minimum; // integer settings only: minimum > maximum marks a text setting
        qint64 maximum;
        const char* meaning;
    };

    explicit HostStore(const QString& dataDir);
    ~HostStore();
    HostStore(const HostStore&) = delete;
    HostStore& operator=(const HostStore&) = delete;

    const QString& dataDir() const { return m_dataDir; }

    // Runs one statement with bound values; throws RazError naming the statement's
    // failure. The returned query is positioned before the first row.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const;
    void begin();
    void commit();
    void rollback();

    QString setting(const QString& name) const;
    qint64 integerSetting(const QString& name) const;
    // Checks the name against the known settings and the value against its range.
    void setSetting(const QString& name, const QString& value);
    static const QList<SettingDefinition>& settingDefinitions();

private:
    void createSchema();

    QString m_dataDir;
    QString m_connection;
};

} // namespace raz::testhost
