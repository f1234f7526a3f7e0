#pragma once

#include "host/transmission_dialogs.h"

#include <QPointer>
#include <QWidget>

namespace raz {

// The questions of a sending run answered with the transaction dialogs: the
// special-plate consent, the inventory confirmation and the back-out.
// Install one in the TTransmission the desktop sends with.
class TDesktopTransmissionDialogs : public TransmissionDialogs {
public:
    explicit TDesktopTransmissionDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    std::optional<bool> specialPlateConsent(const QString& control) override;
    QString inventoryConfirmation(const InventoryConfirmation& info) override;
    BackoutChoice backoutChoice(const QString& control, bool warehouseChoice) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace raz
