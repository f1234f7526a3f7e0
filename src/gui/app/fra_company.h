#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class fraCompany;
}

class QLineEdit;

namespace raz {

class TDataSource;

// The company frame: a dealer company's row in validated controls named
// after its columns (edtName1 for Name1, cbCompType for CompType ...), with
// the "Auto-Generate" group. Bound to a company dataset through a data source;
// the company engine checks and colours it.
class TfraCompany : public QWidget {
    Q_OBJECT
public:
    explicit TfraCompany(QWidget* parent = nullptr);
    ~TfraCompany() override;

    // Binds every control to its column of the source's dataset.
    void setDataSource(TDataSource* source);
    QLineEdit* nameBox() const;

private:
    std::unique_ptr<Ui::fraCompany> ui;
};

} // namespace raz
