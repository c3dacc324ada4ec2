#pragma once

// Which of an editor's layouts give the width the next editor opens with: those after its
// construction, at a size within its limits, once a width other than the one it opened at has been
// laid out. The opening width may have been picked for a small display and a host may pass through
// sizes of its own while it embeds the window: neither is the user's choice.
class EditorWidthKeeper
{
public:
    // Construction has finished; the editor shows this width.
    void opened(int width);

    // Whether the width of a layout, at a size within the editor's limits or not, is to be stored.
    bool keeps(int width, bool withinLimits);

    bool hasOpened() const { return isOpen; }

private:
    bool isOpen = false;
    bool moved = false;
    int openedWidth = 0;
};
