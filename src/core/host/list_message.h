#pragma once

#include "host/name_value_list.h"

#include <QStringList>

namespace raz {

class TdmHost;
struct TransmissionSettings;

// Messages built from a name=value list (fee inquiry, inventory action, add
// customer, recovery): their header values and how their answer is judged.
class TListMessage {
public:
    // Message classes of the state code.
    static inline const QString Registration = QStringLiteral("01");
    static inline const QString Inquiry = QStringLiteral("02");
    static inline const QString NameSearch = QStringLiteral("03");
    static inline const QString RecoveryList = QStringLiteral("04");
    static inline const QString Inventory = QStringLiteral("07");

    // StateCode (state + class), CompanyCode, UserID, TransType, Dealer, Version.
    static NameValueList header(const TransmissionSettings& settings, const QString& messageClass,
                                const QString& transType);

    struct Result {
        int exchange = 0;       // the host connection's result
        bool accepted = false;
        QString status;         // the reply's TransStat
        QStringList lines;      // status text and the host's messages
        bool trimLevel = false; // refused with LienCheck "X"
    };
    // Sends the list by the layout and judges the reply's TransStat: "0" and "3"
    // accepted, "1" and "2" refused, anything else accepted with "Unknown Status
    // (..) returned.". The lines go to messages when given; otherwise they are
    // shown, as an error when refused.
    static Result send(TdmHost& host, NameValueList& list, int layout, QStringList* messages);

    // The text of a status; empty for "0".
    static QString statusText(const QString& status);
};

} // namespace raz
