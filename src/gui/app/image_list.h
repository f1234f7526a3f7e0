#pragma once

#include <QIcon>

namespace raz {

// The program's pictures by index, as the menu layout names them (ImageIndex),
// drawn from the desktop's icon theme.
class TImageList {
public:
    static QIcon icon(int index);
    static QString iconName(int index);
    static int count();
    // The size of navigation buttons' pictures (the large list) and of menus'.
    static QSize largeSize();
};

} // namespace raz
