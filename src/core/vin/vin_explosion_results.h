#pragma once

#include <QString>

namespace raz {

// The results of one VIN explosion, as the shared VIN explosion reads them
// from whichever decoder is active.
struct VinExplosionResults {
    QString vin;
    QString vehType;
    QString make;
    QString model;
    QString body;
    QString fuel;
    QString year;
    QString price;
    int weight = 0;
    bool valid = false;
};

} // namespace raz
