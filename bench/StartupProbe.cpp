// Sovrell's own start-up, ending once the window has painted itself: the
// program entry's code with one step added after the window is shown.
#include "Application.h"
#include "FirstPaint.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    return RunSovrell(argc, argv, [](TForm1& form) { new QuitAfterFirstPaint(&form); });
}
