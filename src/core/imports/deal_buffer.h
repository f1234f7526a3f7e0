#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace raz {

// The deal buffer "FBuffer.txt" of the company folder: one deal per line, a
// comma text of key=value items written by the converter plugins. Lines leave
// it only when imported or deleted; the file goes when it is empty.
class TDealBuffer {
public:
    static constexpr const char* FileName = "FBuffer.txt";

    explicit TDealBuffer(QString path);
    static QString pathIn(const QString& companyFolder);

    // Reads the file (no file: no lines). Throws RazError when it cannot.
    void load();
    // Writes the lines that remain, or deletes the file when none remain.
    void save() const;

    const QStringList& lines() const { return m_lines; }
    // The line whose "imp_Control" is exactly the control number; -1 when none.
    int indexOfControl(const QString& control) const;
    void removeAt(int index) { m_lines.removeAt(index); }
    void removeControl(const QString& control);

    // The items of a line by key (a later key wins).
    static QHash<QString, QString> items(const QString& line);

private:
    QString m_path;
    QStringList m_lines;
    QStringList m_controls; // imp_Control of each line
};

// The fixed mapping of deal buffer keys to registration columns.
struct DealKeyColumn {
    enum Group { Buyer, Lessor, LienVehicle };
    const char* key;
    const char* column;
    Group group;
};
const QList<DealKeyColumn>& dealKeyColumns();

// The owner columns a lease imported under the plate tag code "L" leaves empty.
const QStringList& dealOwnerColumns();

} // namespace raz
