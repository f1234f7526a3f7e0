#pragma once

#include <QDateEdit>

namespace raz {

// A plain date edit whose drop-down calendar marks Saturday and Sunday as
// weekend days.
class TMoxDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TMoxDateEdit(QWidget* parent = nullptr);
};

} // namespace raz
