#pragma once

#include <QLabel>

namespace raz {

class TDataSource;
class TFieldDataLink;

// A read-only text showing one field of the current record.
class TDBText : public QLabel {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);

    TFieldDataLink& dataLink() const { return *m_link; }
    void setDataSource(TDataSource* source);
    void setDataField(const QString& field);

private:
    void showField();

    TFieldDataLink* m_link;
};

} // namespace raz
