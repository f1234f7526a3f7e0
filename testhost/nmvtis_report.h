#pragma once

#include "host_registry.h"
#include "title_history.h"

#include <QByteArray>
#include <QDateTime>

namespace raz::testhost {

// Renders a vehicle's title history as the NMVTIS report: a PDF document with
// the vehicle, its titles, brands, odometer readings and junk, salvage and
// insurance reports. Needs a QGuiApplication (fonts).
class NmvtisReport {
public:
    static QByteArray render(const HostRegistry::Vehicle& vehicle, const QList<TitleEvent>& events,
                             const QDateTime& producedAt, const QString& requestedBy);
};

} // namespace raz::testhost
