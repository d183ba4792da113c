#pragma once

#include <QIcon>

namespace tolma::platform::qt {

// The program's icon: a weather satellite with two solar panels and a dish.
QIcon SatelliteIcon();

}  // namespace tolma::platform::qt
