#pragma once

#include <QMap>
#include <QWidget>
#include <memory>

namespace Ui {
class fraCompany;
}

class QLineEdit;

namespace raz {

// The company frame: a dealer company's row as boxes named after its columns
// (edtName1 for Name1 ...), the type as a list, and the "Auto-Generate" group.
class TfraCompany : public QWidget {
    Q_OBJECT
public:
    explicit TfraCompany(QWidget* parent = nullptr);
    ~TfraCompany() override;

    // Column name -> text ("UseAutoControl" and "UseInqAutoControl" are "1"/"0").
    QMap<QString, QString> values() const;
    void setValues(const QMap<QString, QString>& values);
    // The type list: "letter=caption" pairs.
    void setTypes(const QStringList& types);
    QLineEdit* nameBox() const;

private:
    std::unique_ptr<Ui::fraCompany> ui;
};

} // namespace raz
