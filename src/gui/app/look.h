#pragma once

namespace raz {

// One look for the whole client: the Fusion style, the desktop's icon theme
// (Breeze, else Adwaita), the application's names for window titles.
void applyLook();

} // namespace raz
