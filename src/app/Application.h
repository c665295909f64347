// The program entry's work: the application, the main window and the event
// loop. The optional step runs once the window has been shown. Without a
// display to open the window on, it says so and returns 1.
#pragma once

#include <functional>

class TForm1;

int RunSovrell(int& argc, char** argv, const std::function<void(TForm1&)>& whenShown = {});
