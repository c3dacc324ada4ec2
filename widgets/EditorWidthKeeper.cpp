/*
 * Once a within-limits layout differs from the opened width, every later within-limits layout is
 * kept, even one back at that width.
 */
#include "widgets/EditorWidthKeeper.h"

void EditorWidthKeeper::opened(int width)
{
    isOpen = true;
    moved = false;
    openedWidth = width;
}

bool EditorWidthKeeper::keeps(int width, bool withinLimits)
{
    if (!isOpen || !withinLimits)
        return false;
    moved = moved || width != openedWidth;
    return moved;
}
