#pragma once

#include <QList>
#include <QString>

namespace raz {

// What a dealer does with a plate the host reserved or the inventory holds:
// accept it, mark it missing or damaged, return it to inventory or to the state.
struct PlateDisposition {
    QString code;
    QString text;

    // "A" Accepted, "SM" Mark as Missing, "SD" Mark as Damaged, "SA" Return to
    // Inventory, "SR" Return to State.
    static const QList<PlateDisposition>& all();
    // The text of a code; empty when unknown.
    static QString textOf(const QString& code);
};

} // namespace raz
