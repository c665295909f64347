// The main window's frame and the program's icon, in the form each kind of
// system gives them: a fixed dialog frame whose title bar holds the window
// menu and a close button only, centred on the screen.
#pragma once

#include <Qt>

class QWidget;

// The flags that give a top-level window that frame.
Qt::WindowFlags DialogFrameFlags();

// Gives the program's icon to its windows where the system takes it from them.
void SetProgramIcon();

// Moves a window that is not shown yet to the middle of the screen: left =
// (screen width - window width) / 2 and top = (screen height - window height)
// / 2, each 0 when negative, with the frame counted where the system knows it
// before the window is shown.
void CentreOnScreen(QWidget& window);
